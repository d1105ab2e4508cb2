// The round-table arena of the sample data, played through the game flow with no seat boss the
// factory can build: every round passes at once, but the arena's own layers still do their
// work (the water rises for the rirozudo boss's seat and drains again, the reaper's platforms
// blink in and out), the finale winds the chain up and the table's platform sinks once the
// escape opens; a hero past the way out ends the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/BossRoundTable.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleRoundTable.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

class BossRoundTableArenaTest : public SampleGameTest {
protected:
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kStep);
    }
};

}  // namespace

TEST_F(BossRoundTableArenaTest, EmptySeatsPassAndTheFinaleEndsTheLevel) {
    tbLogCapture log;
    BuildHeroes();
    Enter(GAMESTATE_TOWER_OF_END_3, 60, kStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_3));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<BossRoundTable*> arenas = All<BossRoundTable>(screen, BossRoundTable::kTypeKey);
    ASSERT_EQ(arenas.size(), 1u);
    BossRoundTable* arena = arenas[0];
    EXPECT_FALSE(log.Contains("BossRoundTable: the level has no layer")) << log.Text();
    EXPECT_FALSE(log.Contains("BossRoundTable: the level lacks")) << log.Text();
    for (int32 s = 0; s < BossRoundTable::kSeatCount; ++s) EXPECT_EQ(arena->GetBoss(s), nullptr) << s;

    f32 highestWater = 0.0f;
    bool reaperShown = false;
    for (int32 i = 0; i < 60 * 40 && arena->GetState() != BossRoundTable::kState_Escape; ++i) {
        Frames(1);
        highestWater = std::max(highestWater, arena->GetWaterOffset());
        reaperShown = reaperShown || arena->IsReaperLayerShown();
    }
    ASSERT_EQ(arena->GetState(), BossRoundTable::kState_Escape);
    EXPECT_FLOAT_EQ(highestWater, BossRoundTable::kWaterTop);
    EXPECT_FLOAT_EQ(arena->GetWaterOffset(), 0.0f) << "drained before the rush was won";
    EXPECT_TRUE(reaperShown);
    EXPECT_FALSE(arena->IsReaperLayerShown());
    EXPECT_TRUE(arena->AreArenaWallsUp());

    // The table's platform sinks 9.6 in 0.64 s.
    Frames(60);
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 platform = layers->GetLayerIndex("PF2");
    ASSERT_GE(platform, 0);
    EXPECT_LE(layers->GetLayerOffset(platform).y, -9.6f);
    EXPECT_GT(layers->GetLayerOffset(platform).y, -9.6f - 0.3f);

    gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(hero, nullptr);
    hero->SetPosition(tbVector3(arena->GetArena().GetMax().x + 13.0f, tbSampleRoundTable::kFloorTop, 0.0f), false);
    tbActorWatch watch(arena);
    Frames(1);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(arena->GetState(), BossRoundTable::kState_LevelEnd);
    EXPECT_TRUE(screen->IsStageClearRequested());
}
