// The fighter's pre-update and overhead display in the sample battle gym: the leader mark and
// the crown by battle mode, place and target score, the lead among tied opponents, the lives
// the display counts, the final blow's slow motion, the time slow's count and the controller
// flash with reduced flashing, and its blue and red blinks.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "effects/AnimTrailComponent.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/WinningCrownAnim.h"
#include "fighters/btDefaultFighter.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "player/HealthHUD.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "tbTestColours.h"

namespace btPlayerOverheadTests {

namespace {

constexpr int32 kSlots = 3;

class btPlayerOverheadTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        for (int32 slot = 0; slot < kSlots; ++slot) BattleSettings::SetSlotCharacter(slot, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        m_savedEffects = g_saveRecord.uScreenEffectType;
        m_savedMiniHud = g_saveRecord.uBattleMiniHUDEnabled;
        // The player's option of the overhead displays, as a fresh save has it.
        g_saveRecord.uBattleMiniHUDEnabled = 1;
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        for (int32 slot = 0; slot < kSlots; ++slot) ASSERT_NE(Fighter(slot), nullptr) << slot;
    }
    void TearDown() override {
        g_saveRecord.uScreenEffectType = m_savedEffects;
        g_saveRecord.uBattleMiniHUDEnabled = m_savedMiniHud;
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }

    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Gives the slots their scores and has the manager rank them.
    void Score(int32 a, int32 b, int32 c) {
        const int32 scores[kSlots] = {a, b, c};
        for (int32 slot = 0; slot < kSlots; ++slot)
            m_manager->SetScore(BattleSettings::GetTeamOrSlot(slot), scores[slot]);
        m_manager->RankPlayers();
    }

    BattleManager* m_manager = nullptr;
    uint32 m_savedEffects = 0, m_savedMiniHud = 0;
};

TEST_F(btPlayerOverheadTest, LeaderMarkAndCrownByModePlaceAndTargetScore) {
    const struct {
        int32 mode, target, a, b, c;
        bool mark, crown;
    } cases[] = {
        {0, 5, 4, 1, 1, true, true},    // one point from winning
        {0, 5, 2, 1, 1, true, true},    // first in a plain match
        {0, 5, 1, 2, 0, false, false},  // second place (the crown is slot 1's)
        {0, 1, 0, 0, 0, false, false},  // a one-point match shows no leader
        {1, 5, 2, 0, 0, false, false},  // stock: no match point, so no mark
        {3, 5, 4, 1, 1, false, false},  // practice: nobody leads
    };
    btPlayer* fighter = Fighter(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " target " << c.target << " scores " << c.a << c.b
                                        << c.c);
        BattleSettings::SetBattleMode(c.mode);
        m_manager->SetTargetScore(c.target);
        Score(c.a, c.b, c.c);
        // The crown stays a frame step past the moment the mark clears.
        Frame();
        Frame();
        const btPlayer::OverheadFlags& f = fighter->GetOverheadFlags();
        EXPECT_EQ(f.leaderMark, c.mark);
        EXPECT_EQ(f.crown, c.crown);
        ASSERT_NE(fighter->GetCrown(), nullptr);
        EXPECT_EQ(fighter->GetCrown()->IsVisible(), c.crown);
        if (c.crown) {
            ASSERT_NE(fighter->GetCrownTrail(), nullptr);
            EXPECT_TRUE(fighter->GetCrownTrail()->IsEnabled()) << "the crown's own trail";
            ASSERT_NE(fighter->GetLeaderTrail(), nullptr);
            EXPECT_TRUE(fighter->GetLeaderTrail()->IsActive()) << "the leader leaves its trail";
            EXPECT_FALSE(Fighter(1)->GetOverheadFlags().crown) << "only the leader wears it";
            EXPECT_FALSE(Fighter(1)->GetLeaderTrail()->IsActive());
        }
    }
    // The player's option switches every overhead display off, the crown with it.
    BattleSettings::SetBattleMode(0);
    m_manager->SetTargetScore(5);
    Score(4, 1, 1);
    Frame();
    Frame();
    // The crown is drawn over the leader's head (its solid band lies just below its middle).
    ASSERT_TRUE(fighter->GetCrown()->IsVisible());
    const tbVector3 crownAt =
        fighter->GetPosition() + tbVector3(0.0f, fighter->GetCrown()->GetOffset().y - 0.25f, 0.0f);
    RenderFrame();
    const uint32 withCrown = DrawnColour(crownAt);
    g_saveRecord.uBattleMiniHUDEnabled = 0;
    Frame();
    Frame();
    RenderFrame();
    EXPECT_NE(DrawnColour(crownAt), withCrown);
    EXPECT_TRUE(fighter->GetOverheadFlags().leaderMark);
    EXPECT_FALSE(fighter->GetOverheadFlags().crown);
    EXPECT_FALSE(fighter->GetCrown()->IsVisible());
}

TEST_F(btPlayerOverheadTest, TheHealthRowShowsAtMostTenBubblesAndLeavesTheHealthAlone) {
    btPlayer* fighter = Fighter(0);
    const struct {
        f32 maxHealth;
        int32 bubbles;
    } cases[] = {{8.0f, 4}, {20.0f, 10}, {30.0f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxHealth);
        fighter->GetCombat().SetMaxHealth(c.maxHealth);
        fighter->GetCombat().RefillHealth();
        fighter->ShowHealth(1.0f);
        Frame();
        ASSERT_TRUE(fighter->GetOverheadFlags().health);
        ASSERT_NE(fighter->GetHealthHud(), nullptr);
        EXPECT_EQ(fighter->GetHealthHud()->GetCount(), c.bubbles);
        EXPECT_EQ(fighter->GetMaxHealth(), int32(c.maxHealth));
        EXPECT_EQ(fighter->GetCombatHealth(), c.maxHealth);
    }
    // Once its time runs out the row goes.
    for (int32 i = 0; i < 120 && fighter->GetOverheadFlags().health; ++i) Frame();
    EXPECT_FALSE(fighter->GetOverheadFlags().health);
    EXPECT_FALSE(fighter->GetHealthHud()->IsBubbleShown(0));
}

TEST_F(btPlayerOverheadTest, InAStockMatchATieForFirstIsNoLead) {
    BattleSettings::SetBattleMode(1);
    Score(0, 0, 0);
    for (int32 slot = 0; slot < kSlots; ++slot) EXPECT_FALSE(Fighter(slot)->IsInLead()) << slot;
    Score(1, 0, 0);
    EXPECT_TRUE(Fighter(0)->IsInLead());
    EXPECT_FALSE(Fighter(1)->IsInLead());
    // In a plain match first place leads even when shared.
    BattleSettings::SetBattleMode(0);
    Score(0, 0, 0);
    EXPECT_TRUE(Fighter(1)->IsInLead());
    // Once the match is decided nobody does.
    m_manager->SetResult(true);
    EXPECT_FALSE(Fighter(1)->IsInLead());
}

TEST_F(btPlayerOverheadTest, LivesShownByStockDeathsAndDeathState) {
    btPlayer* fighter = Fighter(0);
    const struct {
        int32 stock;
        bool dying;
        int32 shown;
        bool blinks;
    } cases[] = {
        {3, false, 3, false},
        {1, true, 2, true},  // the last life, knocked out: the one being lost still counts
        {0, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock << " dying " << c.dying);
        m_manager->DealLives(0, c.stock);
        fighter->GetState().ForceState(c.dying ? btPlayer::kStateKOBlastOff : btPlayer::kStateIdle, true);
        bool blink = false, blinked = false, steady = false;
        // The blink is on for half of each 0.3 s, by the fighter's clock.
        for (int32 i = 0; i < 24; ++i) {
            EXPECT_EQ(fighter->GetLivesShown(&blink), c.shown);
            blinked = blinked || blink;
            steady = steady || !blink;
            Frame();
        }
        ASSERT_EQ(fighter->IsInDeathState(), c.dying);
        EXPECT_EQ(blinked, c.blinks);
        EXPECT_TRUE(steady);
    }
}

TEST_F(btPlayerOverheadTest, TheFinalBlowSlowsOnlyTheFighterKnockedOutWhileTheResultShows) {
    btPlayer* fighter = Fighter(0);
    Screen()->SetSlowMotionTimer(1.0f);
    const struct {
        int32 battleState, state;
        bool slowed;
    } cases[] = {
        {gkEnvBattle::kState_Result, btPlayer::kStateKOBlastOff, true},
        {gkEnvBattle::kState_Won, btPlayer::kStateKOBlastOff, false},
        {gkEnvBattle::kState_Result, btPlayer::kStateIdle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "manager " << c.battleState << " fighter " << c.state);
        m_manager->SetBattleState(c.battleState);
        fighter->GetState().ForceState(c.state, true);
        fighter->ArmSlowMotion();
        EXPECT_NEAR(fighter->PreUpdate(0.1f), c.slowed ? 0.03f : 0.1f, 1e-6f);
        EXPECT_EQ(fighter->GetSlowMotion(), c.slowed ? 1 : 0);
        EXPECT_NEAR(Fighter(1)->PreUpdate(0.1f), 0.1f, 1e-6f) << "the others run on";
    }
}

TEST_F(btPlayerOverheadTest, EndingATimeSlowNeverCountsBelowZero) {
    btPlayer* slower = Fighter(0);
    slower->SetTimeSlow(true, 1.0f);
    EXPECT_EQ(Fighter(1)->GetSlowedCount(), 1);
    EXPECT_EQ(slower->GetSlowedCount(), 0) << "the fighter slowing time is not slowed";
    // A fighter that joined after the slow began was never counted.
    BattleSettings::SetSlotCharacter(3, 0);
    auto* late = dynamic_cast<btPlayer*>(m_manager->SpawnFighter(3, Fighter(2)->GetPosition(), 1.0f));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetSlowedCount(), 0);
    slower->SetTimeSlow(false, 0.0f);
    EXPECT_EQ(Fighter(1)->GetSlowedCount(), 0);
    EXPECT_EQ(late->GetSlowedCount(), 0);
    EXPECT_EQ(slower->GetOwnTimeSlows(), 0);
}

TEST_F(btPlayerOverheadTest, ReducedFlashingBlinksTheControllerInBlackOnly) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        btPlayer* fighter = Fighter(0);
        fighter->StartControllerFlash(false);
        uint32 first = 0;
        bool onlyBlack = true;
        for (int32 i = 0; i < 20; ++i) {
            Frame();
            fighter->UpdateControllerFlash();
            if (i == 0) first = fighter->GetControllerFlashColor();
            onlyBlack = onlyBlack && fighter->GetControllerFlashColor() == 0xFF000000u;
        }
        EXPECT_EQ(onlyBlack, reduced);
        if (!reduced) {
            EXPECT_EQ(first, 0xFFFFFFFFu);
        }
        EXPECT_EQ(fighter->GetControllerFlashBlinks(), 3);
        EXPECT_EQ(m_manager->GetLightSlot(), 0) << "the flash ends holding the battle's light";
    }
}

TEST_F(btPlayerOverheadTest, TheControllerBlinksBlueOrRedAsAsked) {
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter->GetController(), nullptr);
    const int32 slot = tbInput::GetPlayerChannel(0);
    const struct {
        bool blue;
        uint32 colour;
    } cases[] = {{true, tbTestColours::kBlue}, {false, tbTestColours::kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blue ? "blue" : "red");
        if (c.blue)
            fighter->SetControllerBlue(0.6f);
        else
            fighter->SetControllerRed(0.6f);
        bool lit = false, other = false;
        for (int32 i = 0; i < 40; ++i) {
            Frame();
            const uint32 shown = ControllerLight::GetColor(slot);
            lit = lit || shown == c.colour;
            other = other || shown == (c.blue ? tbTestColours::kRed : tbTestColours::kBlue);
        }
        EXPECT_TRUE(lit);
        EXPECT_FALSE(other);
    }
}

TEST_F(btPlayerOverheadTest, PracticeMakesSlotOneAnIdleOrJumpingDummy) {
    btPlayer* dummy = Fighter(1);
    const auto standing = [](const btPlayer* f) {
        return f->IsOnGround() && f->GetState().GetState() == btPlayer::kStateIdle;
    };
    int32 frames = 0;
    for (; frames < 180 && !standing(dummy); ++frames) Frame();
    ASSERT_TRUE(standing(dummy));
    BattleSettings::SetBattleMode(BattleSettings::kBattleMode_Practice);
    BattleSettings::GetPracticeOptions().infiniteHealth = true;
    EXPECT_TRUE(dummy->IsPracticeDummy());
    EXPECT_FALSE(Fighter(0)->IsPracticeDummy());
    // Idle: it stays where it stands.
    const tbVector3 at = dummy->GetPosition();
    for (int32 i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(standing(dummy));
    EXPECT_NEAR(dummy->GetPosition().y, at.y, 0.01f);
    // Jumping: it jumps, lands and jumps again as soon as it stands.
    BattleSettings::GetPracticeOptions().behaviour = BattleSettings::kPracticeBehaviour_Jump;
    int32 takeOffs = 0;
    bool wasOnGround = true;
    f32 highest = at.y;
    for (int32 i = 0; i < 240 && takeOffs < 2; ++i) {
        Frame();
        if (wasOnGround && !dummy->IsOnGround()) ++takeOffs;
        wasOnGround = dummy->IsOnGround();
        if (dummy->GetPosition().y > highest) highest = dummy->GetPosition().y;
    }
    EXPECT_EQ(takeOffs, 2);
    EXPECT_GT(highest, at.y + 1.0f);
    // With infinite health a hurt fighter is whole again by the next frame.
    btPlayer* hurt = Fighter(0);
    hurt->GetCombat().SetHealth(hurt->GetCombat().GetMaxHealth() - 3.0f);
    Frame();
    EXPECT_EQ(hurt->GetCombatHealth(), hurt->GetCombat().GetMaxHealth());
}

}  // namespace

}  // namespace btPlayerOverheadTests
