// Versus matches played headless at the fixed step on a sample stage, through their end to the
// tally: every number the plates, the marks over the fighters, the tally's columns and placings
// and its result line show is the match's own count, with a team-mate's given life, a stock
// match, a timed one, a treasure match, four fighters going out one by one and a double
// knock-out; and the final blow in slow motion before the winner celebrates.
#include <gtest/gtest.h>

#include <string>

#include "BattleMatchTest.h"
#include "FrontendScreens.h"
#include "fighters/btPlayerHUD.h"
#include "frontend/BattleTallyScreen.h"
#include "text/tbTextComponent.h"

namespace BattleMatchTallyTests {

namespace {

using Tally = BattleTallyScreen;

class BattleMatchTallyTest : public BattleMatchTest {
protected:
    void SetUp() override {
        BattleMatchTest::SetUp();
        // Nothing drops into these matches but what the test counts.
        BattleSettings::GetOptions().itemFrequency = 0;
        BattleSettings::GetOptions().itemsOn = false;
    }
    btPlayerHUD* Plate(int32 slot) const { return dynamic_cast<btPlayerHUD*>(m_manager->GetHud(slot)); }
    /// A computer in the slot that stands still: the test strikes for it.
    static void StillComputer(int32 slot) {
        BattleSettings::SetSlotCharacter(slot, 0);
        BattleSettings::SetSlotComputerLevel(slot, 1);
    }
    void HoldComputers() {
        for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
            if (btPlayer* fighter = Fighter(slot)) fighter->SetPadOverride(true);
        }
    }
    /// The lives the match counts for a slot agree wherever they are shown in the match: its
    /// plate's number and the mark over its fighter.
    void ExpectLivesShown(int32 slot, int32 lives) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_EQ(m_manager->GetLivesLeft(slot), lives) << "the match's count";
        ASSERT_NE(Plate(slot), nullptr);
        EXPECT_EQ(Plate(slot)->GetStockLeft(), lives) << "the plate";
        EXPECT_EQ(Plate(slot)->GetStockText()->IsVisible(), lives > 0);
        if (lives > 0) {
            EXPECT_EQ(std::string(Plate(slot)->GetStockText()->GetText()), "x" + std::to_string(lives));
        }
        EXPECT_EQ(Fighter(slot)->GetLivesShown(nullptr), lives) << "the mark over the fighter";
    }
    /// One lethal blow from slot `from` now, wherever the fighter stands.
    void Strike(int32 victim, int32 from) {
        btPlayer* fighter = Fighter(victim);
        fighter->SetProtectTime(0.0f);
        AttackDef def;
        def.m_damage = 100.0f;
        def.m_force = 10.0f;
        def.m_knockbackDir = tbVector3(0.2f, 0.5f, 0.0f);
        def.m_type = 5;
        AttackData hit(def);
        hit.SetPlayerIndex(from);
        fighter->GetCombat().ReceiveHit(hit, 0);
    }
    /// Runs the match out to the tally and returns its screen.
    Tally* ToTally() {
        RunUntil(GAMESTATE_BATTLE_TALLY, 900, kFrameStep);
        return tbGameFlow::GetState() == GAMESTATE_BATTLE_TALLY ? CurrentScreen<Tally>() : nullptr;
    }
    /// Runs the tally to its results, where it names the winners and the places.
    static bool ToResults(Tally* tally) {
        for (int32 i = 0; i < 4000 && CurrentScreen<Tally>() == tally; ++i) {
            if (tally->GetState() == Tally::kState_Results) {
                StepFrames(1);
                return true;
            }
            StepFrames(1);
        }
        return false;
    }
    static std::string Placing(const Tally* tally, int32 slot) {
        const tbTextComponent* text = tally->GetPlacingText(slot);
        return text && text->IsVisible() ? text->GetText() : "";
    }
};

}  // namespace

TEST_F(BattleMatchTallyTest, ALifeATeamMateGivesIsTheCountEveryPlateMarkTallyAndTheEndShow) {
    // Slots 0 and 1 against slot 2, two lives each; slot 1 is a computer that asks for a life.
    BattleSettings::SetTeamsOn(true);
    BattleSettings::SetSlotCharacter(0, 0);
    StillComputer(1);
    BattleSettings::SetSlotCharacter(2, 0);
    BattleSettings::SetSlotTeam(0, 1);
    BattleSettings::SetSlotTeam(1, 1);
    BattleSettings::SetSlotTeam(2, 2);
    EnterMatch(BattleSettings::kGameMode_Survival, 2, -1.0f, 0, 3);
    HoldComputers();
    m_manager->SetQuickRespawn(true);
    ASSERT_TRUE(KnockOut(1, 2));
    ASSERT_TRUE(KnockOut(1, 2));
    // Out of its own lives, it takes one of its team-mate's and comes back.
    ASSERT_TRUE(RunWhile([this] { return m_manager->GetLifeCount(1) == 2; }, 900)) << "the life is taken";
    ASSERT_TRUE(RunWhile([this] { return Fighter(1)->GetPlayerState() != 0; }, 1200)) << "and it plays on";
    StepFrames(2);
    EXPECT_EQ(m_manager->GetLifeCount(0), 1);
    EXPECT_EQ(m_manager->GetLifeCount(1), 3);
    ExpectLivesShown(0, 1);
    ExpectLivesShown(1, 1);
    ExpectLivesShown(2, 2);
    EXPECT_EQ(State(), BattleMatchFlow::kState_Fighting) << "the given life keeps its team in the match";

    // The other side goes out; the team with the given life wins on it.
    ASSERT_TRUE(KnockOut(2, 1));
    ASSERT_TRUE(KnockOut(2, 0));
    StepFrames(1);
    EXPECT_EQ(State(), gkEnvBattle::kState_Result);
    Tally* tally = ToTally();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetPlayerCategoryValue(0, Tally::kCategory_Lives), 1);
    EXPECT_EQ(tally->GetPlayerCategoryValue(1, Tally::kCategory_Lives), 1);
    EXPECT_EQ(tally->GetPlayerCategoryValue(2, Tally::kCategory_Lives), 0);
    EXPECT_EQ(tally->GetCategoryValue(0, Tally::kCategory_Lives), 2) << "the team's lives, summed once";
    EXPECT_EQ(tally->GetPlayerCategoryValue(1, Tally::kCategory_KOs), 1);
    EXPECT_EQ(tally->GetPlayerCategoryValue(2, Tally::kCategory_KOs), 2);
    EXPECT_TRUE(BattleResults::IsWinner(0));
    EXPECT_TRUE(BattleResults::IsWinner(1));
    EXPECT_FALSE(BattleResults::IsWinner(2));
    ASSERT_TRUE(ToResults(tally));
    EXPECT_EQ(std::string(tally->GetResultText()->GetText()), "WINNER:\nP1 CPU2");
    EXPECT_EQ(Placing(tally, 0), "1ST");
    EXPECT_EQ(Placing(tally, 2), "2ND");
}

TEST_F(BattleMatchTallyTest, StockTimedAndTreasureMatchesTallyWhatTheyCounted) {
    const struct {
        const char* why;
        int32 mode, stock;
        f32 minutes;
        int32 victimKnockOuts, gemsOfFirst;
        int32 livesLeft[2];
    } cases[] = {
        {"a stock match", BattleSettings::kGameMode_Survival, 3, -1.0f, 3, 0, {3, 0}},
        {"a timed match: the fewest knock-outs suffered win",
         BattleSettings::kGameMode_Survival,
         0,
         0.2f,
         1,
         0,
         {0, 0}},
        {"a treasure match on stock: the gem goal", BattleSettings::kGameMode_Treasure, 3, -1.0f, 2, 5, {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        BattleSettings::Reset();
        BattleSettings::GetOptions().itemFrequency = 0;
        BattleSettings::SetSlotCharacter(0, 0);
        StillComputer(1);
        EnterMatch(c.mode, c.stock, c.minutes);
        HoldComputers();
        m_manager->SetQuickRespawn(true);
        for (int32 ko = 0; ko < c.victimKnockOuts; ++ko) ASSERT_TRUE(KnockOut(1, 0)) << ko;
        // What the match counted, as its screens show it once the fighter with lives left is
        // back (while it falls, the life it is losing still shows).
        if (c.livesLeft[1] > 0) {
            ASSERT_TRUE(RunWhile([this] { return Fighter(1)->GetPlayerState() != 0; }, 1200));
        }
        StepFrames(2);
        for (int32 slot = 0; slot < 2 && c.stock > 0; ++slot) ExpectLivesShown(slot, c.livesLeft[slot]);
        for (int32 gem = 0; gem < c.gemsOfFirst; ++gem) m_manager->OnGemCollected(0);
        const int32 knockOuts = Fighter(0)->GetKoCount();
        const int32 lost = Fighter(1)->GetDeathCount();
        EXPECT_EQ(knockOuts, lost) << "each knock-out is a life lost";
        const int32 gems = m_manager->GetScore(0);
        // The clock runs out on the timed one; the others are decided already.
        ASSERT_TRUE(RunWhile([this] { return State() < gkEnvBattle::kState_Result; }, 900));
        Tally* tally = ToTally();
        ASSERT_NE(tally, nullptr);
        EXPECT_EQ(tally->GetPlayerCategoryValue(0, Tally::kCategory_KOs), knockOuts);
        EXPECT_EQ(tally->GetStat(1, Tally::kStat_Deaths), lost);
        EXPECT_EQ(tally->GetPlayerCategoryValue(0, Tally::kCategory_Gold), gems);
        for (int32 slot = 0; slot < 2 && c.stock > 0; ++slot)
            EXPECT_EQ(tally->GetPlayerCategoryValue(slot, Tally::kCategory_Lives), c.livesLeft[slot]) << slot;
        EXPECT_TRUE(BattleResults::IsWinner(0));
        EXPECT_FALSE(BattleResults::IsWinner(1));
        EXPECT_EQ(BattleSettings::GetSlot(0)->lastPlacement, 0);
        EXPECT_EQ(BattleSettings::GetSlot(1)->lastPlacement, 1);
        ASSERT_TRUE(ToResults(tally));
        EXPECT_EQ(std::string(tally->GetResultText()->GetText()), "WINNER: P1");
    }
}

TEST_F(BattleMatchTallyTest, FightersOutOfLivesArePlacedByHowLongTheyStayed) {
    // One person and three computers on one life each: the computers go out in turn.
    BattleSettings::SetSlotCharacter(0, 0);
    for (int32 slot = 1; slot < 4; ++slot) StillComputer(slot);
    EnterMatch(BattleSettings::kGameMode_Survival, 1, -1.0f, 0, 4);
    HoldComputers();
    for (int32 slot : {2, 1, 3}) {
        ASSERT_TRUE(KnockOut(slot, 0)) << slot;
        StepFrames(2);
    }
    Tally* tally = ToTally();
    ASSERT_NE(tally, nullptr);
    ASSERT_TRUE(ToResults(tally));
    EXPECT_EQ(Placing(tally, 0), "1ST");
    EXPECT_EQ(Placing(tally, 3), "2ND") << "the last to go out";
    EXPECT_EQ(Placing(tally, 1), "3RD");
    EXPECT_EQ(Placing(tally, 2), "4TH") << "the first to go out";
    EXPECT_EQ(std::string(tally->GetResultText()->GetText()), "WINNER: P1");
}

TEST_F(BattleMatchTallyTest, TheLastTwoFightersGoingOutInOneExchangeIsADraw) {
    for (bool together : {true, false}) {
        SCOPED_TRACE(together ? "in the same frame" : "the winner too, while the final blow plays");
        BattleSettings::Reset();
        BattleSettings::GetOptions().itemFrequency = 0;
        BattleSettings::SetSlotCharacter(0, 0);
        StillComputer(1);
        EnterMatch(BattleSettings::kGameMode_Survival, 1, -1.0f);
        HoldComputers();
        if (together) {
            ASSERT_TRUE(RunWhile(
                [this] { return Fighter(0)->GetPlayerState() != 0 || Fighter(1)->GetPlayerState() != 0; }, 1200));
            Strike(0, 1);
            Strike(1, 0);
        } else {
            ASSERT_TRUE(KnockOut(1, 0));
            StepFrames(1);
            ASSERT_EQ(State(), gkEnvBattle::kState_Result) << "decided for slot 0 at first";
            Strike(0, 1);
        }
        ASSERT_TRUE(RunWhile([this] { return Fighter(0)->GetDeathCount() == 0; }, 120));
        Tally* tally = ToTally();
        ASSERT_NE(tally, nullptr);
        EXPECT_FALSE(BattleResults::IsWinner(0));
        EXPECT_FALSE(BattleResults::IsWinner(1));
        EXPECT_EQ(tally->GetPlayerCategoryValue(0, Tally::kCategory_Lives), 0);
        EXPECT_EQ(tally->GetPlayerCategoryValue(1, Tally::kCategory_Lives), 0);
        ASSERT_TRUE(ToResults(tally));
        EXPECT_EQ(tally->GetSingleWinner(), -1);
        EXPECT_EQ(std::string(tally->GetResultText()->GetText()), "DRAW!");
        EXPECT_EQ(Placing(tally, 0), "1ST") << "the last to go out";
        EXPECT_EQ(Placing(tally, 1), together ? "1ST" : "2ND");
    }
}

TEST_F(BattleMatchTallyTest, TheFinalBlowPlaysInSlowMotionThenTheWinnerCelebrates) {
    BattleSettings::SetSlotCharacter(0, 0);
    StillComputer(1);
    EnterMatch(BattleSettings::kGameMode_Survival, 1, -1.0f);
    HoldComputers();
    btPlayer* loser = Fighter(1);
    ASSERT_TRUE(RunWhile([loser] { return loser->GetPlayerState() != 0; }, 1200));
    Strike(1, 0);
    ASSERT_TRUE(RunWhile([this] { return State() != gkEnvBattle::kState_Result; }, 120)) << "the blow decides";
    // From the next frame the whole stage runs at a third of its pace for a second and a half of
    // the player's own time: the blow and the fall it starts are seen.
    StepFrames(1);
    int32 slowFrames = 1;
    const f32 flightStart = loser->GetPosition().y;
    while (State() == gkEnvBattle::kState_Result && slowFrames < 600) {
        ASSERT_TRUE(Screen()->IsUsingTimeScale()) << slowFrames;
        ASSERT_FLOAT_EQ(Screen()->GetTimeScale(), BattleMatchFlow::kFinalBlowSpeed);
        StepFrames(1);
        ++slowFrames;
    }
    EXPECT_NEAR(slowFrames, BattleMatchFlow::kFinalBlowTime / kFrameStep, 3) << "in real time, not scaled";
    EXPECT_NE(loser->GetPosition().y, flightStart) << "the beaten fighter moves through it";
    EXPECT_EQ(State(), gkEnvBattle::kState_Won);
    StepFrames(2);
    EXPECT_FALSE(Screen()->IsUsingTimeScale()) << "back to full speed for the celebration";
    EXPECT_TRUE(RunWhile([this] { return Fighter(0)->GetPlayerState() != btPlayer::kStateCelebrate; }, 120));
}

}  // namespace BattleMatchTallyTests
