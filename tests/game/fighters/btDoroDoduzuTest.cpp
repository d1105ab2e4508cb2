// The king fighter on a plain floor: his move requests and their limits, the momentum kept or
// dropped on entering a state, the bash's speed curve and what walls do to it, the spin's
// relaunch off a strike, the jolt's limits, the bomb rat's throw, palette and redirect, the
// battle AI's block reasons, the wall gem his bash knocks loose, the blocks it passes through,
// the wall it finds ahead, the dust his roll kicks up, the roll's way out of a burst, and the
// bash out of his spin turning to the stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BlockTestKit.h"
#include "FrameRun.h"
#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIOpportunity.h"
#include "enemies/EnemyTotem.h"
#include "enemies/EnemyTotemPiece.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDoroDoduzu.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/DoroDoduzuCrown.h"
#include "math/tbShape.h"
#include "objects/BlockObject.h"
#include "objects/FloatingCrown.h"
#include "objects/LavaGooPool.h"
#include "objects/VariableBlockObject.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbGameCamera.h"
#include "pickups/WallGem.h"
#include "player/RailListener.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/SessionManager.h"
#include "tbRootChildren.h"
#include "tbActorWatch.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleHazards.h"
#include "tbSamplePickups.h"
#include "tbToolFiles.h"
#include "tbSampleZovaFighter.h"
#include "tbSampleZovaHero.h"
#include "tbSampleZovaRelics.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btDoroDoduzuTests {

namespace {

using King = btDoroDoduzu;

class btDoroDoduzuTest : public ::testing::Test {
protected:
    btDoroDoduzuTest() {
        BattleSettings::Reset();
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleZovaFighter::Write, ".", &error)) << error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleZovaRelics::Write, ".", &error)) << error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleZovaHero::Write, ".", &error)) << error;
        m_screen.AddFloor();
    }
    ~btDoroDoduzuTest() override { BattleSettings::Reset(); }

    King* AddKing(const tbVector3& at = tbVector3(0, 1, 0), f32 facing = 1.0f, int32 palette = 0) {
        auto* king = new King(&m_screen.Env(),
                              GymFighterDef(at, facing, tbSampleZovaFighter::kBundle, 0, FighterAttributes(), palette));
        m_screen.Env().AddActor(king);
        return king;
    }
    King* StandingKing(const tbVector3& at = tbVector3(0, 1, 0), f32 facing = 1.0f) {
        King* king = AddKing(at, facing);
        for (int32 i = 0; i < 60 && !king->IsOnGround(); ++i) m_screen.Frame();
        Enter(king, btPlayer::kStateIdle);
        return king;
    }
    void Enter(King* king, int32 state) {
        king->GetState().SetState(state, true);
        m_screen.Frame();
    }
    /// A static box; `categories` as the level gives its walls.
    void AddWall(const tbVector3& center, const tbVector3& half, uint32 categories = 0x1) {
        auto* wall = new tbActor(&m_screen.Env(), nullptr);
        wall->SetCullMode(0);
        wall->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(m_screen.Env().GetPhysicsWorld(), wall,
                                          tbBoxBodyDef(center, half).Filter(categories, 0xffff).Static()),
            true);
        m_screen.Env().AddActor(wall);
    }
    /// A static box owned by an actor of type key `typeKey`; its body.
    tbPhysicsComponentBox2D* AddTypedWall(const tbVector3& center, const tbVector3& half, int32 typeKey,
                                          uint32 categories = 0x1) {
        auto* wall = new tbActor(&m_screen.Env(), nullptr);
        wall->SetCullMode(0);
        wall->SetTypeKey(typeKey);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            m_screen.Env().GetPhysicsWorld(), wall, tbBoxBodyDef(center, half).Filter(categories, 0xffff).Static());
        wall->AttachPhysicsComponent(body, true);
        m_screen.Env().AddActor(wall);
        return body;
    }
    /// Frames until `done` holds, at most `frames` of them.
    template <typename Fn>
    bool RunUntil(int32 frames, Fn done) {
        return FrameRun::LookThenStep(
            frames, [&] { m_screen.Frame(); }, done);
    }
    static int32 State(const King* king) { return king->GetState().GetState(); }
    /// How far a bash on open floor carries a king (from x = -30), and his body's half width.
    bool OpenFloorBashReach(f32* reach, f32* half) {
        King* open = StandingKing(tbVector3(-30, 1, 0));
        open->RequestAction(btPlayer::kAction_Attack);
        if (!RunUntil(90, [&] { return State(open) == King::kState_ShoulderBashStop; })) return false;
        *reach = open->GetPosition().x + 30.0f;
        *half = open->GetBody()->GetHalfExtents().x;
        return true;
    }

    PlayerTestScreen m_screen;
};

TEST_F(btDoroDoduzuTest, MoveRequestsByKindStateAirBashesAndRat) {
    King* king = StandingKing();
    const struct {
        int32 kind;
        int32 state;
        bool airborne;
        int32 airBashes;
        int32 pending;  // -1: nothing requested
    } cases[] = {
        {btPlayer::kAction_Attack, btPlayer::kStateIdle, false, 0, King::kState_ShoulderBashStart},
        {btPlayer::kAction_Attack, btPlayer::kStateIdle, false, 1, King::kState_ShoulderBashStart},
        {btPlayer::kAction_Attack, btPlayer::kStateAir, true, 0, King::kState_ShoulderBashStart},
        {btPlayer::kAction_Attack, btPlayer::kStateAir, true, 1, -1},
        {btPlayer::kAction_Attack, King::kState_ShoulderBash, false, 1, King::kState_RollIntro},
        {btPlayer::kAction_Special, btPlayer::kStateIdle, false, 0, King::kState_RatThrow},
    };
    King* flier = AddKing(tbVector3(-20, 30, 0));
    m_screen.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " state " << c.state << " air bashes " << c.airBashes);
        King* k = c.airborne ? flier : king;
        k->GetState().SetState(c.state, true);
        m_screen.Frame();
        ASSERT_EQ(k->IsOnGround(), !c.airborne);
        k->SetAirBashCount(c.airBashes);
        k->RequestAction(c.kind);
        if (c.pending < 0) {
            EXPECT_FALSE(k->GetState().IsStatePending() &&
                         k->GetState().GetPendingState() == King::kState_ShoulderBashStart);
        } else {
            EXPECT_EQ(k->GetState().GetPendingState(), c.pending);
        }
    }
}

TEST_F(btDoroDoduzuTest, EnteringAStateKeepsOrDropsTheMomentum) {
    const struct {
        int32 state;
        f32 facing;
        f32 momentum;
        f32 kept;
    } cases[] = {
        {btPlayer::kStateAir, 1.0f, 30.0f, 25.0f},
        {btPlayer::kStateAir, -1.0f, 30.0f, -25.0f},  // cut to the bash speed in the facing direction
        {btPlayer::kStateAir, 1.0f, 20.0f, 20.0f},
        {btPlayer::kStateIdle, 1.0f, 30.0f, 0.0f},
        {btPlayer::kStateHurt, 1.0f, 20.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " momentum " << c.momentum << " facing " << c.facing);
        King* king = AddKing(tbVector3(0, 30, 0), c.facing);
        m_screen.Frame();
        king->SetMomentum(c.momentum);
        king->GetState().SetState(c.state, true);
        m_screen.Frame();
        EXPECT_FLOAT_EQ(king->GetMomentum(), c.kept);
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, TheRollOutOfTheBashRunsTheWayHeFacesThroughABurstToo) {
    // Inside the recovery window the press bursts first and the burst stops the bash: the roll
    // after it must still run the way he faces, as one pressed outside the window runs the bash's.
    constexpr f32 kWindow = 0.5f;
    constexpr int32 kBashFrames = 8;  // past the bash's first frames, when the press is taken
    constexpr int32 kRunFrames = 3;
    const struct {
        f32 facing;
        f32 window;
    } cases[] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, kWindow}, {-1.0f, kWindow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " window " << c.window);
        King* king = AddKing(tbVector3(0, 30, 0), c.facing);
        m_screen.Frame();
        Enter(king, King::kState_ShoulderBash);
        for (int32 i = 0; i < kBashFrames; ++i) m_screen.Frame();
        ASSERT_EQ(State(king), King::kState_ShoulderBash);
        king->SetRecoveryWindow(c.window);
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        bool burst = false;
        ASSERT_TRUE(RunUntil(60, [&] {
            burst = burst || State(king) == btPlayer::kStateRecoverBurst;
            return State(king) == King::kState_RollIntro;
        }));
        king->SetScriptedInput(Player::kScripted_AttackPressed, false);
        EXPECT_EQ(burst, c.window > 0.0f) << "only a press inside the window bursts";
        EXPECT_EQ(king->IsFacingLeft(), c.facing < 0.0f);
        EXPECT_FLOAT_EQ(king->GetMomentum(), c.facing * King::kBashSpeed);
        const f32 from = king->GetPosition().x;
        for (int32 i = 0; i < kRunFrames; ++i) m_screen.Frame();
        EXPECT_GT(c.facing * (king->GetPosition().x - from), 0.0f) << "and runs that way";
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, RecoilingFromAnOwlTotemTheBlockThatTurnedHimIsNoHit) {
    King* king = StandingKing();
    tbSpawnPoint* point = m_screen.MakePoint({{"NAME", "totem"}});
    auto* stack = new EnemyTotem(&m_screen.Env(), point, tbVector3(20.0f, 0.0f, 0.0f));
    m_screen.Env().AddActor(stack);
    m_screen.Frame();
    EnemyTotemPiece* piece = stack->GetPiece(stack->GetFacePiece());
    ASSERT_NE(piece, nullptr);
    AttackDef def;
    def.m_type = 1;
    def.m_damage = 1.0f;
    AttackData fromPiece(def);
    fromPiece.SetAttacker(piece);
    const struct {
        int32 state;
        bool blocked;
        bool hit;
    } rows[] = {{King::kState_ShoulderBashRecoil, true, false},
                {King::kState_ShoulderBashRecoil, false, true},
                {btPlayer::kStateIdle, true, true}};
    for (const auto& r : rows) {
        Enter(king, r.state);
        ASSERT_EQ(State(king), r.state);
        if (r.blocked) stack->RecordBlockedPlayer(king);
        EXPECT_EQ(king->ComputeHitFlags(fromPiece) != 0, r.hit) << r.state << " " << r.blocked;
        // The block's record runs out.
        for (int32 i = 0; i < 20; ++i) m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, RatPaletteTable) {
    const struct {
        int32 king, rat;
    } cases[] = {{1110, 1127}, {798, 1006}, {868, 1010},  {873, 1018},
                 {1299, 1005}, {0, 1001},   {1001, 1001}, {802, 1001}};
    for (const auto& c : cases) EXPECT_EQ(King::RatPalette(c.king), c.rat) << c.king;
}

TEST_F(btDoroDoduzuTest, HisOwnTestPassesValuesUpToThreeTenthsEitherWay) {
    King* king = StandingKing();
    const Player& asHero = *king;
    const struct {
        f32 value;
        bool passes;
    } cases[] = {{0.0f, true}, {0.3f, true}, {-0.3f, true}, {0.31f, false}, {-0.31f, false}, {2.0f, false}};
    for (const auto& c : cases) EXPECT_EQ(asHero.HeroQuery85(c.value, 0.0f, 0.0f), c.passes) << c.value;
}

TEST(btDoroDoduzuOneWayTest, ContactAcceptanceByFlagsAndNormal) {
    const tbVector3 fromBelow(0, 1, 0), fromAbove(0, -1, 0), fromLeft(1, 0, 0), fromRight(-1, 0, 0),
        slanted(0.5f, 0.8f, 0);
    const struct {
        uint32 flags;
        tbVector3 n;
        bool accepted;
    } cases[] = {
        {0x800, fromBelow, true},  {0x800, fromAbove, false},  {0x800, slanted, false},   {0x800, fromLeft, false},
        {0x1000, fromAbove, true}, {0x1000, fromBelow, false}, {0x1800, fromAbove, true}, {0x1800, fromBelow, true},
        {0x4000, fromLeft, true},  {0x4000, fromRight, false}, {0x2000, fromRight, true}, {0x2000, fromLeft, false},
        {0x6000, fromLeft, true},  {0x6000, fromRight, true},  {0x4800, fromLeft, false}, {0, fromAbove, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(King::AcceptsOneWayContact(c.flags, c.n), c.accepted)
            << std::hex << c.flags << " normal " << c.n.x << "," << c.n.y;
    }
}

TEST_F(btDoroDoduzuTest, BashHoldsItsSpeedThenEasesToCruiseThenStops) {
    King* king = StandingKing();
    ASSERT_TRUE(king->RequestAction(btPlayer::kAction_Attack));
    ASSERT_TRUE(RunUntil(30, [&] { return State(king) == King::kState_ShoulderBash; }));
    f32 last = king->GetMomentum(), lastTime = 0.0f;
    EXPECT_FLOAT_EQ(last, King::kBashSpeed);
    bool eased = false;
    while (State(king) == King::kState_ShoulderBash && king->GetState().GetTimeInState() < 1.0f) {
        const f32 t = king->GetState().GetTimeInState();
        if (t <= King::kBashHoldTime) {
            EXPECT_FLOAT_EQ(king->GetMomentum(), King::kBashSpeed) << t;
        }
        EXPECT_LE(king->GetMomentum(), last + 1e-4f) << "never speeds up, at " << t;
        EXPECT_GE(king->GetMomentum(), King::kBashCruise - 1e-4f) << t;
        if (king->GetMomentum() < King::kBashSpeed) eased = true;
        last = king->GetMomentum();
        lastTime = t;
        m_screen.Frame();
    }
    EXPECT_TRUE(eased);
    // Held for 0.21667 s, eased over 0.1 s: the stop comes with the ease's last frame.
    EXPECT_NEAR(lastTime, King::kBashHoldTime + King::kBashEaseTime, 1.5f / 60.0f);
    EXPECT_LT(last, King::kBashSpeed * 0.7f) << "well into the ease when it ends";
    EXPECT_EQ(State(king), King::kState_ShoulderBashStop);
    EXPECT_GT(king->GetPosition().x, 5.0f) << "the bash carried him forward";
}

TEST_F(btDoroDoduzuTest, WallsTurnTheBashIntoASpinOrARecoil) {
    // A solid wall bounces the king up into a spin; a pass-through wall only throws him back.
    const struct {
        uint32 categories;
        int32 impact;
    } cases[] = {{0x1, King::kState_ShoulderBashBounce}, {0x1 | 0x10000, King::kState_ShoulderBashRecoil}};
    f32 x = -30.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categories);
        AddWall(tbVector3(x + 4.0f, 2.0f, 0.0f), tbVector3(0.5f, 2.5f, 1.0f), c.categories);
        King* king = StandingKing(tbVector3(x, 1, 0));
        king->RequestAction(btPlayer::kAction_Attack);
        ASSERT_TRUE(RunUntil(60, [&] { return State(king) == c.impact; }));
        if (c.impact == King::kState_ShoulderBashBounce) {
            ASSERT_TRUE(RunUntil(20, [&] { return State(king) == King::kState_SpinAttack; }));
            EXPECT_EQ(king->GetSpinKind(), King::kSpin_FromBash);
            EXPECT_FLOAT_EQ(king->GetSpinLaunch(), 29.5f);
            m_screen.Frame();
            EXPECT_GT(king->GetBodyVelocity().y, 29.5f) << "the spin jump rises";
        } else {
            ASSERT_TRUE(RunUntil(5, [&] { return king->GetHorizontalSpeed() < 0.0f; }));
            EXPECT_FLOAT_EQ(king->GetHorizontalSpeed(), -King::kRecoilBack);
            EXPECT_NEAR(king->GetBodyVelocity().y, King::kRecoilRise, 2.0f);
        }
        x += 30.0f;
    }
}

TEST_F(btDoroDoduzuTest, ABashEndingJustShortOfAWallCarriesOnIntoIt) {
    // Where a bash on open floor stops...
    f32 reach = 0.0f, half = 0.0f;
    ASSERT_TRUE(OpenFloorBashReach(&reach, &half));
    // ...a wall a little beyond it is found, and the bash goes on into it.
    AddWall(tbVector3(10.0f + reach + half + 0.5f + 0.6f, 1.0f, 0.0f), tbVector3(0.5f, 2.5f, 1.0f));
    King* king = StandingKing(tbVector3(10, 1, 0));
    king->RequestAction(btPlayer::kAction_Attack);
    int32 ended = -1;
    RunUntil(90, [&] {
        const int32 s = State(king);
        if (s == King::kState_ShoulderBashStop || s == King::kState_ShoulderBashBounce) ended = s;
        return ended >= 0;
    });
    EXPECT_EQ(ended, King::kState_ShoulderBashBounce);
}

TEST_F(btDoroDoduzuTest, SpinStrikeRelaunchesHigherOnlyWhileFresh) {
    const struct {
        bool lowGravity;
        f32 high;
    } gravities[] = {{false, 29.5f}, {true, 16.225f}};
    for (const auto& g : gravities) {
        SCOPED_TRACE(g.lowGravity);
        King* king = AddKing(tbVector3(0, 30, 0));
        m_screen.Frame();
        if (g.lowGravity) king->EnterLowGravity();
        king->SetAirBashCount(1);
        Enter(king, King::kState_SpinAttack);
        ASSERT_EQ(State(king), King::kState_SpinAttack);
        // A weak bounce right after the launch keeps the launch speed.
        const f32 launch = king->GetSpinLaunch();
        ASSERT_GT(king->GetSpinFreshFrames(), 0);
        king->OnAttackLanded(nullptr, 0x10);
        EXPECT_FLOAT_EQ(king->GetSpinLaunch(), launch);
        EXPECT_EQ(king->GetAirBashCount(), 0) << "a bounce allows another bash";
        // Once the fresh frames have run out a weak bounce sets its own, lower speed.
        m_screen.Frame();
        m_screen.Frame();
        m_screen.Frame();
        ASSERT_EQ(king->GetSpinFreshFrames(), 0);
        king->OnAttackLanded(nullptr, 0x10);
        EXPECT_LT(king->GetSpinLaunch(), launch);
        m_screen.Frame();
        m_screen.Frame();
        m_screen.Frame();
        king->OnAttackLanded(nullptr, 0x40);
        EXPECT_FLOAT_EQ(king->GetSpinLaunch(), g.high);
        EXPECT_EQ(king->GetSpinKind(), King::kSpin_FromStrike);
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, TheSpinsLaunchCarriesHimUpToTheCeilingAndNoFurther) {
    // The launch is the character body's own velocity: its step sweeps him up and stops him at
    // a ceiling, and what reads his speed sees him rising.
    King* king = AddKing(tbVector3(0, 30, 0));
    m_screen.Frame();
    const f32 start = king->GetPosition().y;
    const f32 ceiling = start + 3.0f;
    AddWall(tbVector3(0.0f, ceiling + 0.5f, 0.0f), tbVector3(3.0f, 0.5f, 1.0f));
    king->SetAirBashCount(1);
    Enter(king, King::kState_SpinAttack);
    ASSERT_EQ(State(king), King::kState_SpinAttack);
    EXPECT_GT(king->GetBodyVelocity().y, 20.0f) << "his own velocity carries the launch";
    f32 top = king->GetPosition().y;
    for (int32 i = 0; i < 20; ++i) {
        m_screen.Frame();
        top = std::max(top, king->GetPosition().y);
    }
    EXPECT_GT(top, start + 1.5f) << "the launch lifted him";
    EXPECT_LT(top, ceiling) << "and the ceiling stopped him";
}

TEST_F(btDoroDoduzuTest, ABashPressedOutOfHisSpinTurnsHimToTheStickOnAPadAsOnAController) {
    // The stick held back on the press's own frame: the spin's end turns him only to the way the
    // stick held before, so the wind-up must read it, from a computer's pad as from a controller.
    constexpr int32 kSpinFrames = 4;
    for (const bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer" : "controller");
        BattleSettings::SetSlotComputerLevel(0, computer ? 9 : 0);
        King* king = AddKing(tbVector3(0, 30, 0), 1.0f);
        m_screen.Frame();
        ASSERT_EQ(king->GetBrain() != nullptr, computer);
        // The test holds the pad, not the brain.
        if (computer) king->GetBrain()->SetPadScripted(true);
        Enter(king, King::kState_SpinAttack);
        for (int32 i = 0; i < kSpinFrames; ++i) m_screen.Frame();
        ASSERT_EQ(State(king), King::kState_SpinAttack);
        ASSERT_FALSE(king->IsFacingLeft());
        king->SetAirBashCount(0);
        if (computer)
            king->GetAIInput().Press(BattleAICommandInput::kButton_Left);
        else
            king->SetScriptedInput(Player::kScripted_LeftHeld, true);
        ASSERT_TRUE(king->RequestAction(btPlayer::kAction_Attack));
        ASSERT_TRUE(RunUntil(2, [&] { return State(king) == King::kState_ShoulderBashStart; }));
        EXPECT_TRUE(king->IsFacingLeft()) << "the bash sets off the way the stick holds";
        king->SetScriptedInput(Player::kScripted_LeftHeld, false);
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, JoltSpinsTheKingUnlessHeIsKnockedOut) {
    King* king = StandingKing();
    king->SetAirBashCount(1);
    king->Jolt(20.0f, 0.2f);
    EXPECT_EQ(king->GetState().GetPendingState(), King::kState_SpinAttack);
    EXPECT_EQ(king->GetSpinKind(), King::kSpin_FromJolt);
    EXPECT_EQ(king->GetAirBashCount(), 0);

    King* out = StandingKing(tbVector3(10, 1, 0));
    Enter(out, btPlayer::kStateKOGround);
    const tbVector3 velocity = out->GetBodyVelocity();
    out->Jolt(20.0f, 0.2f);
    EXPECT_FALSE(out->GetState().IsStatePending());
    EXPECT_FLOAT_EQ(out->GetBodyVelocity().y, velocity.y) << "not even the base jolt";

    // An impulse without an upward part is the base's alone.
    King* pushed = StandingKing(tbVector3(-10, 1, 0));
    pushed->ApplyImpulse(5.0f, 0.0f, 0.0f);
    EXPECT_NE(pushed->GetState().GetPendingState(), King::kState_SpinAttack);
    pushed->ApplyImpulse(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pushed->GetState().GetPendingState(), King::kState_SpinAttack);
}

TEST_F(btDoroDoduzuTest, ThrownRatTakesThePaletteAndASecondPressRedirects) {
    King* king = AddKing(tbVector3(0, 1, 0), 1.0f, 1110);
    for (int32 i = 0; i < 60 && !king->IsOnGround(); ++i) m_screen.Frame();
    Enter(king, btPlayer::kStateIdle);
    EXPECT_EQ(king->GetMoveBlockReason(4), 5) << "no rat to redirect";
    EXPECT_NE(king->GetMoveBlockReason(3), 5);
    ASSERT_TRUE(king->RequestAction(btPlayer::kAction_Special));
    ASSERT_TRUE(RunUntil(40, [&] { return king->GetBombRat() != nullptr; }));
    DoroDoduzuBombRat* rat = king->GetBombRat();
    rat->SetCullMode(0);
    EXPECT_GT(rat->GetPosition().x, king->GetPosition().x - 2.0f);
    EXPECT_GT(rat->GetLaunchVelocity().x, 0.0f);
    ASSERT_TRUE(RunUntil(60, [&] { return State(king) == btPlayer::kStateIdle; }));
    EXPECT_EQ(king->GetMoveBlockReason(3), 5) << "one rat at a time";
    EXPECT_NE(king->GetMoveBlockReason(4), 5);
    ASSERT_TRUE(RunUntil(180, [&] { return rat->IsWalking(); }));
    ASSERT_TRUE(king->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(king->GetState().GetPendingState(), btPlayer::kStateStagger);
    m_screen.Frame();
    EXPECT_EQ(rat->GetState(), DoroDoduzuBombRat::kState_TurnHop) << "the redirect turns it about";
    // A rat already bursting answers no second press.
    Enter(king, btPlayer::kStateIdle);
    rat->Detonate();
    m_screen.Frame();
    ASSERT_FALSE(rat->IsActive());
    EXPECT_FALSE(king->RequestAction(btPlayer::kAction_Special));
    EXPECT_FALSE(king->GetState().IsStatePending());
}

TEST_F(btDoroDoduzuTest, AThrowWithoutItsThrowPointThrowsNoRat) {
    std::string error;
    // The default fighter's body has no throw at all.
    ASSERT_TRUE(tbToolFiles::Write(tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(), &error))
        << error;
    auto* king =
        new King(&m_screen.Env(), GymFighterDef(tbVector3(0, 1, 0), 1.0f, tbSampleBattleGym::kFighterBundle, 0));
    m_screen.Env().AddActor(king);
    for (int32 i = 0; i < 60 && !king->IsOnGround(); ++i) m_screen.Frame();
    Enter(king, btPlayer::kStateIdle);
    ASSERT_TRUE(king->RequestAction(btPlayer::kAction_Special));
    m_screen.Frame();
    EXPECT_EQ(State(king), King::kState_RatThrow);
    for (int32 i = 0; i < 40; ++i) m_screen.Frame();
    EXPECT_EQ(king->GetBombRat(), nullptr);
}

TEST_F(btDoroDoduzuTest, BlockReasonsAndAIAnswers) {
    King* king = StandingKing();
    const struct {
        int32 row;
        int32 state;
        int32 reason;  // -1: the base rule decides
    } cases[] = {
        {0, btPlayer::kStateIdle, -1},
        {0, King::kState_ShoulderBash, 5},
        {1, btPlayer::kStateIdle, 5},
        {2, btPlayer::kStateIdle, 5},
        {2, King::kState_ShoulderBash, -1},
        {5, btPlayer::kStateIdle, 5},
        // The rat waits out the bash: a special pressed in it would cut it short.
        {3, btPlayer::kStateIdle, -1},
        {3, King::kState_ShoulderBash, 5},
        {3, King::kState_ShoulderBashRecoil, 5},
        {1, King::kState_SpinAttack, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " state " << c.state);
        king->GetState().SetState(c.state, true);
        m_screen.Frame();
        const int32 reason = king->GetMoveBlockReason(c.row);
        if (c.reason < 0) {
            EXPECT_EQ(reason, king->btPlayer::GetMoveBlockReason(c.row));
        } else {
            EXPECT_EQ(reason, c.reason);
        }
    }
    // Every row but the redirect lines the king up level with the target, within 4 of it.
    for (int32 row = 0; row < btDoroDoduzu::kAttackRowCount; ++row) {
        int32 kind = -1;
        tbVector3 vector(7.0f, 7.0f, 7.0f);
        f32 value = -1.0f;
        king->AIQuery136(row, &kind, &vector, &value);
        if (row == 4) {
            EXPECT_EQ(kind, -1) << "the redirect row leaves them";
            EXPECT_FLOAT_EQ(vector.x, 7.0f);
            EXPECT_FLOAT_EQ(value, -1.0f);
            continue;
        }
        EXPECT_EQ(kind, btPlayer::kAIAim_Along) << row;
        EXPECT_FLOAT_EQ(vector.x, 1.0f) << row;
        EXPECT_FLOAT_EQ(vector.y, 0.0f) << row;
        EXPECT_FLOAT_EQ(value, 4.0f) << row;
    }
    BattleAIOpportunity o;
    EXPECT_TRUE(king->AIQuery140(o));
    o.flags = 3;
    EXPECT_FALSE(king->AIQuery140(o));
    EXPECT_TRUE(king->FighterQuery118()) << "asks after an array the king never fills";
}

TEST_F(btDoroDoduzuTest, DashReachAndScoreForTheAttackChooser) {
    King* king = StandingKing();
    m_screen.Frame();
    EXPECT_EQ(king->GetWallStopLeft(), tbVector3()) << "a king without a brain knows no wall stops";
    EXPECT_EQ(king->GetWallStopRight(), tbVector3());
    uint32 colour = 0;
    king->GetDebugColor(&colour);
    EXPECT_EQ(colour, 0xff00b8fcu);
    // The bash's dash runs up and ahead: a target on its line is reachable until a wall is between.
    King* ahead = AddKing(tbVector3(5.0f, 5.0f, 0.0f));
    King* behind = AddKing(tbVector3(-5.0f, 5.0f, 0.0f));
    BattleAIOpportunity o;
    o.row = 0;
    o.target = ahead;
    EXPECT_TRUE(king->AIQuery132(o));
    o.target = behind;
    EXPECT_FALSE(king->AIQuery132(o)) << "the dash faces one way";
    o.row = 4;
    EXPECT_TRUE(king->AIQuery132(o)) << "the redirect always reaches";
    EXPECT_FLOAT_EQ(king->AIQuery133(o), 0.0f) << "no rat, no redirect score";
    o.row = 0;
    o.target = ahead;
    // Out of the dash box, the score falls off with the gap: the farther, the less.
    const f32 outside = king->AIQuery133(o);
    EXPECT_GT(outside, 0.0f);
    EXPECT_LT(outside, 1.0f);
    o.target = AddKing(tbVector3(7.0f, 5.0f, 0.0f));
    EXPECT_LT(king->AIQuery133(o), outside);
    o.target = ahead;
    King* close = AddKing(tbVector3(1.6f, 1.0f, 0.0f));
    o.target = close;
    EXPECT_FLOAT_EQ(king->AIQuery133(o), 1.0f) << "inside the dash box";
    AddWall(tbVector3(3.2f, 1.0f, 0.0f), tbVector3(0.4f, 3.5f, 1.0f));
    m_screen.Frame();
    o.target = ahead;
    EXPECT_FALSE(king->AIQuery132(o)) << "behind a wall";
}

TEST_F(btDoroDoduzuTest, AHurtOpponentWithinABashGetsOnlyTheBash) {
    King* king = StandingKing();
    King* foe = StandingKing(tbVector3(1.6f, 1.0f, 0.0f), -1.0f);
    BattleAIOpportunity o;
    o.target = foe;
    const auto offered = [&](int32 row) {
        o.row = row;
        return king->AIQuery138(o);
    };
    for (int32 row = 0; row < King::kAttackRowCount; ++row) EXPECT_TRUE(offered(row)) << "free opponent, row " << row;
    // The throw, its redirect and the roll hold him past the stun: a hurt opponent beside him
    // gets the bash (and the spin it bounces into) only.
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_type = 5;
    AttackData hit(def);
    hit.SetPlayerIndex(1);
    ASSERT_NE(foe->GetCombat().ReceiveHit(hit, 0), 0u);
    m_screen.Frame();
    ASSERT_EQ(State(foe), btPlayer::kStateHurt);
    ASSERT_GT(foe->GetHitStunTime(), 0.0f);
    const bool hurtNear[King::kAttackRowCount] = {true, true, false, false, false, false};
    for (int32 row = 0; row < King::kAttackRowCount; ++row) EXPECT_EQ(offered(row), hurtNear[row]) << "row " << row;
    ASSERT_TRUE(RunUntil(120, [&] { return foe->CanAct(); }));
    for (int32 row = 0; row < King::kAttackRowCount; ++row) EXPECT_TRUE(offered(row)) << "stun over, row " << row;
}

TEST_F(btDoroDoduzuTest, ALevelNineKingThrowsNoRatAtAFoeComingBackOntoTheRespawnPoint) {
    King* foe = StandingKing(tbVector3(8.0f, 1.0f, 0.0f), -1.0f);
    BattleAIOpportunity o;
    o.row = 3;
    o.target = foe;
    for (const int32 level : {5, 9}) {
        SCOPED_TRACE(level);
        BattleSettings::SetSlotComputerLevel(0, level);
        King* king = StandingKing(tbVector3(0.0f + f32(level), 1.0f, 0.0f));
        ASSERT_NE(king->GetBrain(), nullptr);
        o.target = foe;
        Enter(foe, btPlayer::kStateIdle);
        EXPECT_TRUE(king->AIQuery138(o)) << "a free foe far off takes the rat";
        Enter(foe, btPlayer::kStateRespawn);
        ASSERT_EQ(State(foe), btPlayer::kStateRespawn);
        EXPECT_EQ(king->AIQuery138(o), level < 9) << "coming back it cannot be struck";
        o.row = 0;
        EXPECT_TRUE(king->AIQuery138(o)) << "the rat alone waits";
        o.row = 3;
        king->Destroy();
    }
}

TEST_F(btDoroDoduzuTest, AComputerKingBashesOffAWallAndRollsWhenTheBashFallsShort) {
    BattleSettings::SetSlotComputerLevel(0, 9);
    King* king = StandingKing();
    ASSERT_NE(king->GetBrain(), nullptr);
    AddWall(tbVector3(3.2f, 1.0f, 0.0f), tbVector3(0.4f, 3.5f, 1.0f));
    m_screen.Frame();
    ASSERT_NE(king->GetWallStopRight(), tbVector3()) << "the bash up and to the right stops at the wall";
    EXPECT_EQ(king->GetWallStopLeft(), tbVector3()) << "nothing to the left";

    // A target by the wall stop: the spin from there reaches him, so the bash goes that way.
    King* target = AddKing(king->GetWallStopRight() + tbVector3(0.0f, 0.5f, 0.0f));
    BattleAIOpportunity o;
    o.valid = true;
    o.row = 0;
    o.target = target;
    BattleAIAttacks& chooser = king->GetAttacks();
    chooser.SetCurrentAttack(0, target);
    EXPECT_EQ(king->AIQuery135(o), 1);
    EXPECT_EQ(chooser.GetCurrentWord(), 1);
    EXPECT_FLOAT_EQ(chooser.GetDirectionValue(), 1.0f);
    o.row = 4;
    EXPECT_EQ(king->AIQuery135(o), 0) << "the redirect never goes by a wall";
    o.row = 0;
    o.target = AddKing(tbVector3(-30.0f, 1.0f, 0.0f));
    EXPECT_EQ(king->AIQuery135(o), 0) << "far from every wall stop, and no rat";
    o.valid = false;
    o.target = target;
    EXPECT_EQ(king->AIQuery135(o), 0) << "no opportunity";

    // The start test: close and level, the bash starts; too far mid-bash, the roll takes over.
    BattleAIBrain& brain = *king->GetBrain();
    o.valid = true;
    o.row = 0;
    o.target = AddKing(king->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f));
    brain.SetOpportunity(o);
    EXPECT_TRUE(king->AIQuery134(0.0f));
    EXPECT_EQ(brain.GetOpportunity().row, 0);
    o.target = AddKing(king->GetPosition() + tbVector3(-9.0f, 0.0f, 0.0f));
    brain.SetOpportunity(o);
    EXPECT_TRUE(king->AIQuery134(0.0f)) << "out of the standing king's roll too: the bash is all there is";
    Enter(king, King::kState_ShoulderBash);
    o.target = AddKing(king->GetPosition() + tbVector3(-6.5f, 0.0f, 0.0f));
    o.flags = BattleAIAttacks::kOpportunity_BothWays;
    brain.SetOpportunity(o);
    // The bash's own permissions are not what this checks: only the king's row rule decides.
    king->SetBlockChecks(false);
    const bool started = king->AIQuery134(0.0f);
    king->SetBlockChecks(true);
    EXPECT_FALSE(started) << "mid-bash the roll goes instead";
    EXPECT_EQ(brain.GetOpportunity().row, started ? 0 : 2);
}

TEST_F(btDoroDoduzuTest, MidBashOnlyAnotherBashGetsThrough) {
    King* king = StandingKing();
    AttackDef def;
    def.m_damage = 1.0f;
    const struct {
        int32 state;
        int32 type;
        bool hits;  // false: refused by the king himself
    } cases[] = {
        {King::kState_ShoulderBash, 34, true},
        {King::kState_ShoulderBash, 5, false},
        {King::kState_ShoulderBash, 35, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " type " << c.type);
        Enter(king, c.state);
        ASSERT_EQ(State(king), c.state);
        def.m_type = c.type;
        const AttackData hit(def);
        if (c.hits) {
            EXPECT_EQ(king->CanBeHit(hit), king->btPlayer::CanBeHit(hit));
        } else {
            EXPECT_FALSE(king->CanBeHit(hit));
        }
    }
    Enter(king, btPlayer::kStateIdle);
    def.m_type = 5;
    const AttackData plain(def);
    EXPECT_EQ(king->CanBeHit(plain), king->btPlayer::CanBeHit(plain)) << "out of the bash the base decides";
}

TEST_F(btDoroDoduzuTest, AHotBlockBashedStrikesOneUpdateLater) {
    BlockTestKit::WriteBundles();
    BlockObject::Def def;
    def.kind = BlockObject::kKind_Hot;
    auto* block = new BlockObject(&m_screen.Env(), nullptr, tbVector3(3.0f, 0.3f, 0.0f), def);
    block->SetTypeKey(BlockObject::kTypeKey_Hot);
    m_screen.Env().AddActor(block);
    King* king = StandingKing();
    const f32 health = king->GetCombat().GetHealth();
    king->RequestAction(btPlayer::kAction_Attack);
    ASSERT_TRUE(RunUntil(60, [&] {
        return king->GetState().GetState() != btPlayer::kStateIdle &&
               king->GetState().GetState() != King::kState_ShoulderBashStart &&
               king->GetState().GetState() != King::kState_ShoulderBash;
    }));
    for (int32 i = 0; i < 3; ++i) m_screen.Frame();
    EXPECT_LT(king->GetCombat().GetHealth(), health) << "the block's heat struck him";
}

TEST_F(btDoroDoduzuTest, ASideOfLavaKnocksHimOutAtAnyHealth) {
    std::string error;
    ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
    auto* pool = new LavaGooPool(&m_screen.Env(), m_screen.MakePoint({{"TYPE", "0"}}), tbVector3(10.0f, 0.0f, 0.0f));
    m_screen.Env().AddActor(pool);
    ASSERT_NE(pool->GetBody(), nullptr);
    const struct {
        tbVector3 normal;
        bool knockedOut;
    } cases[] = {{tbVector3(-1, 0, 0), true}, {tbVector3(1, 0, 0), false}, {tbVector3(0, 1, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << "," << c.normal.y);
        King* king = StandingKing();
        ASSERT_GT(king->GetCombat().GetHealth(), 1.0f);
        tbCollisionContact contact;
        contact.other = pool->GetBody();
        contact.normal = c.normal;
        king->CanCollide(contact);
        EXPECT_EQ(king->GetState().IsStatePending() && king->GetState().GetPendingState() == btPlayer::kStateKOAir,
                  c.knockedOut);
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, CryingAndThroneTaunts) {
    King* king = StandingKing();
    const f32 threshold = king->GetHoldThreshold();
    king->OnDownHeld(threshold * 0.5f, false);
    EXPECT_FALSE(king->IsTaunting()) << "a short hold is the base's";
    king->OnDownHeld(threshold + 0.1f, false);
    EXPECT_TRUE(king->IsTaunting());
    EXPECT_TRUE(king->GetAnim()->IsPlaying("cry"));
    EXPECT_TRUE(king->IsSweating());
    king->OnDownReleased();
    EXPECT_FALSE(king->IsSweating());
    EXPECT_FALSE(king->IsTaunting());

    // Up raises one throne, however long it is held; a fairy raises none.
    king->SetFairyForm(true);
    king->OnDownHeld(threshold + 0.1f, true);
    EXPECT_FALSE(king->IsTaunting());
    EXPECT_EQ(king->GetThrone(), nullptr);
    king->SetFairyForm(false);
    king->OnDownHeld(threshold + 0.1f, true);
    tbActor* throne = king->GetThrone();
    ASSERT_NE(throne, nullptr);
    EXPECT_TRUE(king->GetAnim()->IsPlaying("throneRise"));
    king->OnDownHeld(threshold + 0.5f, true);
    EXPECT_EQ(king->GetThrone(), throne);
    ASSERT_TRUE(RunUntil(60, [&] { return king->GetAnim()->IsPlaying("throneIdle"); })) << "he sits on it";

    // A king that leaves takes his throne with him, and leaves the shared switches as the hero
    // expects them.
    DoroDoduzu::SetAbilitySwitches(false, true, true);
    tbActorWatch watch(throne);
    tbActorWatch kingWatch(king);
    king->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    ASSERT_TRUE(kingWatch.IsDeleted());
    EXPECT_TRUE(DoroDoduzu::GetAbilitySwitch(0));
    EXPECT_FALSE(DoroDoduzu::GetAbilitySwitch(1));
    EXPECT_FALSE(DoroDoduzu::GetAbilitySwitch(2));
    DoroDoduzu::SetAbilitySwitches(false, false, false);
}

TEST_F(btDoroDoduzuTest, TheCrownFliesOffAtAKnockOutAndGoesWhenHeIsBack) {
    King* king = StandingKing();
    Enter(king, btPlayer::kStateKOGround);
    tbActor* crown = king->GetDroppedCrown();
    ASSERT_NE(crown, nullptr);
    tbActorWatch watch(crown);
    for (int32 i = 0; i < 10; ++i) m_screen.Frame();
    EXPECT_FALSE(watch.IsLeaving() || watch.IsDeleted()) << "it lies there while he is out";
    EXPECT_GT(crown->GetPosition().y, king->GetPosition().y - 1.0f) << "it flew up";
    Enter(king, btPlayer::kStateIdle);
    m_screen.Frame();
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    EXPECT_EQ(king->GetDroppedCrown(), nullptr);
}

TEST_F(btDoroDoduzuTest, OnlyTheCrownCostumeFloatsACrown) {
    struct Case {
        int32 character;
        int32 costume;
        bool crown;
    };
    // The slot's fighter is the king (3) unless it changed to the reaper (2) since choosing.
    const Case cases[] = {
        {3, BattleCostumeTable::kCostume_KingCrown, true},
        {3, BattleCostumeTable::kNoCostume, false},
        {2, BattleCostumeTable::kCostume_ReaperJ, false},
    };
    for (const Case& c : cases) {
        BattleSettings::Reset();
        BattleSettings::GetSlot(0)->character = c.character;
        ASSERT_TRUE(BattleSettings::SetSlotCostume(0, c.costume));
        King* king = AddKing();
        m_screen.Frame();
        FloatingCrown* crown = king->GetFloatingCrown();
        EXPECT_EQ(crown != nullptr, c.crown) << c.costume;
        EXPECT_EQ(king->FindComponent(FloatingCrown::GetStaticTypeId()), crown);
        if (crown) {
            EXPECT_TRUE(crown->IsShown());
            EXPECT_TRUE(crown->GetAnim()->IsVisible());
        }
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btDoroDoduzuTest, TheWornCrownLeavesFromWhereItFloatsAndComesBackWithHim) {
    BattleSettings::GetSlot(0)->character = 3;
    ASSERT_TRUE(BattleSettings::SetSlotCostume(0, BattleCostumeTable::kCostume_KingCrown));
    King* king = StandingKing();
    FloatingCrown* worn = king->GetFloatingCrown();
    ASSERT_NE(worn, nullptr);
    // Floated well clear of the crown point on his head, so the two starts cannot be mistaken.
    worn->SetExtraOffset(tbVector3(3.0f, 5.0f, 0.0f));
    m_screen.Frame();
    const tbVector3 floating = worn->GetAnim()->GetPosition();
    tbVector3 node = king->GetAnim()->GetNodePosition("crown");
    node.x = -node.x;
    const tbVector3 onHead = king->GetPosition() + node - tbVector3(0.0f, 1.0f, 0.0f);
    Enter(king, btPlayer::kStateKOGround);
    auto* crown = static_cast<DoroDoduzuCrown*>(king->GetDroppedCrown());
    ASSERT_NE(crown, nullptr);
    // One frame of flight: it moved less than a unit from where it floated.
    EXPECT_NEAR(crown->GetPosition().x, floating.x, 1.0f);
    EXPECT_NEAR(crown->GetPosition().y, floating.y, 1.0f);
    EXPECT_GT(crown->GetPosition().y, onHead.y + 3.0f);
    EXPECT_FALSE(worn->IsShown()) << "the crown flew off his head";
    Enter(king, btPlayer::kStateRespawn);
    EXPECT_TRUE(worn->IsShown());
}

TEST_F(btDoroDoduzuTest, BashKnocksAWallGemLooseButRunningIntoItDoesNot) {
    std::string error;
    ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
    const struct {
        bool bash;
        bool loosened;
    } cases[] = {{false, false}, {true, true}};
    f32 x = -30.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bash);
        auto* gem = new WallGem(&m_screen.Env(), m_screen.MakePoint({}), 1.0f, tbVector3(x + 4.0f, 1.2f, 0.0f));
        m_screen.Env().AddActor(gem);
        tbActorWatch watch(gem);
        // A player of the screen, as the gem asks the screen's players who touched it.
        King* king = AddKing(tbVector3(x, 1, 0));
        for (int32 i = 0; i < 60 && !king->IsOnGround(); ++i) m_screen.Frame();
        m_screen.Env().AddPlayer(king);
        if (c.bash) {
            king->RequestAction(btPlayer::kAction_Attack);
        } else {
            king->SetHorizontalSpeed(10.0f);
        }
        RunUntil(60, [&] { return watch.IsLeaving() || watch.IsDeleted(); });
        EXPECT_EQ(watch.IsLeaving() || watch.IsDeleted(), c.loosened);
        m_screen.Env().RemovePlayer(king);
        x += 30.0f;
    }
}

TEST_F(btDoroDoduzuTest, RailsAndLaddersTakeHisOwnValues) {
    King* king = AddKing();
    EXPECT_FLOAT_EQ(king->GetRailListener().m_slopeDrop, -0.1f);
    EXPECT_FLOAT_EQ(king->GetRailListener().m_speedScale, 1.0f);
    EXPECT_TRUE(king->GetRailListener().IsEnabled());
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(243, true);
    King* fast = AddKing(tbVector3(10, 1, 0));
    g_sessionManager.SetFlag(243, false);
    g_sessionManager.SetFlagsActive(false);
    EXPECT_FLOAT_EQ(fast->GetRailListener().m_speedScale, 2.0f) << "the fast-rails modifier";
}

TEST_F(btDoroDoduzuTest, TheBashGoesSidewaysThroughBreakableBlocksAndSand) {
    // Each obstacle stands in the bash's way, 4 ahead; he either stops at it or comes out beyond.
    tbSpawnPoint* sand = m_screen.MakePoint({{"TYPE", "SAND"}, {"RECT", "1"}});
    tbSpawnPoint* dirt = m_screen.MakePoint({{"RECT", "1"}});
    const struct {
        const char* what;
        int32 typeKey;
        tbSpawnPoint* block;  // a variable block of this point, else a plain box of the type key
        bool passes;
    } cases[] = {{"wall", 0, nullptr, false},
                 {"breakable 73", 73, nullptr, true},
                 {"breakable 74", 74, nullptr, true},
                 {"sand", 0, sand, true},
                 {"dirt", 0, dirt, false},
                 {"other 362", 362, nullptr, false}};
    f32 x = -60.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tbVector3 at(x + 4.0f, 1.0f, 0.0f), half(0.5f, 1.5f, 1.0f);
        if (c.block) {
            auto* block = new VariableBlockObject(&m_screen.Env(), c.block, at, half * 2.0f);
            block->SetCullMode(0);
            m_screen.Env().AddActor(block);
        } else {
            AddTypedWall(at, half, c.typeKey);
        }
        King* king = StandingKing(tbVector3(x, 1, 0));
        king->RequestAction(btPlayer::kAction_Attack);
        int32 ended = -1;
        RunUntil(90, [&] {
            const int32 s = State(king);
            if (s == King::kState_ShoulderBashStop || s == King::kState_ShoulderBashBounce ||
                s == King::kState_ShoulderBashRecoil)
                ended = s;
            return ended >= 0;
        });
        EXPECT_EQ(ended == King::kState_ShoulderBashStop, c.passes) << "ended in " << ended;
        EXPECT_EQ(king->GetPosition().x > at.x + half.x, c.passes) << king->GetPosition().x;
        x += 20.0f;
    }
}

TEST_F(btDoroDoduzuTest, KnockedOutMidTransformationHisCrownGoesSooner) {
    for (const bool transforming : {false, true}) {
        SCOPED_TRACE(transforming);
        King* king = StandingKing(tbVector3(transforming ? 10.0f : -10.0f, 1.0f, 0.0f));
        if (transforming) king->StartTransform();
        Enter(king, btPlayer::kStateKOGround);
        auto* crown = static_cast<DoroDoduzuCrown*>(king->GetDroppedCrown());
        ASSERT_NE(crown, nullptr);
        if (transforming) {
            EXPECT_NEAR(crown->GetVanishTimer(), 3.0f, 2.0f / 60.0f);
        } else {
            EXPECT_FLOAT_EQ(crown->GetVanishTimer(), 0.0f) << "no timer of his own: it flies its full time";
        }
    }
}

TEST_F(btDoroDoduzuTest, TheRollKicksUpDustOnlyOffDustyGround) {
    constexpr uint32 kDusty = 0x100000;
    const auto puffs = [&] {
        int32 n = 0;
        for (DebrisEffect* piece : tbRootChildren::LiveOfClass<DebrisEffect>(m_screen.Env()))
            n += piece->GetAnimIndex() == DebrisEffect::kAnim_TinyPoof ? 1 : 0;
        return n;
    };
    for (const bool dusty : {false, true}) {
        SCOPED_TRACE(dusty);
        const f32 x = dusty ? 6.0f : -12.0f;
        // A strip of floor of its own under the bash and the roll, the dusty one flagged so.
        AddWall(tbVector3(x + 4.0f, -0.4f, 0.0f), tbVector3(6.0f, 0.5f, 1.0f), 0x1 | (dusty ? kDusty : 0u));
        King* king = StandingKing(tbVector3(x, 1.5f, 0));
        king->RequestAction(btPlayer::kAction_Attack);
        ASSERT_TRUE(RunUntil(30, [&] { return State(king) == King::kState_ShoulderBash; }));
        king->RequestAction(btPlayer::kAction_Attack);
        ASSERT_TRUE(RunUntil(10, [&] { return State(king) == King::kState_RollIntro; }));
        for (int32 i = 0; i < 8 && State(king) == King::kState_RollIntro; ++i) m_screen.Frame();
        if (dusty) {
            EXPECT_GE(puffs(), 3) << "a puff or two every 0.05 s";
        } else {
            EXPECT_EQ(puffs(), 0);
        }
        tbRootChildren::DeleteAll(m_screen.Env());
        m_screen.AddFloor();
    }
}

TEST_F(btDoroDoduzuTest, AWallStruckThrowsASparkAtTheShoulder) {
    std::string error;
    ASSERT_TRUE(SampleBundleCache::Write(&tbSampleEffects::Write, ".", &error)) << error;
    for (const f32 facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        const f32 x = facing > 0.0f ? -30.0f : 30.0f;
        AddWall(tbVector3(x + 4.0f * facing, 2.0f, 0.0f), tbVector3(0.5f, 2.5f, 1.0f));
        King* king = StandingKing(tbVector3(x, 1, 0), facing);
        king->RequestAction(btPlayer::kAction_Attack);
        ASSERT_TRUE(RunUntil(60, [&] { return State(king) == King::kState_ShoulderBashBounce; }));
        SpakEffect* spark = nullptr;
        for (SpakEffect* s : tbRootChildren::LiveOfClass<SpakEffect>(m_screen.Env()))
            if (s->GetRow() == 7) spark = s;
        ASSERT_NE(spark, nullptr);
        EXPECT_NEAR(spark->GetPosition().x, king->GetPosition().x + 0.8f * facing, 0.45f) << "just ahead of him";
        EXPECT_NEAR(spark->GetPosition().y, king->GetPosition().y + 0.3f, 0.45f);
        EXPECT_FLOAT_EQ(spark->GetFacing(), facing);
    }
}

TEST_F(btDoroDoduzuTest, HeldAtTheViewsEdgeTheBashEndsWithoutEasingOut) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    const f32 right = view.GetMax().x;
    // Two units short of the edge he is soon held there, and the bash stops once it may.
    King* king = StandingKing(tbVector3(right - 2.0f, 1, 0));
    // The test camera keeps no play bounds: the view's edge alone holds him.
    king->GetCameraEdgeBlock().SetRespectBoundsOverride(false);
    king->RequestAction(btPlayer::kAction_Attack);
    ASSERT_TRUE(RunUntil(30, [&] { return State(king) == King::kState_ShoulderBash; }));
    f32 last = 0.0f;
    ASSERT_TRUE(RunUntil(60, [&] {
        if (State(king) == King::kState_ShoulderBash) last = king->GetState().GetTimeInState();
        return State(king) != King::kState_ShoulderBash;
    }));
    EXPECT_EQ(State(king), King::kState_ShoulderBashStop);
    EXPECT_TRUE(king->GetCameraEdgeBlock().IsBlockedRight());
    EXPECT_LT(last, King::kBashHoldTime + King::kBashEaseTime - 1.5f / 60.0f) << "ended before the ease ran out";
    EXPECT_GE(last, 0.23333333f - 1.0f / 60.0f);
}

TEST_F(btDoroDoduzuTest, UnderACeilingALowGravityRiseIsCutToFour) {
    const struct {
        bool lowGravity, ceiling;
        f32 rise;
    } cases[] = {{false, true, 30.0f}, {true, false, 30.0f}, {true, true, 4.0f}};
    f32 x = -20.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "low gravity " << c.lowGravity << " ceiling " << c.ceiling);
        King* king = AddKing(tbVector3(x, 30, 0));
        m_screen.Frame();
        if (c.lowGravity) king->EnterLowGravity();
        Enter(king, btPlayer::kStateAir);
        ASSERT_EQ(State(king), btPlayer::kStateAir);
        // One state step with the body rising fast, pressed to a ceiling or not.
        tbPhysicsUtils::SetBodyVelocity(king->GetBody(), tbVector3(0.0f, 30.0f, 0.0f));
        if (c.ceiling) king->GetBody()->AddContactBits(tbPhysicsComponentBox2D::kContactCeiling);
        king->UpdateState();
        EXPECT_FLOAT_EQ(king->GetBodyVelocity().y, c.rise);
        x += 20.0f;
    }
}

TEST_F(btDoroDoduzuTest, OnGroundAfterAThrowOrARedirectTheAirsJumpPhysicsGo) {
    King* king = StandingKing();
    King* flier = AddKing(tbVector3(-20, 30, 0));
    m_screen.Frame();
    const struct {
        bool airborne;
        int32 state;
        bool kept;
    } cases[] = {{false, King::kState_RatThrow, false},
                 {false, btPlayer::kStateStagger, false},
                 {false, btPlayer::kStateIdle, true},
                 {true, King::kState_RatThrow, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " airborne " << c.airborne);
        King* k = c.airborne ? flier : king;
        k->GetState().SetState(c.state, true);
        k->GetState().Update(0.0f);
        ASSERT_EQ(State(k), c.state);
        ASSERT_EQ(k->IsOnGround(), !c.airborne);
        k->GetFlags().SetFlags(btPlayer::kJumpPhysics);
        k->UpdateMovementPhysics(1.0f / 60.0f);
        EXPECT_EQ(k->GetFlags().HasAnyFlag(btPlayer::kJumpPhysics), c.kept);
    }
}

/// Hears what touches a wall.
class btDoroDoduzuWallEar : public tbCollisionListener {
public:
    void OnCollision(const tbCollisionContact& contact) override {
        if (m_heardAt < 0.0f && contact.normal.x > 0.5f && m_king && contact.other == m_king->GetBody())
            m_heardAt = m_king->GetPosition().x;
    }
    const btDoroDoduzu* m_king = nullptr;
    f32 m_heardAt = -1.0f;
};

TEST_F(btDoroDoduzuTest, AWallFoundAheadHearsOfTheShoulderAndTakesTheStrikeFirst) {
    // Where a bash on open floor stops, and a wall just beyond it.
    f32 reach = 0.0f, half = 0.0f;
    ASSERT_TRUE(OpenFloorBashReach(&reach, &half));
    const f32 wallLeft = 10.0f + reach + half + 0.6f;
    tbPhysicsComponentBox2D* wall =
        AddTypedWall(tbVector3(wallLeft + 0.5f, 1.0f, 0.0f), tbVector3(0.5f, 2.5f, 1.0f), 0);
    btDoroDoduzuWallEar ear;
    wall->SetContactListener(&ear);
    King* king = StandingKing(tbVector3(10, 1, 0));
    ear.m_king = king;
    king->RequestAction(btPlayer::kAction_Attack);
    AttackShape* strike = king->GetCombat().GetAttackShape();
    ASSERT_NE(strike, nullptr);
    bool held = false;
    ASSERT_TRUE(RunUntil(90, [&] {
        held = held || (State(king) == King::kState_ShoulderBash && (strike->GetFlags() & CombatShape::kFlag_Frozen));
        return State(king) == King::kState_ShoulderBashBounce;
    }));
    EXPECT_TRUE(held) << "the strike is held at the wall while he sweeps in";
    ASSERT_GE(ear.m_heardAt, 0.0f) << "the wall heard of him";
    EXPECT_LT(ear.m_heardAt + half, wallLeft - 0.1f) << "before his body touched it";
    ASSERT_TRUE(RunUntil(20, [&] { return State(king) == King::kState_SpinAttack; }));
    EXPECT_EQ(strike->GetFlags() & CombatShape::kFlag_Frozen, 0u) << "let go once the bash is over";
    wall->SetContactListener(nullptr);
}

}  // namespace

}  // namespace btDoroDoduzuTests
