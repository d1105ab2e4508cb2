// Every stage the stage select offers, and every mode the set-up offers, fought to its end by
// computers: no fighter in play falls on for ever, and the match ends by its rules and moves on
// to the tally.
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleGameTest.h"
#include "app/tbGameFlow.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "versus/BattleManager.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"

namespace BattleStageSweepTests {

namespace {

/// The longest run of frames in which a fighter in play (not knocked out, not waiting to come
/// back) only went down.
struct FallWatch {
    f32 lastY = 0.0f;
    int32 run = 0;
    int32 longest = 0;
    bool seen = false;
    void Step(const btPlayer* f) {
        const f32 y = f->GetPosition().y;
        const int32 state = f->GetPlayerState();
        const bool down = state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait;
        run = seen && !down && y < lastY - 0.001f ? run + 1 : 0;
        longest = std::max(longest, run);
        lastY = y;
        seen = true;
    }
};

class BattleStageSweepTest : public BattleGameTest {
protected:
    void TearDown() override {
        BattleResults::Reset();
        BattleGameTest::TearDown();
    }
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// `fighters` fight on `stage` in `mode` until the game leaves it, at most `seconds` of
    /// frames: the first `people` are persons nobody drives, the rest computers (the last at
    /// level 1, the others at 9). A tie when time runs out goes on into a sudden death of its own
    /// minute.
    void Fight(int32 stage, int32 mode, int32 fighters, f32 minutes, int32 rouletteRule = 0, int32 people = 0,
               int32 seconds = 100) {
        BattleSettings::Reset();
        BattleSettings::SetBattleMode(mode);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = 2;
        options.gems = 3;
        options.timeLimit = minutes;
        if (rouletteRule != 0) BattleSettings::SetRouletteRule(rouletteRule);
        for (int32 slot = 0; slot < fighters; ++slot) {
            BattleSettings::SetSlotCharacter(slot, slot);
            BattleSettings::SetSlotComputerLevel(slot, slot < people ? 0 : (slot == fighters - 1 ? 1 : 9));
        }
        tbRandom::Seed(3u + uint32(stage));
        Enter(stage);
        ASSERT_EQ(tbGameFlow::GetState(), stage);
        ASSERT_NE(Screen()->GetBattleManager(), nullptr);
        FallWatch falls[4];
        for (int32 frame = 0; frame < seconds * 60 && tbGameFlow::GetState() == stage; ++frame) {
            StepFrames(1);
            if (tbGameFlow::GetState() != stage) break;
            for (int32 slot = 0; slot < fighters; ++slot) {
                if (btPlayer* f = Fighter(slot)) falls[slot].Step(f);
            }
        }
        for (int32 slot = 0; slot < fighters; ++slot) {
            EXPECT_LT(falls[slot].longest, 5 * 60)
                << "slot " << slot << " fell on for " << falls[slot].longest << " frames";
        }
        EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TALLY) << "the match never ended";
    }
};

TEST_F(BattleStageSweepTest, EveryMenuStageIsFoughtToItsTally) {
    for (int32 index = 1; index < BattleStageTable::kStageCount; ++index) {
        const BattleStage& stage = BattleStageTable::GetStage(index);
        if (!stage.battleData) continue;
        SCOPED_TRACE(testing::Message() << "stage " << stage.nameKey << " (state " << stage.state << ")");
        Fight(stage.state, BattleSettings::kGameMode_Survival, 3, 0.25f);
    }
}

TEST_F(BattleStageSweepTest, TheThreeBattleGymsStandTheirFightersOnAFloor) {
    // The gyms are not on the stage select: the developer menu enters them, and the gym fights
    // its own pair for as long as it likes, so the check is that nobody falls on for ever and
    // that both fighters stand on the floor.
    for (int32 gym : {GAMESTATE_BATTLE_GYM, GAMESTATE_BATTLE_GYMAI, GAMESTATE_BATTLE_GYM_LOOP}) {
        SCOPED_TRACE(testing::Message() << "state " << gym);
        BattleSettings::Reset();
        tbRandom::Seed(5u);
        Enter(gym);
        ASSERT_EQ(tbGameFlow::GetState(), gym);
        ASSERT_NE(Screen()->GetBattleManager(), nullptr);
        FallWatch falls[2];
        bool stood[2] = {false, false};
        for (int32 frame = 0; frame < 20 * 60 && tbGameFlow::GetState() == gym; ++frame) {
            StepFrames(1);
            for (int32 slot = 0; slot < 2; ++slot) {
                btPlayer* f = Fighter(slot);
                if (!f) continue;
                falls[slot].Step(f);
                stood[slot] = stood[slot] || f->IsOnGround();
            }
        }
        EXPECT_EQ(tbGameFlow::GetState(), gym);
        for (int32 slot = 0; slot < 2; ++slot) {
            EXPECT_TRUE(stood[slot]) << "slot " << slot << " never stood on a floor";
            EXPECT_LT(falls[slot].longest, 5 * 60)
                << "slot " << slot << " fell on for " << falls[slot].longest << " frames";
        }
    }
}

TEST_F(BattleStageSweepTest, EveryModeEndsWithTwoToFourFighters) {
    const struct {
        int32 stage, mode, fighters, rule;
        f32 minutes;
        int32 people;
    } cases[] = {
        {GAMESTATE_BATTLE_COLOSSEUM_FLAT, BattleSettings::kGameMode_Survival, 2, 0, 0.25f, 0},
        {GAMESTATE_BATTLE_COLOSSEUM, BattleSettings::kGameMode_Survival, 4, 0, 0.25f, 0},
        {GAMESTATE_BATTLE_COLOSSEUM_FLAT, BattleSettings::kGameMode_Treasure, 2, 0, 0.25f, 0},
        {GAMESTATE_BATTLE_PLAINS, BattleSettings::kGameMode_Treasure, 4, 0, 0.25f, 0},
        {GAMESTATE_BATTLE_COLOSSEUM_3PLATS, BattleSettings::kGameMode_Roulette, 3, 1, 0.25f, 0},
        {GAMESTATE_BATTLE_TARGETS, BattleSettings::kGameMode_Targets, 2, 0, 0.25f, 0},
        // A person who never touches the pad among three computers, with no clock to end it:
        // the computers' knock-outs and gems must decide it.
        {GAMESTATE_BATTLE_COLOSSEUM, BattleSettings::kGameMode_Survival, 4, 0, -1.0f, 1},
        {GAMESTATE_BATTLE_COLOSSEUM, BattleSettings::kGameMode_Treasure, 4, 0, -1.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.stage << " mode " << c.mode << " with " << c.fighters << ", "
                                        << c.people << " of them people");
        Fight(c.stage, c.mode, c.fighters, c.minutes, c.rule, c.people, c.minutes < 0.0f ? 240 : 100);
    }
}

}  // namespace

}  // namespace BattleStageSweepTests
