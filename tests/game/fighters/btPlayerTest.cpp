// The fighter base: what a battle slot gives a fighter at construction, the input helpers over
// controller and virtual pad, the run-speed rule, the battle AI's block reasons and movement
// codes, and the input step's charge, buffers and recovery burst.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/FighterAttributes.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WindSource.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btPlayerTests {

namespace {

/// A fighter that records the action codes it is asked for and starts a state for attacks.
class RecordingFighter : public btPlayer {
public:
    static constexpr int32 kMoveState = kStateFirstOwn;

    RecordingFighter(tbEnv* env, const FighterAttributes& attributes, int32 playerIndex)
        : btPlayer(env, GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, playerIndex, attributes)) {}

    bool RequestAction(int32 kind) override {
        actions.push_back(kind);
        if (kind == kAction_Attack || kind == kAction_ChargeRelease || kind == kAction_FullChargeRelease) {
            RequestState(kMoveState, true);
            return true;
        }
        return btPlayer::RequestAction(kind);
    }

    /// One input step with the given permission word, as if a hit stop of `hitStop` ran.
    void StepInput(uint32 permissions, f32 hitStop = 0.0f) {
        GetState().CancelPendingState();
        m_flags.SetFlagWord(permissions);
        m_hitStopTotal = hitStop;
        ProcessInput(PlayerTestScreen::kStep);
        m_hitStopTotal = 0.0f;
    }
    void SetSpeedX(f32 speed) { m_speedX = speed; }
    void StepTimedLists(f32 step) { UpdateTimedLists(step); }
    f32 GetSpeedX() const { return m_speedX; }
    void SetMaxRun(f32 speed) { m_move.maxRunSpeed = speed; }
    void SetPermissions(uint32 word) { m_flags.SetFlagWord(word); }
    PlayerMovement& Move() { return m_move; }

    std::vector<int32> actions;
};

class btPlayerTest : public ::testing::Test {
protected:
    btPlayerTest() {
        BattleSettings::Reset();
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    ~btPlayerTest() override { BattleSettings::Reset(); }

    /// A fighter of slot `index` added to the screen.
    template <typename T = RecordingFighter>
    T* Add(int32 index = 0, uint8 health = 8) {
        FighterAttributes attributes;
        attributes.health = health;
        T* fighter;
        if constexpr (std::is_same<T, btDefaultFighter>::value) {
            fighter = new btDefaultFighter(
                &m_screen.Env(), GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, index, attributes));
        } else {
            fighter = new T(&m_screen.Env(), attributes, index);
        }
        m_screen.Env().AddActor(fighter);
        fighter->RefetchController();
        return fighter;
    }
    void Computer(int32 index, int32 level) {
        BattleSettings::SetSlotCharacter(index, 5);
        BattleSettings::SetSlotComputerLevel(index, level);
    }

    PlayerTestScreen m_screen;
};

TEST_F(btPlayerTest, ConstructionBySlot) {
    const struct {
        int32 mode, index, level;
        int32 difficulty;  // -1: no brain
        f32 respawnDelay;
    } cases[] = {
        {0, 0, 0, -1, 3.3f},
        {0, 0, 1, 0, 3.3f},
        {0, 2, 9, 8, 3.3f},
        // Practice: the second slot plays at level 8 whatever it holds.
        {1, 1, 0, 7, 0.1f},
        {1, 0, 0, -1, 0.1f},
        {2, 1, 3, 2, 0.1f},
        // A stored level outside 0 to 9 is clamped into it.
        {0, 4, 12, 8, 3.3f},
        {0, 4, -2, -1, 3.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " slot " << c.index << " level " << c.level);
        BattleSettings::Reset();
        BattleSettings::SetMode(c.mode);
        Computer(c.index, 0);
        BattleSettings::GetSlot(c.index)->computerLevel = c.level;
        RecordingFighter* fighter = Add(c.index);
        if (c.difficulty < 0) {
            EXPECT_EQ(fighter->GetBrain(), nullptr);
            EXPECT_FALSE(fighter->IsComputerControlled());
        } else {
            ASSERT_NE(fighter->GetBrain(), nullptr);
            EXPECT_EQ(fighter->GetBrain()->GetDifficulty(), c.difficulty);
            EXPECT_EQ(fighter->GetBrain()->GetFighter(), fighter);
            EXPECT_TRUE(fighter->IsComputerControlled());
        }
        EXPECT_EQ(BattleSettings::GetSlot(c.index)->computerLevel, c.level);
        EXPECT_FLOAT_EQ(fighter->GetRespawnDelay(), c.respawnDelay);
        EXPECT_EQ(fighter->GetTypeKey(), 1);
        ASSERT_NE(fighter->GetLeaderTrail(), nullptr);
        EXPECT_FALSE(fighter->GetLeaderTrail()->IsActive());
        EXPECT_EQ(fighter->GetLeaderTrail()->GetColor(), BattleSettings::GetPlayerColor(c.index));
    }
}

TEST_F(btPlayerTest, WhatConstructionBuildsForTheBattle) {
    // An adventure opponent of slot 2, a computer of level 3 with both adventure bytes.
    BattleSettings::SetMode(3);
    Computer(2, 3);
    BattleSettings::GetSlot(2)->adventureDoubleDamage = true;
    BattleSettings::GetSlot(2)->adventureStrongKnockback = true;
    RecordingFighter* fighter = Add(2);
    EXPECT_TRUE(fighter->DealsDoubleDamage());
    EXPECT_TRUE(fighter->HasStrongKnockback());
    EXPECT_EQ(fighter->GetTeam(), 2);
    EXPECT_EQ(fighter->GetLastAttacker(), -1);
    EXPECT_EQ(fighter->GetKoCreditPlayer(), -1);

    // The sensor body: narrower than the fighter, touching only what category 0x20 marks.
    tbPhysicsComponentBox2D* sensor = fighter->GetSensorBody();
    ASSERT_NE(sensor, nullptr);
    ASSERT_NE(fighter->GetBody(), nullptr);
    // A box reports its extents with the physics skin around it, the same on both axes.
    const tbVector3 half = sensor->GetHalfExtents();
    const f32 skin = half.x - btPlayer::kSensorHalfWidth;
    EXPECT_GE(skin, 0.0f);
    EXPECT_LT(skin, 0.2f);
    EXPECT_NEAR(half.y, fighter->GetBody()->GetHalfExtents().y - btPlayer::kSensorInset + skin, 1e-4f);
    EXPECT_EQ(sensor->GetCategoryBits(), 0u);
    EXPECT_EQ(sensor->GetMaskBits(), btPlayer::kSensorMask);

    // The magnet's two winds blow away from the fighter on each side and spare their owner.
    for (int32 i = 0; i < 2; ++i) {
        const WindSource& wind = fighter->GetWindSource(i);
        EXPECT_EQ(wind.m_direction.x, i == 0 ? -1.0f : 1.0f) << i;
        EXPECT_EQ(wind.m_strength, btPlayer::kWindStrength);
        EXPECT_EQ(wind.m_maxSpeed, btPlayer::kWindRange);
        EXPECT_EQ(wind.m_ownerIndex, 2);
    }
    // The follower history starts at the fighter's feet.
    const tbVector3 foot = fighter->GetPosition() - tbVector3(0.0f, fighter->GetBody()->GetHalfExtents().y, 0.0f);
    EXPECT_EQ(fighter->GetHistoryPoint(0), foot);
    EXPECT_EQ(fighter->GetHistoryPoint(109), foot);
    ASSERT_NE(fighter->GetHealthHud(), nullptr);

    // The collected money: the newest entry leads; the memory runs out after four seconds.
    int32 id = 0;
    EXPECT_FALSE(fighter->GetLeadingEntryId(&id));
    fighter->OnMoneyPickup(nullptr);
    ASSERT_TRUE(fighter->GetLeadingEntryId(&id));
    const int32 first = id;
    fighter->StepTimedLists(1.0f);
    fighter->OnMoneyPickup(nullptr);
    ASSERT_TRUE(fighter->GetLeadingEntryId(&id));
    EXPECT_GT(id, first);
    fighter->StepTimedLists(btPlayer::kCollectedMoneyTime - 0.5f);
    ASSERT_TRUE(fighter->GetLeadingEntryId(&id)) << "the second entry is younger";
    fighter->StepTimedLists(1.0f);
    EXPECT_FALSE(fighter->GetLeadingEntryId(&id));
}

TEST_F(btPlayerTest, JumpSpeedWithPropellerAndHighJumpThenTheCut) {
    const struct {
        bool propeller, highJump;
        f32 speed;
    } cases[] = {{false, false, 29.0f}, {true, false, 29.0f * 1.2f}, {false, true, 29.0f + 9.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "propeller " << c.propeller << " high jump " << c.highJump);
        g_sessionManager.SetFlag(157, c.highJump);
        RecordingFighter* fighter = Add();
        fighter->Move().jumpSpeed = 29.0f;
        fighter->Move().maxRiseSpeed = 19.0f;
        fighter->Move().jumpMinHold = 0.05f;
        fighter->Move().jumpMaxHold = 0.2f;
        fighter->SetHasPropeller(c.propeller);
        fighter->SetVelocityY(0.0f);
        fighter->StepInput(btPlayer::kJumpPhysics);
        EXPECT_NEAR(fighter->GetBodyVelocity().y, c.speed, 1e-3f) << "the rise starts at the jump speed";
        // Past the shortest rise, with jump not held, the speed is cut.
        for (int32 i = 0; i < 6; ++i) fighter->StepInput(btPlayer::kJumpPhysics);
        EXPECT_NEAR(fighter->GetBodyVelocity().y, 19.0f, 1e-3f);
        fighter->SetFlag(tbActor::kFlag_DestroyPending);
    }
    g_sessionManager.SetFlag(157, false);
}

TEST_F(btPlayerTest, HealthIsBasePlusTwiceTheHandicapAndNeverBelowOne) {
    const struct {
        uint8 base;
        int32 adjustment, health;
    } cases[] = {{8, 0, 8}, {8, -2, 4}, {8, -5, 2}, {5, -3, 1}, {1, -3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int32(c.base) << " " << c.adjustment);
        BattleSettings::SetAdjustments(3, c.adjustment, 0);
        RecordingFighter* fighter = Add(3, c.base);
        EXPECT_EQ(fighter->GetMaxHealth(), c.health);
        EXPECT_FLOAT_EQ(fighter->GetCombatHealth(), f32(c.health));
    }
}

TEST_F(btPlayerTest, HelpersReadThePadOnlyForAComputerWithoutOverride) {
    Computer(0, 3);
    RecordingFighter* fighter = Add(0);
    BattleAICommandInput& pad = fighter->GetAIInput();
    pad.Press(BattleAICommandInput::kButton_Jump);
    EXPECT_TRUE(fighter->IsFighterJumpPressed());
    EXPECT_TRUE(fighter->IsFighterJumpPressedBuffered());
    EXPECT_FALSE(fighter->IsFighterJumpHeld());
    pad.Update(PlayerTestScreen::kStep);
    EXPECT_FALSE(fighter->IsFighterJumpPressed());
    EXPECT_TRUE(fighter->IsFighterJumpHeld());
    pad.Press(BattleAICommandInput::kButton_Down);
    EXPECT_TRUE(fighter->IsDownHeld());
    EXPECT_TRUE(fighter->IsFighterInputHeld1());

    // The override hands the fighter back to the controller, where nothing is pressed.
    fighter->SetPadOverride(true);
    EXPECT_FALSE(fighter->IsFighterJumpHeld());
    EXPECT_FALSE(fighter->IsFighterInputHeld1());
    EXPECT_FALSE(fighter->IsDownHeld());

    // A human fighter never reads its pad.
    RecordingFighter* human = Add(1);
    human->GetAIInput().Press(BattleAICommandInput::kButton_Attack);
    EXPECT_FALSE(human->IsFighterAttackPressed());
}

TEST_F(btPlayerTest, TheBrainThinksEveryFrameAndLeavesThePadReleased) {
    Computer(0, 5);
    RecordingFighter* fighter = Add(0);
    fighter->GetAIInput().Press(BattleAICommandInput::kButton_Right);
    for (int32 i = 0; i < 3; ++i) m_screen.Frame();
    EXPECT_EQ(fighter->GetBrain()->GetCalls().updates, 3);
    EXPECT_FALSE(fighter->GetAIInput().IsDown(BattleAICommandInput::kButton_Right));
}

TEST_F(btPlayerTest, PadPressHoldsThenLetsGo) {
    BattleAICommandInput pad;
    pad.Press(BattleAICommandInput::kButton_Parry, 0.05f);
    EXPECT_EQ(pad.Get(7), BattleAICommandInput::kPressed);
    pad.Update(0.02f);
    EXPECT_EQ(pad.Get(7), BattleAICommandInput::kHeld);
    pad.Update(0.02f);
    pad.Update(0.02f);
    EXPECT_EQ(pad.Get(7), BattleAICommandInput::kUp);
    EXPECT_EQ(pad.Get(8), BattleAICommandInput::kUp);
}

TEST_F(btPlayerTest, RunSpeedRule) {
    RecordingFighter* fighter = Add(0);
    fighter->SetMaxRun(10.0f);
    const f32 dt = 0.1f;
    const struct {
        const char* what;
        bool left, right, accelerated;
        f32 speed, momentum;
        uint32 flags;
        f32 result, momentumAfter;
    } cases[] = {
        {"released, plain run", false, false, false, 7.0f, 0.0f, 0, 0.0f, 0.0f},
        {"right, plain run", false, true, false, 0.0f, 0.0f, 0, 10.0f, 0.0f},
        {"left, plain run", true, false, false, 0.0f, 0.0f, 0, -10.0f, 0.0f},
        {"slow air drift", false, true, false, 0.0f, 0.0f, btPlayer::kSlowAirDrift, 3.0f, 0.0f},
        {"accelerating right", false, true, true, 2.0f, 0.0f, 0, 2.0f + fighter->GetMovement().runAccel * dt, 0.0f},
        {"accelerating capped", false, true, true, 9.9f, 0.0f, 0, 10.0f, 0.0f},
        {"momentum larger, same way", false, true, false, 0.0f, 12.0f, 0, 0.0f, 7.0f},
        {"momentum smaller", false, true, false, 0.0f, 8.0f, 0, 10.0f, 3.0f},
        {"momentum the other way", true, false, false, 0.0f, 12.0f, 0, -10.0f, 7.0f},
        {"momentum fades to 0", false, false, false, 0.0f, -2.0f, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (fighter->IsFacingLeft()) fighter->FlipFacing();
        fighter->SetPermissions(c.flags);
        fighter->SetAcceleratedRun(c.accelerated);
        fighter->SetSpeedX(c.speed);
        fighter->SetKnockbackMomentum(c.momentum);
        EXPECT_NEAR(fighter->ComputeRunSpeed(dt, c.left, c.right, false), c.result, 1e-4f);
        EXPECT_NEAR(fighter->GetKnockbackMomentum(), c.momentumAfter, 1e-4f);
    }
    // Left turns the fighter, unless it keeps its facing or may not turn.
    fighter->SetAcceleratedRun(false);
    fighter->SetPermissions(0);
    fighter->ComputeRunSpeed(dt, true, false, true);
    EXPECT_TRUE(fighter->IsFacingRight());
    fighter->SetPermissions(btPlayer::kNoTurning);
    fighter->ComputeRunSpeed(dt, true, false, false);
    EXPECT_TRUE(fighter->IsFacingRight());
    fighter->SetPermissions(0);
    fighter->ComputeRunSpeed(dt, true, false, false);
    EXPECT_TRUE(fighter->IsFacingLeft());
}

TEST_F(btPlayerTest, BlockReasonsByRowClassAndPermissions) {
    static BattleAIAttackEntry rows[14];
    for (int32 i = 0; i < 14; ++i) {
        rows[i].m_index = i;
        rows[i].m_class = i;
    }
    RecordingFighter* fighter = Add(0);
    fighter->SetAttacks(14, rows);
    constexpr uint32 A = btPlayer::kAllow_Attack, J = btPlayer::kAllow_Jump, D = btPlayer::kAllow_Down,
                     S = btPlayer::kAllow_Special;
    const struct {
        int32 rowClass;
        uint32 flags;
        bool chargeAttack, downGate, allowed;
        int32 reason;
    } cases[] = {
        {0, A, false, true, true, 0},      {0, 0, false, true, true, 5},      {4, A | J, false, true, true, 0},
        {1, S, false, true, true, 0},      {1, A, false, true, true, 5},      {2, D, false, true, true, 0},
        {3, D, false, false, true, 5},     {3, D | J, false, false, true, 2}, {5, A, true, true, true, 3},
        {6, A, false, true, true, 5},      {8, 0, false, true, true, 0},      {12, A | D, false, true, true, 0},
        {12, A | J, false, true, true, 2}, {13, 0, false, true, true, 0},     {0, A, false, true, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.rowClass << " flags " << c.flags);
        fighter->SetPermissions(c.flags);
        fighter->SetHasChargeAttack(c.chargeAttack);
        fighter->SetDownGate(c.downGate);
        fighter->SetActionAllowed(c.allowed);
        EXPECT_EQ(fighter->GetMoveBlockReason(c.rowClass), c.reason);
        EXPECT_EQ(fighter->GetOwnMoveBlockReason(c.rowClass), 0);
    }
    // Ground kinds from the attack and jump bits.
    const struct {
        uint32 flags;
        int32 kind;
    } kinds[] = {{A | J, 0}, {A, 4}, {J, 16}, {0, 20}};
    for (const auto& k : kinds) {
        fighter->SetPermissions(k.flags);
        EXPECT_EQ(fighter->GetAIGroundKind(), k.kind) << k.flags;
    }
}

TEST_F(btPlayerTest, MovementChoicesAreEightCodesAroundTheWalkTest) {
    m_screen.AddFloor();
    RecordingFighter* fighter = Add(0);
    for (int32 i = 0; i < 30 && !fighter->IsOnGround(); ++i) m_screen.Frame();
    ASSERT_TRUE(fighter->IsOnGround());
    int32 codes[btPlayer::kMaxMovementChoices];
    int32 count = -1;
    const tbVector3 from(0, 0, 0);
    fighter->SetPermissions(btPlayer::kAllow_Jump);
    fighter->GetAIMovementChoices(codes, &count, from, tbVector3(8, 0, 0));
    ASSERT_EQ(count, 8);
    EXPECT_EQ(std::vector<int32>(codes, codes + count), (std::vector<int32>{1, 5, 4, 2, 6, 7, 3, 10}));
    // Without the jump bit the walk is not worth trying.
    fighter->SetPermissions(0);
    fighter->GetAIMovementChoices(codes, &count, from, tbVector3(1, 0, 0));
    EXPECT_EQ(std::vector<int32>(codes, codes + count), (std::vector<int32>{2, 5, 4, 1, 6, 7, 3, 10}));
}

TEST_F(btPlayerTest, ActionRequestsOfBaseAndDefaultFighter) {
    const struct {
        int32 kind;
        bool baseTakes, defaultTakes;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, false, false},
                 {4, true, true},   {5, false, false}, {6, false, false}};
    RecordingFighter* base = Add(0);
    btDefaultFighter* fallback = Add<btDefaultFighter>(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        base->GetState().CancelPendingState();
        fallback->GetState().CancelPendingState();
        EXPECT_EQ(base->btPlayer::RequestAction(c.kind), c.baseTakes);
        EXPECT_EQ(fallback->RequestAction(c.kind), c.defaultTakes);
        EXPECT_EQ(fallback->GetState().IsStatePending(), c.defaultTakes);
        if (c.defaultTakes) {
            EXPECT_EQ(fallback->GetState().GetPendingState(), btPlayer::kStateParry);
        }
    }
}

TEST_F(btPlayerTest, ChargeReleaseByHoldTime) {
    const struct {
        int32 heldFrames;
        int32 release;
    } cases[] = {{50, btPlayer::kAction_FullChargeRelease}, {30, btPlayer::kAction_ChargeRelease}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        Computer(0, 2);
        RecordingFighter* fighter = Add(0);
        BattleAICommandInput& pad = fighter->GetAIInput();
        pad.Press(BattleAICommandInput::kButton_Attack);
        fighter->StepInput(btPlayer::kAllow_Attack);
        for (int32 i = 0; i < c.heldFrames; ++i) {
            pad.Update(PlayerTestScreen::kStep);
            fighter->StepInput(btPlayer::kAllow_Attack);
        }
        pad.Release(BattleAICommandInput::kButton_Attack);
        fighter->StepInput(btPlayer::kAllow_Attack);
        // The tap attacks on the press; the release starts the charged move.
        EXPECT_EQ(fighter->actions, (std::vector<int32>{btPlayer::kAction_Attack, c.release}));
        EXPECT_EQ(fighter->GetInputStats().chargeReleases, 1);
        EXPECT_EQ(fighter->GetInputStats().attacks, 1);
    }
}

TEST_F(btPlayerTest, ActionInTheBlinkWindowBecomesARecoveryBurst) {
    Computer(0, 2);
    RecordingFighter* fighter = Add(0);
    fighter->SetRecoveryWindow(0.5f);
    fighter->GetAIInput().Press(BattleAICommandInput::kButton_Attack);
    fighter->StepInput(btPlayer::kAllow_Attack);
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateRecoverBurst);
    EXPECT_EQ(fighter->GetStateAfterRecover(), RecordingFighter::kMoveState);
    EXPECT_EQ(fighter->GetInputStats().recoveryBursts, 1);

    // Outside the window the move itself is requested.
    RecordingFighter* other = Add(1);
    Computer(1, 2);
    RecordingFighter* computer = Add(1);
    (void)other;
    computer->GetAIInput().Press(BattleAICommandInput::kButton_Attack);
    computer->StepInput(btPlayer::kAllow_Attack);
    EXPECT_EQ(computer->GetState().GetPendingState(), RecordingFighter::kMoveState);
}

TEST_F(btPlayerTest, JumpPressedDuringAHitStopIsKeptUntilItEnds) {
    RecordingFighter* fighter = Add(0);
    fighter->SetHasControl(true);
    m_screen.Input().Key(SDL_SCANCODE_K, true);
    m_screen.Input().Frame();
    fighter->StepInput(btPlayer::kAllow_Jump, 0.1f);
    m_screen.Input().Key(SDL_SCANCODE_K, false);
    // Eight frames of hit stop with the button let go: the press stays buffered.
    for (int32 i = 0; i < 8; ++i) {
        m_screen.Input().Frame();
        fighter->StepInput(btPlayer::kAllow_Jump, 0.1f);
        EXPECT_FALSE(fighter->GetState().IsStatePending()) << i;
    }
    m_screen.Input().Frame();
    fighter->StepInput(btPlayer::kAllow_Jump);
    EXPECT_EQ(fighter->GetState().GetPendingState(), Player::kPlayerState_Jump);
    EXPECT_EQ(fighter->actions, (std::vector<int32>{btPlayer::kAction_Jump}));
    EXPECT_EQ(fighter->GetInputStats().jumps, 1);
}

}  // namespace

}  // namespace btPlayerTests
