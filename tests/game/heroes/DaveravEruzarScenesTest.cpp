#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cutscenes/SepiaScene.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"

namespace DaveravEruzarScenesTests {

namespace {

/// Puts him in `state` at once and steps one frame.
void Into(ReaperTestGym& gym, DaveravEruzar* reaper, int32 state) {
    ReaperTestGym::Enter(reaper, state);
    gym.Frames(1);
}

}  // namespace

TEST(DaveravEruzarScenesTest, TheLocketSitIgnoresEarlyPressesAndTheStorySitAnswersAtOnce) {
    struct Row {
        int32 state;
        bool standsAtOnce;
    };
    for (const Row& r : {Row{DaveravEruzar::kState_LocketRest, false}, Row{DaveravEruzar::kState_LocketStory, true}}) {
        SCOPED_TRACE(r.state);
        ReaperTestGym gym;
        DaveravEruzar* reaper = gym.Reaper(0.0f);
        ReaperTestGym::Enter(reaper, r.state);
        gym.Press(reaper, Player::kScripted_JumpPressed);
        gym.Frames(1);
        EXPECT_EQ(reaper->GetPlayerState() == DaveravEruzar::kState_LocketLast, r.standsAtOnce);
        if (!r.standsAtOnce) {
            EXPECT_EQ(reaper->GetPlayerState(), r.state);
            gym.Frames(3);
            gym.Press(reaper, Player::kScripted_JumpPressed);
            gym.Frames(1);
            EXPECT_EQ(reaper->GetPlayerState(), DaveravEruzar::kState_LocketLast);
        }
        ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 240)) << reaper->GetPlayerState();
        EXPECT_FALSE(reaper->IsSitting());
    }
}

int32 NoWorlds(int32, int32) { return 0; }

/// The game flow settled in `state`, with no worlds built.
void InGameState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
        tbGameFlow::Update(0.05f);
}

TEST(DaveravEruzarScenesTest, ADueFlashbackMakesTheTowersLocketSitAStoryMomentThatLeavesForIt) {
    const struct {
        const char* what;
        int32 gameState;
        uint64 cleared;
        uint32 seen;
        int32 flashback;  ///< the state he leaves for, -1 a plain rest
    } cases[] = {
        {"two stages cleared", GAMESTATE_TOWER_HUB, 0x6, 0, GAMESTATE_SEPIA_INTRO},
        {"five cleared", GAMESTATE_TOWER_HUB, 0x3E, SepiaScene::kDialogue_IntroSeen, GAMESTATE_SEPIA_DIZADI},
        {"seven cleared", GAMESTATE_TOWER_HUB, 0xFE, 0x30, GAMESTATE_SEPIA_DEATH},
        {"already seen", GAMESTATE_TOWER_HUB, 0x6, SepiaScene::kDialogue_IntroSeen, -1},
        {"none due", GAMESTATE_TOWER_HUB, 0xE, 0, -1},
        {"not in the tower", GAMESTATE_PLAINS, 0x6, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReaperTestGym gym;
        DaveravEruzar* reaper = gym.Reaper(0.0f);
        InGameState(c.gameState);
        g_saveSlot.uProgressFlags = c.cleared;
        g_saveSlot.uDialogueFlags = c.seen;
        LevelState& level = g_sessionManager.GetLevelState();
        level.m_menuPortraitMode = LevelState::kPortrait_Off;
        reaper->RequestPlayerState(DaveravEruzar::kState_LocketRest);
        gym.Frames(2);
        const bool story = c.flashback >= 0;
        EXPECT_EQ(reaper->GetPlayerState(),
                  story ? DaveravEruzar::kState_LocketStory : DaveravEruzar::kState_LocketRest);
        EXPECT_EQ(reaper->IsStoryMomentSit(), story);
        EXPECT_EQ(level.m_menuPortraitMode, story ? LevelState::kPortrait_Shop : LevelState::kPortrait_Off);
        gym.Frames(3);
        gym.Press(reaper, Player::kScripted_JumpPressed);
        ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_LocketLast, 3)) << reaper->GetPlayerState();
        gym.Frames(int32(DaveravEruzar::kFlashbackLeaveAfter * 60.0f) + 2);
        EXPECT_EQ(tbGameFlow::IsChangingState(), story);
        if (story) {
            EXPECT_EQ(tbGameFlow::GetNextState(), c.flashback);
        }
        tbGameFlow::Reset();
    }
}

TEST(DaveravEruzarScenesTest, TheStorySitShowsHimInTheTabMenusShopPoseUntilHeHasStoodUp) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    LevelState& level = g_sessionManager.GetLevelState();
    level.m_menuPortraitMode = LevelState::kPortrait_Off;
    Into(gym, reaper, DaveravEruzar::kState_LocketStory);
    EXPECT_EQ(level.m_menuPortraitMode, LevelState::kPortrait_Shop);
    gym.Press(reaper, Player::kScripted_JumpPressed);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_LocketLast, 3));
    EXPECT_EQ(level.m_menuPortraitMode, LevelState::kPortrait_Shop) << "while the emotions count down";
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 300)) << reaper->GetPlayerState();
    EXPECT_EQ(level.m_menuPortraitMode, LevelState::kPortrait_Off);
}

TEST(DaveravEruzarScenesTest, AStandUpFromTheStorySitWaitsForTheEmotionsToCountDown) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_LocketStory);
    EXPECT_TRUE(reaper->IsSitting());
    gym.Press(reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_LocketLast, 3)) << reaper->GetPlayerState();
    std::vector<int32> steps;
    f32 endTime = 0.0f;
    for (int32 i = 0; i < 300 && reaper->GetPlayerState() == DaveravEruzar::kState_LocketLast; ++i) {
        if (steps.empty() || steps.back() != reaper->GetEmotionCountdown())
            steps.push_back(reaper->GetEmotionCountdown());
        endTime = reaper->GetState().GetTimeInState();
        gym.Frames(1);
    }
    EXPECT_EQ(reaper->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_EQ(steps, (std::vector<int32>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(reaper->GetEmotionCountdown(), 0);
    EXPECT_GE(endTime, 5.0f * DaveravEruzar::kEmotionStep - 0.02f);
}

TEST(DaveravEruzarScenesTest, TheStorySitHoldsThePauseMenuOffUntilHeHasStoodUp) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    auto world = std::make_unique<gkWorld>("", 0);
    ASSERT_TRUE(world->IsPauseAllowed());
    Into(gym, reaper, DaveravEruzar::kState_LocketStory);
    EXPECT_FALSE(world->IsPauseAllowed()) << "no pause over the story moment";
    gym.Press(reaper, Player::kScripted_JumpPressed);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_LocketLast, 3)) << reaper->GetPlayerState();
    EXPECT_FALSE(world->IsPauseAllowed()) << "nor while he stands up";
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 300)) << reaper->GetPlayerState();
    EXPECT_TRUE(world->IsPauseAllowed());
}

TEST(DaveravEruzarScenesTest, TheLiftedHeroRisesEightUnitsInTheLiftsTimeAndIsHeld) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    std::vector<std::string> log;
    auto* lifter = new CombatFighter(&gym.Screen().Env(), "lifter", &log, 1.0f, 0, 0);
    lifter->SetTypeKey(DaveravEruzar::kLifterType);
    gym.Screen().Env().AddActor(lifter);
    Into(gym, reaper, DaveravEruzar::kState_DeathLying);
    EXPECT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_DeathLying, 1));
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_DeathLifted);
    const f32 startY = reaper->GetPosition().y;
    EXPECT_EQ(reaper->GetLifter(), lifter);
    f32 yAtLiftEnd = startY;
    for (int32 i = 0; i < 60 * 7 && reaper->GetPlayerState() == DaveravEruzar::kState_DeathLifted; ++i) {
        gym.Frames(1);
        if (reaper->GetState().GetTimeInState() <= DaveravEruzar::kDeathRiseTime + 0.001f)
            yAtLiftEnd = reaper->GetPosition().y;
    }
    EXPECT_NEAR(yAtLiftEnd - startY, DaveravEruzar::kDeathRiseHeight, 0.05f);
    EXPECT_NEAR(reaper->GetPosition().y - startY, DaveravEruzar::kDeathRiseHeight, 1e-3f);
    EXPECT_EQ(reaper->GetPlayerState(), DaveravEruzar::kState_DeathHeld);
    // Let fall, he lands and stands without his scythe.
    Into(gym, reaper, DaveravEruzar::kState_DeathFallDown);
    for (int32 i = 0; i < 600 && !reaper->GetAnim()->IsPlaying("idleDevedidNoScythe"); ++i) gym.Frames(1);
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("idleDevedidNoScythe"));
    EXPECT_NEAR(reaper->GetPosition().y, startY, 0.05f);
}

TEST(DaveravEruzarScenesTest, TheFloatGoesOutAndComesBack) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    const f32 low = reaper->GetPosition().y;
    // The float runs along the lift's way: out to its top, and back to where it began.
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_DeathLifted);
    gym.Frames(30);
    ReaperTestGym::Enter(reaper, DaveravEruzar::kState_FloatOut);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_FloatBack, 200)) << reaper->GetPlayerState();
    const f32 high = reaper->GetPosition().y;
    EXPECT_GT(high, low);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_FloatStand, 240)) << reaper->GetPlayerState();
    EXPECT_NEAR(reaper->GetPosition().y, low, 0.3f) << "back where the float began";
}

}  // namespace DaveravEruzarScenesTests
