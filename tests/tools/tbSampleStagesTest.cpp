// Every stage of the sample data the hero plays in, entered as the game enters it with the
// palettes loaded: the hero's palette has colours to show, and the frame draws him apart from
// what lies behind him, even where a storm paints him as a black silhouette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "player/Player.h"
#include "render/tbTexture.h"
#include "SampleGameTest.h"

namespace tbSampleStagesTests {

namespace {

using tbSampleStagesTest = SampleGameTest;

/// How far apart two colours are in their most different channel.
int32 ChannelDistance(uint32 a, uint32 b) {
    int32 most = 0;
    for (int32 shift = 0; shift < 24; shift += 8) {
        most = std::max(most, std::abs(int32((a >> shift) & 0xFFu) - int32((b >> shift) & 0xFFu)));
    }
    return most;
}

/// A step between two colours that the eye tells apart at a glance.
constexpr int32 kVisibleStep = 48;

TEST_F(tbSampleStagesTest, TheHeroStandsOutOnEveryStage) {
    const struct {
        int32 state;
        const char* name;
    } stages[] = {
        {GAMESTATE_MOBILITY_GYM, "mobility gym"},
        {GAMESTATE_ENEMY_GYM, "enemy gym"},
        {GAMESTATE_LEVEL_GYM, "level gym"},
        {GAMESTATE_SIMPLE_GYM, "simple gym"},
        {GAMESTATE_PLAINS, "plains"},
        {GAMESTATE_DEATH_VILLAGE, "death village"},
        {GAMESTATE_TOWER_OF_END_1, "tower fight"},
        {GAMESTATE_TOWER_OF_END_3, "round table"},
        {GAMESTATE_TOWER_OF_END_4, "tower top"},
        {GAMESTATE_TOWER_HUB, "tower hub"},
        {GAMESTATE_VILLAGE, "village"},
    };
    AssetManager::GetInstance()->LoadGlobalAssets();
    BuildHeroes();
    g_saveSlot.uPlayerType = 0;
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        Enter(stage.state, 60);
        gkWorld* world = World();
        ASSERT_NE(world, nullptr);
        Player* hero = nullptr;
        for (int32 i = 0; i < 240 && !hero; ++i) {
            world->Update(kFrameStep);
            hero = static_cast<Player*>(world->GetEnv()->FindActorByType(1));
        }
        ASSERT_NE(hero, nullptr);
        for (int32 i = 0; i < 900 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i)
            world->Update(kFrameStep);

        const tbTexture* palette = hero->GetAnim()->GetRenderObject().m_palette;
        ASSERT_NE(palette, nullptr);
        bool coloured = false;
        for (int32 i = 1; i < PaletteManager::GetUsedWidth(palette); ++i)
            coloured = coloured || (PaletteManager::GetTextureColor(palette, i) & 0xFFFFFFu) != 0;
        EXPECT_TRUE(coloured) << "his palette has a colour that is not black";

        RenderFrame();
        const tbVector3 at = hero->GetPosition();
        const uint32 body = DrawnColour(at);
        const uint32 behind = DrawnColour(at + tbVector3(0.0f, 2.4f, 0.0f));
        EXPECT_GE(ChannelDistance(body, behind), kVisibleStep)
            << std::hex << "body " << body << " above his head " << behind;
    }
}

}  // namespace

}  // namespace tbSampleStagesTests
