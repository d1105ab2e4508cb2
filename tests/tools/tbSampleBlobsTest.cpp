// The enemy gym's blob room, entered as the game enters the gym with the camera moved into it:
// every blob, big blob, geode, bubble frog, bubble and bubble dragon is built from its spawn
// point with its keys, and a few seconds of play with a scripted hero in the room set the
// geodes jumping, the pinned dragon breathing volleys and the blobs moving.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "enemies/BigBlobEnemy.h"
#include "enemies/BlobEnemy.h"
#include "enemies/BlobThwimp.h"
#include "enemies/BubbleDragon.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/BubbleFrog.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbActorWatch.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleBlobsTests {

namespace {

using tbSampleBlobsTest = SampleGameTest;

constexpr f32 kRoomCentre = 60.0f;

TEST_F(tbSampleBlobsTest, TheBlobRoomRunsTheSixClasses) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("has no body")) << m_log.Text();

    const struct {
        int32 type;
        uint32 count;
    } placed[] = {{BlobEnemy::kTypeKey, 4},  {BigBlobEnemy::kTypeKey, 2}, {BlobThwimp::kTypeKey, 3},
                  {BubbleFrog::kTypeKey, 4}, {BubbleEnemy::kTypeKey, 2},  {BubbleDragon::kTypeKey, 2}};
    for (const auto& p : placed) EXPECT_EQ(env->CountActorsByType(p.type), p.count) << p.type;
    int32 flames = 0, walkers = 0;
    for (BlobEnemy* blob : All<BlobEnemy>(env, BlobEnemy::kTypeKey)) {
        flames += blob->IsFlame() ? 1 : 0;
        walkers += blob->RidesConveyors() ? 0 : 1;
    }
    EXPECT_EQ(flames, 1);
    EXPECT_EQ(walkers, 1) << "one blob ignores conveyor belts";
    int32 sideways = 0;
    std::vector<tbVector3> geodeStart;
    for (BlobThwimp* geode : All<BlobThwimp>(env, BlobThwimp::kTypeKey)) {
        sideways += geode->IsSideways() ? 1 : 0;
        geodeStart.push_back(geode->GetPosition());
    }
    EXPECT_EQ(sideways, 1) << "one geode jumps off a wall";
    int32 modes = 0;
    for (BubbleFrog* frog : All<BubbleFrog>(env, BubbleFrog::kTypeKey)) modes |= 1 << frog->GetMode();
    EXPECT_EQ(modes, 0x1E) << "a bubble, a rising, a floating and a still frog";
    int32 frogDragons = 0, pinned = 0;
    for (BubbleDragon* dragon : All<BubbleDragon>(env, BubbleDragon::kTypeKey)) {
        frogDragons += dragon->GetMaxFrogs() > 0 ? 1 : 0;
        pinned += dragon->CanAdvance() ? 0 : 1;
    }
    EXPECT_EQ(frogDragons, 1);
    EXPECT_EQ(pinned, 1);

    TestHero::WriteBundles();
    auto* hero =
        new TestHero(env, nullptr, tbVector3(kRoomCentre - 14.0f, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 1);
    env->AddActor(hero);
    tbActorWatch heroWatch(hero);
    uint32 mostBubbles = 0;
    for (int32 i = 0; i < 60 * 4; ++i) {
        world->Update(1.0f / 60);
        mostBubbles = std::max(mostBubbles, env->CountActorsByType(BubbleEnemy::kTypeKey));
    }
    EXPECT_GT(mostBubbles, 2u) << "the dragons breathe bubbles";
    int32 moved = 0;
    const std::vector<BlobThwimp*> geodes = All<BlobThwimp>(env, BlobThwimp::kTypeKey);
    for (size_t i = 0; i < geodes.size() && i < geodeStart.size(); ++i) {
        moved += (geodes[i]->GetPosition() - geodeStart[i]).Length() > 0.5f ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "the geodes jump their paths";
    EXPECT_FALSE(m_log.Contains("NaN")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleBlobsTests
