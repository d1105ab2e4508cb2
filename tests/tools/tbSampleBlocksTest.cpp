// The level gym's room of blocks and tile objects, entered as the game enters the gym: every
// level block type and tile object is built from its spawn point over the generated "PF" layer,
// and they do what the room shows of them once the camera and a hero are there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "objects/BlockObject.h"
#include "objects/FallingBlock.h"
#include "objects/LayerLauncher.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "scene/tbEntityFactory.h"
#include "SampleGameTest.h"
#include "tbSampleBlocks.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace tbSampleBlocksTests {

namespace {

/// The room's left and top edges (the gym's third room of 40 x 24 units).
constexpr f32 kLeft = 60.0f, kTop = 12.0f;

using tbSampleBlocksTest = SampleGameTest;

TEST_F(tbSampleBlocksTest, TheGymsBlockRoomBuildsAndRunsItsObjects) {
    BlockObject::ResetPuyoLoopCount();
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    tbLayerManager* layers = world->GetLayerManager(0);
    const int32 pf = layers->GetLayerIndex(tbSampleBlocks::kTileLayer);
    ASSERT_GE(pf, 0);
    const tbVector3 timedTile(tbSampleBlocks::TileX(kLeft, tbSampleBlocks::kTimedLauncherColumn),
                              tbSampleBlocks::TileY(kTop, tbSampleBlocks::kLauncherRow), 0.0f);
    uint16 word = 0;
    layers->GetTileAtPoint(pf, timedTile.x, timedTile.y, 0.0f, &word, nullptr);
    EXPECT_NE(word, 0) << "the layer holds the launcher's tile until it is built";

    // The camera goes to the room, and a hero stands in it.
    ShowRoom(kLeft + 20.0f);
    auto* hero = new Player(env, nullptr, tbVector3(kLeft + 30.0f, -8.0f, 0.0f), 0);
    env->AddActor(hero);
    env->AddPlayer(hero);
    for (int32 i = 0; i < 30; ++i) world->Update(1.0f / 60);

    const struct {
        int32 type, count;
    } expected[] = {{3, 2},   {4, 1},   {50, 1},  {51, 1},  {66, 1},  {67, 1},  {68, 1},  {69, 1},  {70, 2},  {71, 1},
                    {73, 1},  {74, 1},  {77, 1},  {78, 1},  {229, 1}, {254, 1}, {262, 2}, {263, 1}, {332, 1}, {333, 1},
                    {342, 1}, {343, 1}, {365, 1}, {313, 2}, {165, 1}, {164, 1}, {182, 5}, {163, 2}};
    for (const auto& e : expected) EXPECT_EQ(int32(env->CountActorsByType(e.type)), e.count) << e.type << m_log.Text();
    layers->GetTileAtPoint(pf, timedTile.x, timedTile.y, 0.0f, &word, nullptr);
    EXPECT_EQ(word, 0) << "lifted out";

    // The frame shows every kind the room places, and the lifted tiles drawn by their objects
    // (the bastion block waits out of the room).
    m_gl.Device()->Render(0.0f);
    tbRenderTarget::Bind(0);
    uint32 width = 0, height = 0;
    tbRenderTarget::GetTargetSize(0, &width, &height);
    std::map<uint32, int32> drawn;
    for (uint32 pixel : tbGLTestContext::ReadPixels(0, 0, int32(width), int32(height))) ++drawn[pixel & 0xFFFFFFu];
    for (int32 kind : {0, 1, 2, 3, 4, 5, 7, 13, 14, 16, 17, 21, 22, 23}) {
        const uint32 colour =
            tbSampleBlocks::BlockColor(BlockObject::GetAnimPath(kind, BlockObject::kVariant_Big)) & 0xFFFFFFu;
        ASSERT_NE(colour, 0u) << kind;
        EXPECT_GT(drawn[colour], 400) << "kind " << kind << " is not drawn";
    }
    EXPECT_GT(drawn[tbSampleBlocks::kTileColor & 0xFFFFFFu], 7 * 500) << "the lifted tiles";

    // The timed launcher flies at the hero; the breakable dirt block comes back.
    tbActor* launchers[2];
    ASSERT_EQ(env->FindActorsByType(2, launchers, LayerLauncher::kTypeKey), 2u);
    LayerLauncher* timed = static_cast<LayerLauncher*>(launchers[0]);
    tbActor* dirt[2];
    ASSERT_EQ(env->FindActorsByType(2, dirt, 3), 2u);
    BlockObject* respawning = static_cast<BlockObject*>(dirt[0])->GetRespawnTime() > 0.0f
                                  ? static_cast<BlockObject*>(dirt[0])
                                  : static_cast<BlockObject*>(dirt[1]);
    respawning->RequestBreak(false);
    std::set<int32> launcherStates, blockStates;
    for (int32 i = 0; i < 60 * 5; ++i) {
        world->Update(1.0f / 60);
        if (env->CountActorsByType(LayerLauncher::kTypeKey) == 2) launcherStates.insert(timed->GetState());
        blockStates.insert(respawning->GetState());
    }
    EXPECT_TRUE(launcherStates.count(LayerLauncher::kState_Fly)) << "it flew";
    EXPECT_EQ(env->CountActorsByType(LayerLauncher::kTypeKey), 1u) << "and burst";
    EXPECT_TRUE(blockStates.count(BlockObject::kState_Gone));
    EXPECT_TRUE(blockStates.count(BlockObject::kState_Reform));
    EXPECT_EQ(respawning->GetState(), BlockObject::kState_Solid) << "back in place";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("no tile layer")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleBlocksTests
