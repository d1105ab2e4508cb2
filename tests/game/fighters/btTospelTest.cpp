// The tospel fighter on a plain floor: his move events by form, state and ground, the two
// forms' movement values and their reload from his attribute row, the blob's parry through the
// transformation and the queued move it may carry, the claw spin's hit bounce and fourth-spin
// refusal, the bow leap's two arrows, the rise to the view's top under the teleport platform,
// the run into the dash and its money, and the AI's block reasons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btTospel.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbLogCapture.h"
#include "tbSampleBattleGym.h"
#include "tbSampleTospelFighter.h"
#include "tbToolFiles.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"

namespace btTospelTests {

namespace {

class btTospelTest : public FighterTestKit<btTospel> {
protected:
    btTospelTest() : FighterTestKit(&tbSampleTospelFighter::Write, tbSampleTospelFighter::kBundle) {
        BattleCharacterTable::Release();
        g_sessionManager.SetFlag(btTospel::kSessionFlag_FastWalk, false);
    }
    ~btTospelTest() override {
        g_sessionManager.SetFlag(btTospel::kSessionFlag_FastWalk, false);
        g_sessionManager.SetFlagsActive(false);
        g_saveRecord.uBattleHUDEnabled = 1;
        std::remove(BattleCharacterTable::kAttributeTable);
        BattleCharacterTable::Release();
    }

    /// A fighter whose buttons the test holds through the scripted inputs.
    btTospel* Scripted(const tbVector3& at = tbVector3(0, 1, 0)) {
        btTospel* t = StandingFighter(at);
        t->SetInputProcessing(true);
        return t;
    }
    btTospel* Flying(btTospel* t) {
        Place(t, true);
        return t;
    }
    /// High in the air and falling, or back on the floor and standing.
    void Place(btTospel* t, bool air) {
        if (t->GetBody()) t->GetBody()->SetLinearVelocity(tbVector3());
        t->SetPosition(tbVector3(0, air ? kAirY : kFloorY, 0), false);
        Enter(t, air ? btPlayer::kStateAir : btPlayer::kStateIdle);
        FramesUntil(10, [&] { return t->IsOnGround() != air; });
        if (!air) Enter(t, btPlayer::kStateIdle);
    }
    static constexpr f32 kAirY = 20.0f, kFloorY = 1.41f;
    void Frame() { m_screen.Frame(); }
    /// The state the fighter asked for (or is in when none is pending).
    static int32 Next(const btTospel* t) {
        return t->GetState().IsStatePending() ? t->GetState().GetPendingState() : t->GetState().GetState();
    }
    static void Hold(btTospel* t, bool up, bool down) {
        t->SetScriptedInput(Player::kScripted_UpHeld, up);
        t->SetScriptedInput(Player::kScripted_DownHeld, down);
    }
};

TEST_F(btTospelTest, MoveEventsByFormStateAndGround) {
    btTospel* t = Scripted();
    const struct {
        const char* what;
        bool blob, air, up, down;
        int32 state, spins, kind;
        bool asked;
        int32 next, after;
    } rows[] = {
        {"sword, ground: slash", false, false, false, false, 0, 0, btPlayer::kAction_Attack, true, 102, 0},
        {"sword, air: claw spin", false, true, false, false, 4, 2, btPlayer::kAction_Attack, true, 103, 0},
        {"sword, air, three spins: nothing", false, true, false, false, 4, 3, btPlayer::kAction_Attack, false, 4, 0},
        {"blob, air, three spins: no change either", true, true, false, false, 4, 3, btPlayer::kAction_Attack, false, 4,
         0},
        {"blob, ground: the slash waits for the change", true, false, false, false, 109, 0, btPlayer::kAction_Attack,
         true, 108, 102},
        {"blob, air: the spin waits for the change", true, true, false, false, 4, 0, btPlayer::kAction_Attack, true,
         108, 103},
        {"in the spin itself: ignored", false, true, false, false, 103, 1, btPlayer::kAction_Attack, false, 103, 0},
        {"sword: special melts", false, false, false, false, 0, 0, btPlayer::kAction_Special, true, 107, 0},
        {"blob, up: rise", true, false, true, false, 109, 0, btPlayer::kAction_Special, true, 113, 0},
        {"blob, air, down: dive", true, true, false, true, 4, 0, btPlayer::kAction_Special, true, 114, 0},
        {"blob, plain special: back to the sword", true, false, false, false, 109, 0, btPlayer::kAction_Special, true,
         108, 0},
        {"blob: parry after the change", true, false, false, false, 109, 0, btPlayer::kAction_Parry, true, 108, 91},
        {"sword, charge, up: leap", false, false, true, false, 0, 0, btPlayer::kAction_FullChargeRelease, true, 106, 0},
        {"sword, charge: bow", false, false, false, false, 0, 0, btPlayer::kAction_FullChargeRelease, true, 104, 0},
        {"sword, charge, air: bow in the air", false, true, false, false, 4, 0, btPlayer::kAction_FullChargeRelease,
         true, 105, 0},
        {"blob, charge: bow after the change", true, false, false, false, 109, 0, btPlayer::kAction_FullChargeRelease,
         true, 108, 104},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        t->SetBlobForm(r.blob);
        Place(t, r.air);
        ASSERT_EQ(t->IsOnGround(), !r.air);
        // The spin count is only raised by spinning (and cleared by landing).
        t->ResetAirActions();
        for (int32 i = 0; i < r.spins; ++i) Enter(t, btTospel::kStateClawSpin);
        if (State(t) != r.state) Enter(t, r.state);
        ASSERT_EQ(State(t), r.state);
        ASSERT_EQ(t->GetClawSpinCount(), r.spins);
        t->SetBlobForm(r.blob);
        t->SetMoveAfterTransform(0);
        Hold(t, r.up, r.down);
        EXPECT_EQ(t->RequestAction(r.kind), r.asked);
        EXPECT_EQ(Next(t), r.next);
        EXPECT_EQ(t->GetMoveAfterTransform(), r.after);
        Hold(t, false, false);
    }
}

TEST_F(btTospelTest, ABlobRisesOnceALandingAndDivesOnlyAfterTheLaunchLock) {
    btTospel* t = Scripted();
    t->SetBlobForm(true);
    Enter(t, btTospel::kStateBlob);
    Hold(t, true, false);
    ASSERT_LT(t->GetPosition().y, t->GetViewTopLimit());
    ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(State(t), btTospel::kStateRise);
    EXPECT_EQ(t->GetCeilingRiseCount(), 1);
    // In the air again, a second rise is refused.
    t->SetPosition(tbVector3(0, 3, 0), false);
    Enter(t, btPlayer::kStateAir);
    EXPECT_FALSE(t->RequestAction(btPlayer::kAction_Special));
    EXPECT_FALSE(t->GetState().IsStatePending());
    // The launch holds a dive back for its first 0.2333 s.
    Hold(t, false, true);
    t->SetPosition(tbVector3(0, kAirY, 0), false);
    Enter(t, btPlayer::kStateLaunchedUp);
    ASSERT_FALSE(t->IsOnGround());
    EXPECT_FALSE(t->RequestAction(btPlayer::kAction_Special));
    FramesUntil(30, [&] { return t->GetState().GetTimeInState() >= btTospel::kLaunchDiveLock; });
    EXPECT_TRUE(t->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(Next(t), btTospel::kStateDive);
    Hold(t, false, false);
}

TEST_F(btTospelTest, FormValuesAndTheSwordRowReload) {
    btTospel* t = StandingFighter();
    tbLogCapture log;
    const PlayerMovement before = t->GetMovement();
    t->SetBlobForm(true);
    EXPECT_TRUE(t->IsBlobForm());
    EXPECT_FLOAT_EQ(t->GetMovement().maxRunSpeed, 8.75f);
    EXPECT_FLOAT_EQ(t->GetMovement().runAccel, 600.0f);
    EXPECT_FLOAT_EQ(t->GetMovement().runDecel, 600.0f);
    EXPECT_FLOAT_EQ(t->GetMovement().jumpSpeed, 17.0f);
    EXPECT_FLOAT_EQ(t->GetMovement().maxRiseSpeed, 20.0f);
    EXPECT_FLOAT_EQ(t->GetMovement().turnDecel, before.turnDecel) << "the other values stay";
    EXPECT_FLOAT_EQ(t->GetGravity(), btTospel::kBlobGravity);
    // Without his row the sword form keeps the values he has, and the table says so.
    t->SetBlobForm(false);
    EXPECT_FALSE(t->IsBlobForm());
    EXPECT_FLOAT_EQ(t->GetMovement().maxRunSpeed, 8.75f);
    EXPECT_FLOAT_EQ(t->GetGravity(), btTospel::kSwordGravity);
    EXPECT_FALSE(log.Text().empty());
    // With it the row comes back; under flag 161 both forms walk half again as fast.
    std::string error;
    ASSERT_TRUE(
        tbToolFiles::Write(BattleCharacterTable::kAttributeTable, tbSampleBattleGym::CharacterAttributeTable(), &error))
        << error;
    BattleCharacterTable::Release();
    t->SetBlobForm(false);
    EXPECT_FLOAT_EQ(t->GetMovement().maxRunSpeed, kFirstHeroMovement.maxRunSpeed);
    EXPECT_FLOAT_EQ(t->GetMovement().jumpSpeed, kFirstHeroMovement.jumpSpeed);
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(btTospel::kSessionFlag_FastWalk, true);
    t->SetBlobForm(true);
    EXPECT_FLOAT_EQ(t->GetMovement().maxRunSpeed, 13.125f);
    t->SetBlobForm(false);
    EXPECT_FLOAT_EQ(t->GetMovement().maxRunSpeed, kFirstHeroMovement.maxRunSpeed * 1.5f);
}

TEST_F(btTospelTest, TheBlobParryChangesFirstThenParriesAsTheSword) {
    btTospel* t = Scripted();
    t->SetBlobForm(true);
    Enter(t, btTospel::kStateBlob);
    ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Parry));
    Frame();
    ASSERT_EQ(State(t), btTospel::kStateBlobToSword);
    ASSERT_LT(FramesUntil(60, [&] { return State(t) != btTospel::kStateBlobToSword; }), 60);
    EXPECT_EQ(State(t), btPlayer::kStateParry);
    EXPECT_FALSE(t->IsBlobForm());

    // A queued state that is none of his moves ends the change instead.
    t->SetBlobForm(true);
    Enter(t, btTospel::kStateBlob);
    t->SetMoveAfterTransform(0);
    ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(State(t), btTospel::kStateBlobToSword);
    t->SetMoveAfterTransform(btPlayer::kStateKOGround);
    ASSERT_LT(FramesUntil(60, [&] { return State(t) != btTospel::kStateBlobToSword; }), 60);
    EXPECT_EQ(State(t), btPlayer::kStateIdle);
    EXPECT_EQ(t->GetMoveAfterTransform(), 0);
    EXPECT_FALSE(t->IsBlobForm());
    for (int32 s : {102, 103, 104, 105, 106, 91}) EXPECT_TRUE(btTospel::IsQueueableMove(s)) << s;
    for (int32 s : {0, 4, 20, 101, 107, 108, 115}) EXPECT_FALSE(btTospel::IsQueueableMove(s)) << s;
}

TEST_F(btTospelTest, AClawSpinThatStrikesBouncesAndLastsAnew) {
    btTospel* t = Flying(StandingFighter());
    btTospel* victim = AddFighter(tbVector3(6, 1, 0), 1);
    Enter(t, btTospel::kStateClawSpin);
    EXPECT_EQ(t->GetClawSpinCount(), 1);
    ASSERT_LT(FramesUntil(30, [&] { return t->GetAnim()->IsPlaying("clawSpin"); }), 30);
    FramesUntil(20, [&] { return t->GetClawSpinTimeLeft() < 0.5f; });
    ASSERT_FALSE(t->IsOnGround());
    t->OnAttackLanded(&victim->GetCombat(), 1);
    EXPECT_NEAR(t->GetBodyVelocity().y, btTospel::kClawHitBounce, 1e-3f);
    EXPECT_FLOAT_EQ(t->GetClawSpinTimeLeft(), btTospel::kClawSpinTime);
    // Without a further hit the spin ends 0.8 s later.
    const int32 frames = FramesUntil(120, [&] { return State(t) != btTospel::kStateClawSpin; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btTospel::kClawSpinTime, 3.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(t), btPlayer::kStateAir);
}

TEST_F(btTospelTest, TheBowLeapFiresTwoArrowsAQuarterSecondApart) {
    btTospel* t = Scripted();
    Enter(t, btTospel::kStateBowLeap);
    f32 first = -1.0f, second = -1.0f;
    int32 seen = 0, previous = 0;
    for (int32 i = 0; i < 90 && State(t) == btTospel::kStateBowLeap; ++i) {
        const f32 at = t->GetState().GetTimeInState();
        t->SetScriptedInput(Player::kScripted_AttackPressed, at >= 0.1f);
        Frame();
        const int32 live = t->GetObjectRefs().Count(btTospel::kArrowGroup);
        // An arrow may strike the floor before the next leaves: count the new ones.
        if (live > previous) {
            (first < 0.0f ? first : second) = t->GetState().GetTimeInState();
            ++seen;
        }
        previous = live;
    }
    ASSERT_GE(first, btTospel::kLeapFireAfter) << "no arrow before a quarter second";
    EXPECT_LT(first, btTospel::kLeapFireAfter + 2.0f * PlayerTestScreen::kStep);
    ASSERT_GT(second, 0.0f);
    EXPECT_NEAR(second - first, btTospel::kSecondArrowDelay, 1.5f * PlayerTestScreen::kStep);
    EXPECT_EQ(seen, 2) << "at most two";
    Hold(t, false, false);
}

TEST_F(btTospelTest, TheGroundedBowsArrowStrikesAFighterInItsLine) {
    btTospel* t = Scripted();
    Place(t, false);
    btTospel* victim = AddFighter(tbVector3(6, kFloorY, 0), 1);
    FramesUntil(10, [&] { return victim->IsOnGround(); });
    Enter(victim, btPlayer::kStateIdle);
    const f32 health = victim->GetCombat().GetHealth();
    Enter(t, btTospel::kStateBow);
    // An arrow crosses the 6 in about a quarter second; the bow's draw comes first.
    const int32 frames = FramesUntil(40, [&] { return victim->GetCombat().GetHealth() < health; });
    EXPECT_LT(frames, 40) << "the arrow passed through him";
    EXPECT_EQ(Next(victim), btPlayer::kStateHurt);
}

TEST_F(btTospelTest, TheScreenTopShowsThePlatformOnlyWhenTheHudWasOffAtConstruction) {
    for (const bool hudOff : {true, false}) {
        SCOPED_TRACE(hudOff);
        g_saveRecord.uBattleHUDEnabled = hudOff ? 0 : 1;
        btTospel* t = Scripted(tbVector3(hudOff ? -6.0f : 6.0f, 1, 0));
        // Read once: changing the setting afterwards changes nothing.
        g_saveRecord.uBattleHUDEnabled = hudOff ? 1 : 0;
        EXPECT_EQ(t->ShowsTeleportPlatform(), hudOff);
        t->SetBlobForm(true);
        Enter(t, btTospel::kStateBlob);
        Hold(t, true, false);
        ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Special));
        ASSERT_LT(FramesUntil(120, [&] { return State(t) == btTospel::kStateCling; }), 120);
        EXPECT_TRUE(t->IsAtScreenTop());
        EXPECT_TRUE(t->IsUpsideDown());
        ASSERT_NE(t->GetTeleportPlatform(), nullptr);
        EXPECT_EQ(t->GetTeleportPlatform()->IsVisible(), hudOff);
        // Off the band under the view's top he lets go; the platform goes with the hang.
        Hold(t, false, false);
        t->SetPosition(t->GetPosition() - tbVector3(0.0f, 2.0f * btTospel::kScreenTopBand, 0.0f), false);
        ASSERT_LT(FramesUntil(10, [&] { return State(t) == btTospel::kStateLetGo; }), 10);
        EXPECT_FALSE(t->GetTeleportPlatform()->IsVisible());
        ASSERT_LT(FramesUntil(10, [&] { return State(t) == btPlayer::kStateAir; }), 10);
        EXPECT_FALSE(t->IsUpsideDown());
        Hold(t, false, false);
    }
}

TEST_F(btTospelTest, AVerticalWrapEndsTheDiveAndTheAirBows) {
    btTospel* t = Flying(StandingFighter());
    for (int32 s : {btTospel::kStateDive, btTospel::kStateBowAir, btTospel::kStateBowLeap, btTospel::kStateClawSpin}) {
        SCOPED_TRACE(s);
        t->SetPosition(tbVector3(0, 20, 0), false);
        Enter(t, s);
        t->OnWrapped(tbVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Next(t), s) << "a wrap sideways changes nothing";
        t->OnWrapped(tbVector3(0.0f, 12.0f, 0.0f));
        EXPECT_EQ(Next(t) == btPlayer::kStateAir, s != btTospel::kStateClawSpin);
    }
}

TEST_F(btTospelTest, HeDashesAfterAFullSpeedRunAndHisDashMoneyCountsForAHumanOnly) {
    btTospel* t = Scripted();
    t->SetScriptedInput(Player::kScripted_RightHeld, true);
    ASSERT_LT(FramesUntil(120, [&] { return t->GetDashFactor() >= btTospel::kDashFactor; }), 120);
    EXPECT_GE(t->GetFullSpeedTime(), btTospel::kDashAfter);
    // The slash at a dash is the dash slash.
    ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Attack));
    Frame();
    ASSERT_EQ(State(t), btTospel::kStateSlash);
    EXPECT_FLOAT_EQ(t->GetDashStartSpeed(), btTospel::kDashSlashSpeed);
    EXPECT_FLOAT_EQ(t->GetCombat().GetAttackData().GetInvulnerableTime(), 0.15f);
    // A wrap moves him, not the slash's speed.
    t->OffsetStoredPositions(tbVector3(40.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(t->GetDashStartSpeed(), btTospel::kDashSlashSpeed);

    t->SetScriptedInput(Player::kScripted_RightHeld, false);
    BattleSettings::SetSlotComputerLevel(1, 5);
    btTospel* computer = AddFighter(tbVector3(-8, 1, 0), 1);
    btTospel* human = t;
    Frame();
    human->SetSpeedFactor(2.0f);
    human->OnMoneyCollected(2, 0);
    EXPECT_FALSE(human->HasActiveEffect(109));
    human->OnMoneyCollected(1, 0);
    EXPECT_TRUE(human->HasActiveEffect(109));
    ASSERT_TRUE(computer->IsComputerControlled());
    computer->SetSpeedFactor(2.0f);
    computer->OnMoneyCollected(5, 0);
    EXPECT_FALSE(computer->HasActiveEffect(109)) << "never for a computer player";
    // Below a factor of 1 the sum starts again.
    human->SetSpeedFactor(0.0f);
    Frame();
    EXPECT_EQ(human->GetDashMoney(), 0u);
}

TEST_F(btTospelTest, TauntThresholdsAndPropellerOffsets) {
    EXPECT_FLOAT_EQ(btTospel::TauntThreshold(true, false), 0.13333334f);
    EXPECT_FLOAT_EQ(btTospel::TauntThreshold(true, true), 0.13333334f);
    EXPECT_FLOAT_EQ(btTospel::TauntThreshold(false, true), 0.4f);
    EXPECT_FLOAT_EQ(btTospel::TauntThreshold(false, false), 0.53333336f);
    EXPECT_FLOAT_EQ(btTospel::PropellerOffsetY(false, true, true), 0.0f);
    EXPECT_FLOAT_EQ(btTospel::PropellerOffsetY(true, true, true), 1.4f);
    EXPECT_FLOAT_EQ(btTospel::PropellerOffsetY(true, false, true), 0.6f);
    EXPECT_FLOAT_EQ(btTospel::PropellerOffsetY(true, false, false), -0.7f);
}

TEST_F(btTospelTest, BlockReasonsByRowFormAndState) {
    btTospel* t = Scripted();
    // A ceiling low enough to rise to, away from the open spot.
    constexpr f32 kCeilingX = 12.0f;
    m_screen.AddBlock(tbVector3(kCeilingX, kFloorY + tbSampleBattleGym::kFighterHalfHeight + 1.5f, 0.0f),
                      tbVector3(3.0f, 0.5f, 1.0f));
    const struct {
        const char* what;
        bool blob, air;
        int32 state, row, reason;
    } rows[] = {
        {"slash in the spin", false, true, 103, 0, 5},
        {"slash hanging as a blob", true, true, 110, 0, 5},
        {"spin in the spin", false, true, 103, 1, 5},
        {"bow hanging", true, true, 110, 2, 5},
        {"leap back hanging", true, true, 110, 3, 5},
        {"arrow of the leap before a quarter second", false, false, 106, 5, 5},
        {"blob tactic as a blob", true, false, 109, 6, 5},
        {"arrow of the leap outside it", false, false, 0, 5, 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        t->SetBlobForm(r.blob);
        if (r.state == btTospel::kStateCling) {
            // He rises to the ceiling and hangs from it.
            Place(t, false);
            t->SetPosition(tbVector3(kCeilingX, kFloorY, 0), false);
            t->SetBlobForm(true);
            Enter(t, btTospel::kStateBlob);
            Hold(t, true, false);
            ASSERT_TRUE(t->RequestAction(btPlayer::kAction_Special));
            Hold(t, false, false);
            ASSERT_LT(FramesUntil(60, [&] { return State(t) == btTospel::kStateCling; }), 60);
            EXPECT_FALSE(t->IsAtScreenTop());
            EXPECT_EQ(t->GetMoveBlockReason(r.row), r.reason);
            continue;
        }
        Place(t, r.air);
        Enter(t, r.state);
        ASSERT_EQ(State(t), r.state);
        EXPECT_EQ(t->GetMoveBlockReason(r.row), r.reason);
    }
    EXPECT_EQ(t->GetAttackRowCount(), btTospel::kAttackRowCount);
    EXPECT_STREQ(btTospel::s_attackParameters[3].m_name, "Arrow Back");
    EXPECT_EQ(btTospel::s_attackParameters[3].m_ints[1], 1);
    EXPECT_EQ(btTospel::s_attackParameters[4].m_ints[1], 0);
}

TEST_F(btTospelTest, TheComputerLeapsWithTheBowOnlyWhileANearOpponentIsDown) {
    btTospel* t = Scripted();
    Place(t, false);
    btTospel* foe = AddFighter(tbVector3(3, kFloorY, 0), 1);
    const struct {
        const char* what;
        f32 across;
        bool air;
        bool leaps;
    } cases[] = {
        {"up in the air near him", 3.0f, true, false},
        {"up in the air just inside the reach", btTospel::kAILeapAirReach - 0.5f, true, false},
        {"up in the air beyond the reach", btTospel::kAILeapAirReach + 1.0f, true, true},
        {"on the ground near him", 3.0f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (foe->GetBody()) foe->GetBody()->SetLinearVelocity(tbVector3());
        foe->SetPosition(tbVector3(c.across, c.air ? kAirY : kFloorY, 0), false);
        Enter(foe, c.air ? btPlayer::kStateAir : btPlayer::kStateIdle);
        FramesUntil(10, [&] { return foe->IsOnGround() != c.air; });
        ASSERT_EQ(foe->IsOnGround(), !c.air);
        ASSERT_TRUE(t->IsOnGround());
        BattleAIOpportunity o;
        o.target = foe;
        for (int32 row : {btTospel::kBowLeapBackRow, btTospel::kBowLeapForwardRow}) {
            o.row = row;
            EXPECT_EQ(t->AIQuery138(o), c.leaps) << "row " << row;
        }
        // The other rows are the brain's to weigh.
        o.row = 2;
        EXPECT_TRUE(t->AIQuery138(o));
    }
}

TEST_F(btTospelTest, TheComputerSlashesFromAStepOnlyAtAFoeBelowWithinHisStandingReach) {
    // A step 1.6 high whose right end is at x = -4: he stands on it near its end.
    constexpr f32 kStepTop = 1.6f, kStepEnd = -4.0f;
    m_screen.AddBlock(tbVector3(kStepEnd - 4.0f, kStepTop / 2.0f, 0), tbVector3(4.0f, kStepTop / 2.0f, 0));
    btTospel* t = StandingFighter(tbVector3(kStepEnd - 0.5f, kStepTop + 2.0f, 0));
    btTospel* foe = StandingFighter(tbVector3(3, kFloorY, 0), 1);
    ASSERT_TRUE(t->IsOnGround());
    ASSERT_GT(t->GetPosition().y - foe->GetPosition().y, btTospel::kAISlashFoeLower);
    const f32 reach = btTospel::kAISlashStandReach;
    const struct {
        const char* what;
        f32 across;
        bool onStep;
        int32 state;
        bool chosen;
    } cases[] = {
        {"slashing below beyond his reach", reach + 0.5f, false, btTospel::kStateSlash, false},
        {"standing below beyond his reach", reach + 0.5f, false, btPlayer::kStateIdle, true},
        {"slashing below within his reach", reach - 0.5f, false, btTospel::kStateSlash, true},
        {"slashing on the step beyond his reach", -(reach + 0.5f), true, btTospel::kStateSlash, true},
    };
    BattleAIOpportunity o;
    o.target = foe;
    o.row = btTospel::kSlashRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const f32 y = c.onStep ? t->GetPosition().y : foe->GetPosition().y;
        if (foe->GetBody()) foe->GetBody()->SetLinearVelocity(tbVector3());
        foe->SetPosition(tbVector3(t->GetPosition().x + c.across, y, 0), false);
        Enter(foe, c.state);
        ASSERT_TRUE(foe->IsOnGround());
        ASSERT_EQ(foe->GetState().GetState(), c.state);
        EXPECT_EQ(t->AIQuery138(o), c.chosen);
    }
}

TEST_F(btTospelTest, TheComputerKeepsHisBlobTacticFromANearFoeWhoMaySwingDuringTheChange) {
    btTospel* t = Scripted();
    Place(t, false);
    btTospel* foe = StandingFighter(tbVector3(2, kFloorY, 0), 1);
    constexpr int32 kStill = 30;  // frames standing: longer than the change takes
    ASSERT_GT(kStill / 60.0f, btTospel::kAIBlobChangeTime);
    const struct {
        const char* what;
        f32 across, up;
        int32 state, frames;
        bool chosen;
    } cases[] = {
        {"slashing beside him", 2.0f, 0.0f, btTospel::kStateSlash, 1, false},
        {"bursting out of a hurt", -2.5f, 0.0f, btPlayer::kStateRecoverBurst, 1, false},
        {"just landed from a spin", 2.0f, 0.0f, btPlayer::kStateIdle, 1, false},
        {"standing still a while", 2.0f, 0.0f, btPlayer::kStateIdle, kStill, true},
        {"slashing beyond the reach", btTospel::kAIBlobShyReach + 0.5f, 0.0f, btTospel::kStateSlash, 1, true},
        {"slashing on a ledge above", 2.0f, btTospel::kAIBlobShyHeight + 0.5f, btTospel::kStateSlash, 1, true},
    };
    BattleAIOpportunity o;
    o.target = foe;
    o.row = btTospel::kBlobTacticRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        foe->SetPosition(t->GetPosition() + tbVector3(c.across, c.up, 0), false);
        foe->GetState().SetState(c.state, true);
        for (int32 i = 0; i < c.frames; ++i) Frame();
        foe->SetPosition(t->GetPosition() + tbVector3(c.across, c.up, 0), false);
        ASSERT_EQ(foe->GetState().GetState(), c.state);
        EXPECT_EQ(t->AIQuery138(o), c.chosen);
    }
    // No foe to read: the brain weighs it as any row.
    o.target = nullptr;
    EXPECT_TRUE(t->AIQuery138(o));
}

TEST_F(btTospelTest, TheComputerBlobKeepsAttackHeldAndTheTacticStartsOver) {
    BattleSettings::SetSlotComputerLevel(0, 5);
    btTospel* t = StandingFighter();
    ASSERT_NE(t->GetBrain(), nullptr);
    EXPECT_EQ(t->GetAITactic(), 0);
    // Unused, the first tactic gives way to the second once its timer is 20 s past.
    int32 steps = 0;
    while (t->GetAITactic() == 0 && steps < 30) {
        m_screen.Frame(1.0f);
        ++steps;
    }
    EXPECT_EQ(t->GetAITactic(), 1);
    EXPECT_GE(steps, 20);
    EXPECT_LE(t->GetAITacticTimer(), 1.0f);
    // The tactic's row ending in the blob holds attack; the sword form lets it go again.
    t->SetBlobForm(true);
    Enter(t, btTospel::kStateBlob);
    t->OnAIAttackEnd(btTospel::kBlobTacticRow);
    EXPECT_TRUE(t->IsAIHoldingAttack());
    EXPECT_TRUE(t->GetAIInput().IsDown(BattleAICommandInput::kButton_Attack));
    EXPECT_TRUE(t->IsAIAttackUnderWay(btTospel::kBlobTacticRow));
    t->SetBlobForm(false);
    Frame();
    EXPECT_FALSE(t->IsAIHoldingAttack());
    EXPECT_FALSE(t->IsAIAttackUnderWay(btTospel::kBlobTacticRow));
    // The leap rows count their time only in the leap, the tactic's never, the others always.
    f32 cap = 2.0f;
    EXPECT_FALSE(t->GetAIAttackHoldTime(3, &cap));
    EXPECT_FALSE(t->GetAIAttackHoldTime(btTospel::kBlobTacticRow, &cap));
    EXPECT_TRUE(t->GetAIAttackHoldTime(0, &cap));
    Enter(t, btTospel::kStateBowLeap);
    EXPECT_TRUE(t->GetAIAttackHoldTime(5, &cap));
    EXPECT_FLOAT_EQ(cap, 2.0f);
    // A respawn starts the tactic over.
    Enter(t, btPlayer::kStateRespawn);
    EXPECT_EQ(t->GetAITactic(), 1);
    EXPECT_NEAR(t->GetAITacticTimer(), 1.0f, 0.05f);
}

}  // namespace
}  // namespace btTospelTests
