// A versus match played to its end on a stage of the sample data: the line-up hands over to the
// fight, each mode's end rule decides it, the final blow and the won match follow, and the game
// moves on to the tally with the results the match counted.
#include <gtest/gtest.h>

#include <SDL.h>

#include "BattleMatchTest.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/btMatchClockHUD.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "pickups/RirozudoPickup.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleMatchFlow.h"
#include "versus/BattleResults.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"

namespace BattleMatchFlowTests {

namespace {

class BattleMatchFlowTest : public BattleMatchTest {};

TEST_F(BattleMatchFlowTest, ASurvivalMatchEndsWithTheLastStockAndTheTallyCountsIt) {
    EnterMatch(BattleSettings::kGameMode_Survival, 3, -1.0f);
    EXPECT_FALSE(m_manager->HasTimeLimit()) << "an unlimited match";
    EXPECT_EQ(BattleSettings::GetStockCount(1), 3) << "the set-up's stock for every playing slot";
    m_manager->SetQuickRespawn(true);
    for (int32 ko = 1; ko <= 2; ++ko) {
        ASSERT_TRUE(KnockOut(1, 0)) << ko;
        for (int32 i = 0; i < 30; ++i) StepFrames(1);
        EXPECT_EQ(State(), BattleMatchFlow::kState_Fighting) << "lives are left after knock-out " << ko;
    }
    ASSERT_TRUE(KnockOut(1, 0));
    StepFrames(1);
    EXPECT_EQ(State(), gkEnvBattle::kState_Result) << "the last stock's knock-out is the final blow";
    EXPECT_TRUE(m_manager->HasResult());
    EXPECT_TRUE(Screen()->GetSlowMotionTimer() > 0.0f) << "shown slowed";
    EXPECT_FALSE(m_manager->IsMatchRunning());
    ASSERT_TRUE(RunWhile([this] { return State() == gkEnvBattle::kState_Result; }, 600));
    EXPECT_EQ(State(), gkEnvBattle::kState_Won);
    EXPECT_TRUE(BattleSettings::HasSlotWon(0));
    EXPECT_FALSE(BattleSettings::HasSlotWon(1));
    // The winner celebrates once on the ground while the result holds.
    EXPECT_TRUE(RunWhile([this] { return Fighter(0)->GetPlayerState() != btPlayer::kStateCelebrate; }, 120));
    RunUntil(GAMESTATE_BATTLE_TALLY, 600, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TALLY);

    EXPECT_EQ(Record(0).kos, 3);
    EXPECT_EQ(Record(0).deaths, 0);
    EXPECT_EQ(Record(1).kos, 0);
    EXPECT_EQ(Record(1).deaths, 3);
    EXPECT_TRUE(BattleResults::IsWinner(0));
    EXPECT_FALSE(BattleResults::IsWinner(1));
    EXPECT_EQ(BattleSettings::GetSlot(0)->lastPlacement, 0);
    EXPECT_EQ(BattleSettings::GetSlot(1)->lastPlacement, 1);
}

TEST_F(BattleMatchFlowTest, ATreasureMatchEndsAtItsGemGoal) {
    EnterMatch(BattleSettings::kGameMode_Treasure, 0, -1.0f);
    ASSERT_EQ(m_manager->GetTargetScore(), 5) << "the set-up's gem count";
    // The arena has no gem spawners of its own: the match drops gems over its respawners.
    EXPECT_TRUE(FindAll(Screen(), RirozudoPickup::kTypeKey).empty());
    EXPECT_TRUE(RunWhile([] { return FindAll(Screen(), RirozudoPickup::kTypeKey).empty(); },
                         int32(BattleMatchFlow::kGemDropInterval * 60.0f) + 30));
    // A gem a fighter picks up counts for its slot.
    Fighter(1)->AddMoney(1, false, false, false, false, tbVector3(), Fighter(0));
    EXPECT_EQ(m_manager->GetScore(1), 1);
    for (int32 gem = 0; gem < 4; ++gem) m_manager->OnGemCollected(0);
    StepFrames(1);
    EXPECT_EQ(State(), BattleMatchFlow::kState_Fighting) << "one gem short of the goal";
    EXPECT_TRUE(m_manager->IsMatchPoint(0));
    EXPECT_TRUE(m_manager->IsLeaderDisplayOn()) << "the treasure highlight at match point";
    m_manager->OnGemCollected(0);
    StepFrames(1);
    EXPECT_EQ(State(), gkEnvBattle::kState_Result);
    EXPECT_FALSE(m_manager->IsLeaderDisplayOn()) << "and off once the match is decided";
    m_manager->OnGemCollected(1);
    EXPECT_EQ(m_manager->GetScore(1), 1) << "a gem after the final blow counts for nobody";
    ASSERT_TRUE(RunWhile([this] { return State() == gkEnvBattle::kState_Result; }, 600));
    EXPECT_TRUE(BattleSettings::HasSlotWon(0));
    EXPECT_FALSE(BattleSettings::HasSlotWon(1));
}

TEST_F(BattleMatchFlowTest, AFighterWalkingOverAGemOnTheFloorTakesItForItsSlot) {
    EnterMatch(BattleSettings::kGameMode_Treasure, 0, -1.0f);
    ASSERT_TRUE(RunWhile([] { return FindAll(Screen(), RirozudoPickup::kTypeKey).empty(); },
                         int32(BattleMatchFlow::kGemDropInterval * 60.0f) + 30));
    auto* gem = static_cast<RirozudoPickup*>(FindAll(Screen(), RirozudoPickup::kTypeKey).front());
    ASSERT_TRUE(RunWhile([gem] { return gem->GetState() != Pickup::kState_Resting; }, 600)) << "the gem lands";
    btPlayer* stander = Fighter(0);
    btPlayer* walker = Fighter(1);
    ASSERT_TRUE(
        RunWhile([stander, walker] { return stander->GetPlayerState() != 0 || walker->GetPlayerState() != 0; }, 600))
        << "the fighters stand";
    // A fighter whose state grants no collecting stands on it and leaves it lying.
    const tbVector3 standerAt = stander->GetPosition();
    stander->SetPosition(tbVector3(gem->GetPosition().x, standerAt.y, 0.0f), true);
    stander->GetFlags().SetFlagWord(btPlayer::kSettlePermissions);
    StepFrames(20);
    EXPECT_EQ(m_manager->GetScore(0), 0) << "a state without the collect bit takes nothing";
    ASSERT_EQ(FindAll(Screen(), RirozudoPickup::kTypeKey).size(), 1u);
    stander->SetPosition(standerAt, true);
    // The second slot's fighter walks over it a little each frame, on the floor the gem lies on.
    walker->SetPosition(tbVector3(gem->GetPosition().x - 4.0f, walker->GetPosition().y, 0.0f), true);
    StepFrames(2);
    const auto walk = [this, walker] {
        walker->SetPosition(walker->GetPosition() + tbVector3(0.1f, 0.0f, 0.0f));
        return m_manager->GetScore(1) == 0;
    };
    EXPECT_TRUE(RunWhile(walk, 80)) << "the gem is taken; the fighter stands at " << walker->GetPosition().y
                                    << ", the gem lies at " << gem->GetPosition().y;
    EXPECT_EQ(m_manager->GetScore(1), 1);
    EXPECT_EQ(m_manager->GetScore(0), 0);
}

TEST_F(BattleMatchFlowTest, TheClockEndsAMatchAndATieGoesToSuddenDeathOrIsADraw) {
    const struct {
        int32 kind, mode, suddenDeath, gemsOfFirst;
        int32 stateAfterTime;
        bool firstWins, secondWins;
        const char* why;
        bool knockOutInSuddenDeath = true;
    } cases[] = {
        {BattleSettings::kKind_Versus, BattleSettings::kGameMode_Treasure, 1, 2, gkEnvBattle::kState_Result, true,
         false, "the most gems when time runs out"},
        {BattleSettings::kKind_Versus, BattleSettings::kGameMode_Survival, 0, 0, gkEnvBattle::kState_Result, true, true,
         "a tie without sudden death: a draw both share"},
        {BattleSettings::kKind_Versus, BattleSettings::kGameMode_Survival, 1, 0, BattleMatchFlow::kState_SuddenDeath,
         true, false, "a tie with sudden death: the next knock-out decides"},
        {BattleSettings::kKind_Versus, BattleSettings::kGameMode_Survival, 1, 0, BattleMatchFlow::kState_SuddenDeath,
         true, true, "a sudden death where nobody reaches anybody: a draw both share at its clock", false},
        {BattleSettings::kKind_Practice, BattleSettings::kGameMode_Survival, 1, 0, BattleMatchFlow::kState_Fighting,
         false, false, "practice never ends by itself"},
        {BattleSettings::kKind_Targets, BattleSettings::kGameMode_Targets, 1, 0, gkEnvBattle::kState_Result, true, true,
         "a target run ends by its time and shares its tie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        BattleSettings::Reset();
        BattleSettings::SetMode(c.kind);
        BattleSettings::GetOptions().suddenDeath = c.suddenDeath;
        // Three seconds.
        EnterMatch(c.mode, 0, 0.05f);
        for (int32 gem = 0; gem < c.gemsOfFirst; ++gem) m_manager->OnGemCollected(0);
        ASSERT_TRUE(RunWhile([this] { return State() == BattleMatchFlow::kState_Fighting; }, 240) ||
                    c.kind == BattleSettings::kKind_Practice);
        EXPECT_EQ(State(), c.stateAfterTime);
        if (c.stateAfterTime == BattleMatchFlow::kState_SuddenDeath) {
            EXPECT_TRUE(m_manager->IsSuddenDeath());
            ASSERT_TRUE(m_manager->HasTimeLimit()) << "sudden death has a clock of its own";
            EXPECT_NEAR(m_manager->GetTimeLeft(), BattleMatchFlow::kSuddenDeathTime, 0.1f);
            if (c.knockOutInSuddenDeath) {
                ASSERT_TRUE(KnockOut(1, 0));
                StepFrames(1);
                EXPECT_EQ(State(), gkEnvBattle::kState_Result) << "one life each";
            } else {
                // Nobody strikes: the clock is run forward to its last second.
                m_manager->SetElapsed(m_manager->GetMatchTime() + m_manager->GetTimeLeft() - 1.0f);
                for (int32 i = 0; i < 30; ++i) StepFrames(1);
                EXPECT_EQ(State(), BattleMatchFlow::kState_SuddenDeath) << "a second is left";
                ASSERT_TRUE(RunWhile([this] { return State() == BattleMatchFlow::kState_SuddenDeath; }, 120));
                EXPECT_EQ(State(), gkEnvBattle::kState_Result) << "its clock ends it";
            }
        }
        if (c.kind == BattleSettings::kKind_Practice) continue;
        ASSERT_TRUE(RunWhile([this] { return State() == gkEnvBattle::kState_Result; }, 600));
        EXPECT_EQ(BattleSettings::HasSlotWon(0), c.firstWins);
        EXPECT_EQ(BattleSettings::HasSlotWon(1), c.secondWins);
    }
}

TEST_F(BattleMatchFlowTest, ARouletteRulesMatchIsDecidedByTheGemsOrTheStocksItsRulePlaysFor) {
    // "onestock" deals one life each and is fought for stocks; "justgems" keeps three and is
    // fought for gems at one and a half times the stage's goal.
    const struct {
        int32 rule;
        BattleMatchFlow::Rule decided;
        int32 stateAfterKnockOut;
        int32 lives;
    } cases[] = {
        {BattleRouletteRules::kRule_OneStock, BattleMatchFlow::kRule_Survival, gkEnvBattle::kState_Result, 1},
        {BattleRouletteRules::kRule_JustGems, BattleMatchFlow::kRule_Treasure, BattleMatchFlow::kState_Fighting, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        BattleSettings::Reset();
        EnterMatch(BattleSettings::kGameMode_Roulette, 3, -1.0f, c.rule);
        EXPECT_EQ(m_manager->GetMatchFlow().GetRule(), c.decided);
        // The match plays its rule's stock, none when the rule names none; the set-up's own
        // stock is the player's and stays for the next mode.
        EXPECT_EQ(m_manager->GetLifeCount(1), c.lives);
        EXPECT_TRUE(m_manager->HasTimeLimit()) << "the stage's time: the set-up's unlimited one is the player's";
        if (c.decided == BattleMatchFlow::kRule_Treasure) {
            EXPECT_EQ(m_manager->GetTargetScore(),
                      BattleMatchFlow::ResolveGemGoal(31, BattleStageTable::GetSizeClass(kStage)));
        } else {
            EXPECT_EQ(m_manager->GetTargetScore(), 0) << "no gem goal in a match for stocks";
        }
        ASSERT_TRUE(KnockOut(1, 0));
        StepFrames(1);
        EXPECT_EQ(State(), c.stateAfterKnockOut);
    }
    BattleSettings::SetRouletteRule(0);
}

TEST_F(BattleMatchFlowTest, ALastStockHeldInABubbleEndsTheMatchOnlyOnceItsKnockOutGoesOn) {
    for (bool struck : {false, true}) {
        SCOPED_TRACE(struck ? "popped by a blow" : "left to pop by itself");
        BattleSettings::Reset();
        EnterMatch(BattleSettings::kGameMode_Survival, 1, -1.0f);
        btPlayer* fighter = Fighter(1);
        ASSERT_TRUE(RunWhile([fighter] { return fighter->GetPlayerState() != 0; }, 1200));
        auto* bubble = new BonusBubbleItem(Screen(), nullptr, fighter->GetPosition());
        Screen()->AddActor(bubble);
        ASSERT_TRUE(KnockOut(1, 0));
        EXPECT_EQ(fighter->GetDeathCount(), 1) << "its one life is counted lost";
        for (int32 i = 0; i < 10; ++i) StepFrames(1);
        ASSERT_EQ(bubble->GetHeld(), fighter);
        EXPECT_EQ(State(), BattleMatchFlow::kState_Fighting) << "held, it may yet come back";
        if (struck) {
            AttackData blow;
            blow.SetPlayerIndex(0);
            bubble->OnDamaged(blow);
            EXPECT_TRUE(RunWhile([this] { return State() == BattleMatchFlow::kState_Fighting; }, 120));
            EXPECT_EQ(State(), gkEnvBattle::kState_Result) << "its knock-out goes on and ends the match";
        } else {
            EXPECT_TRUE(RunWhile([fighter] { return fighter->GetDeathCount() > 0; },
                                 int32(BonusBubbleItem::kHoldTime * 60.0f) + 30));
            for (int32 i = 0; i < 30; ++i) StepFrames(1);
            EXPECT_EQ(State(), BattleMatchFlow::kState_Fighting) << "revived, it plays on";
        }
    }
}

TEST_F(BattleMatchFlowTest, EscapePausesTheFightAndTheClockWaits) {
    EnterMatch(BattleSettings::kGameMode_Survival, 3, 1.0f);
    ASSERT_NE(m_manager->GetPauseMenu(), nullptr);
    ASSERT_NE(World(), nullptr);
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(World()->IsPaused());
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 10; ++i) Frame();
    ASSERT_TRUE(World()->IsPaused());
    const f32 left = m_manager->GetTimeLeft();
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(m_manager->GetTimeLeft(), left) << "the match waits while paused";
}

TEST(BattleMatchClockTextTest, TheTimeLeftCountsUpToItsNextWholeSecond) {
    const struct {
        f32 seconds;
        const char* text;
    } cases[] = {{60.0f, "1:00"}, {59.99f, "1:00"}, {59.0f, "0:59"}, {19.5f, "0:20"},    {0.01f, "0:01"},
                 {0.0f, "0:00"},  {-2.0f, "0:00"},  {NAN, "0:00"},   {INFINITY, "0:00"}, {605.0f, "10:05"}};
    for (const auto& c : cases) {
        char text[16];
        btMatchClockHUD::FormatTimeLeft(c.seconds, text, int32(sizeof(text)));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST_F(BattleMatchFlowTest, ATimedMatchShowsItsTimeLeftAndAnUntimedOneNoClock) {
    EnterMatch(BattleSettings::kGameMode_Survival, 3, 1.0f);
    auto* clock = dynamic_cast<btMatchClockHUD*>(m_manager->GetMatchClock());
    ASSERT_NE(clock, nullptr) << "a versus match has a clock on its HUD";
    StepFrames(1);
    EXPECT_TRUE(clock->GetText()->IsVisible());
    EXPECT_STREQ(clock->GetText()->GetText(), "1:00");
    EXPECT_EQ(clock->GetText()->GetColor(), btMatchClockHUD::kWhite);
    m_manager->SetElapsed(40.5f);
    StepFrames(1);
    EXPECT_STREQ(clock->GetText()->GetText(), "0:20");
    EXPECT_EQ(clock->GetText()->GetColor(), btMatchClockHUD::kFinalColor) << "the last seconds stand out";
    m_manager->SetHudVisible(false);
    StepFrames(1);
    EXPECT_FALSE(clock->GetText()->IsVisible()) << "the clock goes with the plates";

    BattleSettings::Reset();
    EnterMatch(BattleSettings::kGameMode_Survival, 3, -1.0f);
    ASSERT_FALSE(m_manager->HasTimeLimit());
    clock = dynamic_cast<btMatchClockHUD*>(m_manager->GetMatchClock());
    ASSERT_NE(clock, nullptr);
    StepFrames(1);
    EXPECT_FALSE(clock->GetText()->IsVisible()) << "an unlimited match has no clock to show";
}

TEST_F(BattleMatchFlowTest, AGymEnteredWithNobodySetUpFightsItsOwnPairForAsLongAsItLikes) {
    Enter(GAMESTATE_BATTLE_GYM);
    ASSERT_NE(Screen(), nullptr);
    m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
    ASSERT_NE(m_manager, nullptr);
    ASSERT_NE(Fighter(0), nullptr);
    ASSERT_NE(Fighter(1), nullptr);
    EXPECT_EQ(BattleSettings::GetSlot(0)->computerLevel, 0);
    EXPECT_GT(BattleSettings::GetSlot(1)->computerLevel, 0);
    EXPECT_EQ(m_manager->GetMatchFlow().GetRule(), BattleMatchFlow::kRule_None);
    EXPECT_FALSE(m_manager->HasTimeLimit());
}

TEST_F(BattleMatchFlowTest, PlayingOnTheStageAgainAndAgainKeepsNoTexturesOrBuffersOfTheMatchesBefore) {
    // Each match here loads the stage afresh and a knock-out's bursts load their effects: what
    // a match leaves behind (the old world's layers, a finished effect's frames) is deleted
    // at a frame's end, so the live textures and buffers stay as many as after the first.
    constexpr int32 kMatches = 4;
    constexpr int32 kFramesAfterKnockOut = 120;
    int32 afterFirst = 0;
    for (int32 match = 0; match < kMatches; ++match) {
        EnterMatch(BattleSettings::kGameMode_Survival, 3, -1.0f);
        ASSERT_TRUE(KnockOut(1, 0)) << match;
        StepFrames(kFramesAfterKnockOut);
        const int32 live = m_gl.Device()->GetNumResources();
        if (match == 0) afterFirst = live;
        EXPECT_LE(live, afterFirst) << "match " << match;
    }
}

TEST_F(BattleMatchFlowTest, AStoryFightBringsOnTheFirstOpenOpponentOfItsLineUp) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    *group = BattleSettings::OpponentGroup();
    group->count = 2;
    group->entries[0].character = 5;
    group->entries[0].beaten = true;
    group->entries[1].character = 3;
    BattleSettings::SetSlotCharacter(0, 0);
    Enter(kStage);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_NE(Fighter(1), nullptr) << "the opponent stands in the first free slot";
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, 3) << "the beaten entry is passed";
    EXPECT_GT(BattleSettings::GetSlot(1)->computerLevel, 0);
    EXPECT_EQ(group->current, 2) << "the index names the next to come";
    // The slot was the fight's own: leaving the arena empties it again.
    Enter(GAMESTATE_BATTLE_TITLE);
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, BattleSettings::kNoCharacter);
    *group = BattleSettings::OpponentGroup();
}

TEST(BattleMatchRulesTest, TheStageDefaultsAndTheGemFactors) {
    const struct {
        int32 setting, size, goal;
    } goals[] = {{0, 1, 15}, {0, -1, 10}, {30, 1, 8}, {31, 0, 15}, {32, 2, 40}, {12, 2, 12}};
    for (const auto& c : goals) EXPECT_EQ(BattleMatchFlow::ResolveGemGoal(c.setting, c.size), c.goal) << c.setting;
    const struct {
        f32 setting;
        int32 size;
        f32 minutes;
    } times[] = {{-1.0f, 1, 0.0f}, {0.0f, 2, 5.0f}, {0.0f, 0, 3.0f}, {2.5f, 0, 2.5f}};
    for (const auto& c : times) EXPECT_EQ(BattleMatchFlow::ResolveMinutes(c.setting, c.size), c.minutes) << c.setting;
}

}  // namespace

}  // namespace BattleMatchFlowTests
