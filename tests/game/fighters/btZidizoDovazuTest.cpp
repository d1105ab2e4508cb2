// The pumbis on a plain floor: its action requests, the tank mapping, the wrench's flights and
// return targets, the freak-out rain, the trip out of the tank and its lie-down, the flight's
// clock and the treads that drive off alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FighterTestKit.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIThreatObjects.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btZidizoDovazu.h"
#include "fighters/btZidizoDovazuTrundleCog.h"
#include "fighters/btZidizoDovazuWrench.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSamplePumbisFighter.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace btZidizoDovazuTests {

namespace {

using Pumbis = btZidizoDovazu;
using Wrench = btZidizoDovazuWrench;
using Gear = btZidizoDovazuTrundleCog;

class btZidizoDovazuTest : public FighterTestKit<Pumbis> {
protected:
    btZidizoDovazuTest() : FighterTestKit(&tbSamplePumbisFighter::Write, tbSamplePumbisFighter::kBundle) {}

    Pumbis* Standing(const tbVector3& at = tbVector3(0, 1, 0), int32 slot = 0) { return StandingFighter(at, slot); }
    /// A pumbis that has summoned its tank and sits in it.
    Pumbis* Riding() {
        Pumbis* pumbis = Standing();
        EXPECT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
        EXPECT_LT(FramesUntil(120, [&] { return pumbis->IsInGear() && pumbis->IsOnGround(); }), 120);
        m_screen.Frame();
        return pumbis;
    }
    Wrench* Throw(Pumbis* pumbis) {
        EXPECT_TRUE(pumbis->RequestAction(btPlayer::kAction_Attack));
        FramesUntil(30, [&] { return pumbis->GetWrench() != nullptr; });
        return pumbis->GetWrench();
    }
};

TEST_F(btZidizoDovazuTest, TheWishForAnAttackNeedsTheTargetInTheRowsRange) {
    Pumbis* pumbis = Standing();
    // The wish waits for the on-foot timer to run out.
    ASSERT_LT(FramesUntil(1300, [&] { return pumbis->GetAIGearWaitTime() <= 0.0f; }), 1300);
    const struct {
        f32 x;
        f32 wish;
    } cases[] = {{12.0f, 1.0f}, {5.0f, 0.0f}, {60.0f, 0.0f}};  // in range; too near (8 at most); out of range
    for (const auto& c : cases) {
        Pumbis* target = Standing(tbVector3(c.x, 1, 0), 1);
        BattleAIOpportunity o;
        o.valid = true;
        o.row = 0;
        o.target = target;
        EXPECT_FLOAT_EQ(pumbis->AIQuery133(o), c.wish) << c.x;
        target->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btZidizoDovazuTest, OnFootActionRequests) {
    Pumbis* pumbis = Standing();
    const struct {
        int32 kind, state;
    } allowed[] = {{btPlayer::kAction_Attack, Pumbis::kStatePumbisThrow},
                   {btPlayer::kAction_Special, Pumbis::kStatePumbisGearTransform},
                   {btPlayer::kAction_FullChargeRelease, Pumbis::kStatePumbisTrip}};
    for (const auto& c : allowed) {
        SCOPED_TRACE(c.kind);
        pumbis->GetState().CancelPendingState();
        EXPECT_TRUE(pumbis->RequestAction(c.kind));
        EXPECT_EQ(pumbis->GetState().GetPendingState(), c.state);
    }
    pumbis->GetState().CancelPendingState();
    EXPECT_FALSE(pumbis->RequestAction(btPlayer::kAction_Down));
    // The throw pose refuses the tank; a wrench out refuses the next throw.
    pumbis->SetThrowPoseTime(0.2f);
    EXPECT_FALSE(pumbis->RequestAction(btPlayer::kAction_Special));
    pumbis->SetThrowPoseTime(0.0f);
    ASSERT_NE(Throw(pumbis), nullptr);
    EXPECT_FALSE(pumbis->RequestAction(btPlayer::kAction_Attack));
    EXPECT_FALSE(pumbis->FighterQuery117());
    // Lying after a trip, jump and attack choose where the get-up leads.
    const struct {
        int32 kind, after;
    } getUps[] = {{btPlayer::kAction_Jump, btPlayer::kStateJump},
                  {btPlayer::kAction_Attack, Pumbis::kStatePumbisFreakOut}};
    for (const auto& c : getUps) {
        SCOPED_TRACE(c.kind);
        Enter(pumbis, Pumbis::kStatePumbisTripDown);
        EXPECT_TRUE(pumbis->RequestAction(c.kind));
        EXPECT_EQ(pumbis->GetState().GetPendingState(), Pumbis::kStatePumbisGetUp);
        EXPECT_EQ(pumbis->GetStateAfterGetUp(), c.after);
    }
}

TEST_F(btZidizoDovazuTest, RidingMapsTheBaseMovementStates) {
    Pumbis* pumbis = Riding();
    ASSERT_TRUE(pumbis->IsInGear());
    EXPECT_FALSE(pumbis->IsGearReady()) << "no second tank while one is out";
    const struct {
        int32 base;
        f32 speed;
        int32 mapped;
    } cases[] = {{btPlayer::kStateIdle, 0.0f, Pumbis::kStatePumbisGearIdle},
                 {btPlayer::kStateIdle, 3.0f, Pumbis::kStatePumbisGearRun},
                 {btPlayer::kStateSkid, 0.04f, Pumbis::kStatePumbisGearIdle},
                 {5, -0.05f, Pumbis::kStatePumbisGearRun},
                 {btPlayer::kStateRun, 0.0f, Pumbis::kStatePumbisGearRun},
                 {btPlayer::kStateAir, 0.0f, Pumbis::kStatePumbisGearAir},
                 {btPlayer::kStateJump, 0.0f, Pumbis::kStatePumbisGearJump},
                 {btPlayer::kStateJumpRise, 0.0f, Pumbis::kStatePumbisGearJumpRise},
                 {btPlayer::kStateLaunchedUp, 0.0f, Pumbis::kStatePumbisGearLaunched},
                 {btPlayer::kStateHurt, 0.0f, btPlayer::kStateHurt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        pumbis->SetHorizontalSpeed(c.speed);
        EXPECT_EQ(pumbis->MapGearState(c.base), c.mapped);
    }
    pumbis->SetHorizontalSpeed(0.0f);
    // Riding, a jump is a tank hop and special the flight.
    pumbis->RequestAction(btPlayer::kAction_Jump);
    pumbis->GetState().SetState(btPlayer::kStateJump);
    m_screen.Frame();
    EXPECT_EQ(State(pumbis), Pumbis::kStatePumbisGearJump);
    EXPECT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(pumbis->GetState().GetPendingState(), Pumbis::kStatePumbisGearTakeoff);
    // The tank gone, the next mapping ends the ride and keeps the state.
    pumbis->GetState().CancelPendingState();
    pumbis->GetGear()->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_EQ(pumbis->GetGear(), nullptr);
    EXPECT_EQ(pumbis->MapGearState(btPlayer::kStateJump), btPlayer::kStateJump);
    EXPECT_FALSE(pumbis->IsInGear());
}

TEST_F(btZidizoDovazuTest, StraightWrenchFliesOutThenComesBackToThePumbis) {
    Pumbis* pumbis = Standing();
    Wrench* wrench = Throw(pumbis);
    ASSERT_NE(wrench, nullptr);
    tbActorRef ref(wrench);
    EXPECT_EQ(wrench->GetKind(), Wrench::kKind_Straight);
    EXPECT_NEAR(wrench->GetVelocity().x, 26.6f, 1e-4f);
    m_screen.Frame();
    EXPECT_GT(wrench->GetCombat().GetAttackData().GetKnockbackDir().x, 0.0f) << "knocked away on the way out";
    const int32 out = FramesUntil(60, [&] { return wrench->GetKind() == Wrench::kKind_Return; });
    EXPECT_NEAR(out * PlayerTestScreen::kStep, Wrench::kOutTime, 2.0f * PlayerTestScreen::kStep);
    m_screen.Frame();
    EXPECT_NEAR(std::fabs(wrench->GetVelocity().x), 26.6f, 0.5f) << "back at its throw speed";
    EXPECT_LT(wrench->GetVelocity().x, 0.0f);
    EXPECT_LT(wrench->GetCombat().GetAttackData().GetKnockbackDir().x, 0.0f) << "toward the pumbis coming back";
    ASSERT_LT(FramesUntil(120, [&] { return ref.Get() == nullptr; }), 120);
    m_screen.Frame();
    EXPECT_EQ(pumbis->GetWrench(), nullptr);
    EXPECT_TRUE(pumbis->FighterQuery117());
}

TEST_F(btZidizoDovazuTest, WrenchHaltsAtTheViewEdgeThenReturns) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    Pumbis* pumbis = Standing(tbVector3(view.GetMax().x - 3.0f, 1, 0));
    Wrench* wrench = Throw(pumbis);
    ASSERT_NE(wrench, nullptr);
    ASSERT_LT(FramesUntil(30, [&] { return wrench->GetKind() == Wrench::kKind_Halted; }), 30);
    EXPECT_EQ(wrench->GetVelocity(), tbVector3());
    const int32 held = FramesUntil(30, [&] { return wrench->GetKind() != Wrench::kKind_Halted; });
    EXPECT_NEAR(held * PlayerTestScreen::kStep, Wrench::kHaltTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(wrench->GetKind(), Wrench::kKind_Return);
}

TEST_F(btZidizoDovazuTest, ReturnTargetsIncludingTheOrigin) {
    Pumbis* pumbis = Standing(tbVector3(3, 1, 0));
    Wrench* wrench = Throw(pumbis);
    ASSERT_NE(wrench, nullptr);
    EXPECT_FALSE(wrench->HasReturnTarget());
    // A wrap moving the pumbis 20 to the right sends the wrench back 4.0 behind where it was.
    const tbVector3 before = pumbis->GetPosition();
    pumbis->SetPosition(before + tbVector3(20, 0, 0));
    pumbis->OnWrapped(tbVector3(20, 0, 0));
    ASSERT_TRUE(wrench->HasReturnTarget());
    EXPECT_NEAR(wrench->GetReturnTarget().x, before.x - 4.0f, 1e-4f);
    EXPECT_NEAR(wrench->GetReturnTarget().y, before.y, 1e-4f);
    // The origin is a real target, not "none".
    Wrench lone(&m_screen.Env(), nullptr, tbVector3(5, 5, 0), tbVector3(10, 0, 0), Wrench::kKind_Straight);
    lone.SetReturnTarget(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(lone.HasReturnTarget());
    lone.OffsetStoredPositions(tbVector3(1, 2, 0));
    EXPECT_EQ(lone.GetReturnTarget(), tbVector3(1, 2, 0));
}

TEST_F(btZidizoDovazuTest, AWrenchThrownIntoTheWrapComesBackBehindItsSpawn) {
    // The room's right edge at x 20 leads to its left edge at x -20.
    const struct {
        const char* name;
        PlayerTestScreen::Properties properties;
        f32 x;
    } areas[] = {{"wrapL", {{"LEFT", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapR"}}, -21.0f},
                 {"wrapR", {{"RIGHT", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrapL"}}, 21.0f}};
    for (const auto& a : areas) {
        tbSpawnPoint* point = m_screen.MakePoint(a.properties);
        point->SetNameHash(tbHash::HashString(a.name));
        m_screen.Env().AddActor(
            new ScreenWrapArea(&m_screen.Env(), point, tbVector3(a.x, 0, 0), tbVector3(20, 240, 0)));
    }
    m_screen.Frame();
    Pumbis* pumbis = Standing(tbVector3(19.3f, 1, 0));
    ASSERT_LT(pumbis->GetPosition().x, 20.0f) << "the pumbis itself stays on this side";
    Wrench* wrench = Throw(pumbis);
    ASSERT_NE(wrench, nullptr);
    const tbVector3 spawn = wrench->GetPosition();
    ASSERT_LT(spawn.x, 0.0f) << "the spawn point was carried to the far side";
    ASSERT_TRUE(wrench->HasReturnTarget());
    EXPECT_NEAR(wrench->GetReturnTarget().x, spawn.x - 4.0f, 0.5f);
}

TEST_F(btZidizoDovazuTest, WrenchThreatTimesAndHitAnswers) {
    Wrench straight(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), tbVector3(26.6f, 0, 0), Wrench::kKind_Straight);
    EXPECT_NEAR(straight.GetThreatTime(), Wrench::kOutTime, 1e-5f);
    for (int32 kind : {Wrench::kKind_Halted, Wrench::kKind_Rain, Wrench::kKind_Toss}) {
        Wrench other(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), tbVector3(1, 0, 0), kind);
        EXPECT_EQ(other.GetThreatTime(), 0.25f) << kind;
    }
    // Flying home (to the origin, with no owner) it threatens only until it is caught, a unit short.
    Wrench home(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), tbVector3(-26.6f, 0, 0), Wrench::kKind_Return);
    EXPECT_NEAR(home.GetThreatTime(), 4.0f / 26.6f, 1e-4f);
    Wrench caught(&m_screen.Env(), nullptr, tbVector3(0, 1.01f, 0), tbVector3(-26.6f, 0, 0), Wrench::kKind_Return);
    EXPECT_EQ(caught.GetThreatTime(), 0.05f) << "never below 0.05";
    auto* aged = new Wrench(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), tbVector3(), Wrench::kKind_Straight);
    m_screen.Env().AddActor(aged);
    for (int32 i = 0; i < 25; ++i) m_screen.Frame();
    ASSERT_EQ(aged->GetKind(), Wrench::kKind_Straight);
    EXPECT_EQ(aged->GetThreatTime(), 0.05f) << "never below 0.05";

    const struct {
        int32 type;
        uint32 high;
        uint32 answer;
    } hits[] = {{11, 0, 0}, {46, 0, 0}, {47, 0, 0}, {57, 0, 0}, {1, 0x20, 0}, {1, 0, 0x41}, {2, 0, 0x41}};
    for (const auto& c : hits) {
        AttackData attack;
        attack.SetType(c.type);
        attack.AddFlags(0, c.high);
        EXPECT_EQ(straight.GetHitFlags(attack), c.answer) << c.type << " " << c.high;
    }
}

TEST_F(btZidizoDovazuTest, WrenchAnswersToTheHitsItLands) {
    const struct {
        const char* what;
        int32 targetType, targetAttack;
        uint32 flags;
        // Whether it is knocked away, and whether it is still protected (not cleared, or held
        // by the hit stop) afterwards.
        bool knocked, protectedAfter;
    } cases[] = {{"a bumper without the break flag", 425, 1, 0x4000, false, false},
                 {"a bumper with it", 351, 1, 0x80000, true, false},
                 {"a solid hit", 448, 2, 0x80, true, false},
                 {"another thrown thing flies past", 448, 19, 0x4000, false, false},
                 {"a knock", 448, 1, 0x2, true, true},
                 {"a plain hit stops it a moment", 448, 1, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* wrench =
            new Wrench(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), tbVector3(20, 0, 0), Wrench::kKind_Straight);
        auto* target = new Wrench(&m_screen.Env(), nullptr, tbVector3(0, 8, 0), tbVector3(), Wrench::kKind_Straight);
        m_screen.Env().AddActor(wrench);
        m_screen.Env().AddActor(target);
        m_screen.Frame();
        target->SetTypeKey(c.targetType);
        target->GetCombat().GetAttackData().SetType(c.targetAttack);
        wrench->GetCombat().SetInvulnerableTime(0.1f);
        wrench->OnAttackLanded(&target->GetCombat(), c.flags);
        EXPECT_EQ(wrench->GetPendingState() == Wrench::kWrenchKnocked, c.knocked);
        EXPECT_EQ(wrench->GetCombat().IsInvulnerable(), c.protectedAfter);
        wrench->SetFlag(tbActor::kFlag_DestroyPending);
        target->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btZidizoDovazuTest, FreakOutRainsWrenchesWithRisingSpeeds) {
    Pumbis* pumbis = Standing();
    Enter(pumbis, Pumbis::kStatePumbisFreakOut);
    EXPECT_TRUE(pumbis->IsFacingLeft()) << "the first update turns the run";
    std::vector<tbVector3> speeds;
    const Wrench* last = nullptr;
    for (int32 i = 0; i < 90 && State(pumbis) == Pumbis::kStatePumbisFreakOut; ++i) {
        if (pumbis->GetWrench() && pumbis->GetWrench() != last) {
            last = pumbis->GetWrench();
            speeds.push_back(last->GetVelocity());
        }
        m_screen.Frame();
    }
    EXPECT_EQ(State(pumbis), btPlayer::kStateIdle);
    ASSERT_GE(speeds.size(), 4u);
    ASSERT_LE(speeds.size(), 5u);
    const f32 ups[] = {25.0f, 25.0f, 34.0f, 34.0f};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Sampled a frame after the spawn, so gravity has had one step.
        EXPECT_NEAR(std::fabs(speeds[i].x), f32(i + 3), 1e-4f);
        EXPECT_NEAR(speeds[i].y, ups[i], 1.5f);
    }
    EXPECT_LT(speeds[0].x * speeds[1].x, 0.0f) << "the sides alternate";
}

TEST_F(btZidizoDovazuTest, TripOutOfTheTankKeepsAHeldSpeed) {
    const struct {
        bool holdFacing;
        f32 speed, expected;
    } cases[] = {
        {false, 12.0f, 8.0f}, {true, 12.0f, 12.0f}, {true, 20.0f, 15.0f}, {true, 3.0f, 8.0f}, {true, 0.0f, 8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Pumbis* pumbis = Riding();
        pumbis->SetScriptedInput(Player::kScripted_RightHeld, c.holdFacing);
        pumbis->SetHorizontalSpeed(c.speed);
        ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_FullChargeRelease));
        m_screen.Frame();
        ASSERT_EQ(State(pumbis), Pumbis::kStatePumbisTrip);
        EXPECT_NEAR(pumbis->GetHorizontalSpeed(), c.expected, 1e-4f);
        EXPECT_FALSE(pumbis->IsInGear()) << "the trip leaves the tank";
        pumbis->SetScriptedInput(Player::kScripted_RightHeld, false);
        pumbis->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btZidizoDovazuTest, LieDownLastsLongerForAPerson) {
    BattleSettings::SetSlotCharacter(1, 11);
    BattleSettings::SetSlotComputerLevel(1, 3);
    const struct {
        int32 slot;
        f32 seconds;
    } cases[] = {{0, 5.0f}, {1, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Pumbis* pumbis = Standing(tbVector3(f32(c.slot) * 10.0f, 1, 0), c.slot);
        // A computer that presses nothing: a jump or an attack would get it up early.
        pumbis->SetPadOverride(true);
        Enter(pumbis, Pumbis::kStatePumbisTripDown);
        const int32 frames = FramesUntil(400, [&] { return State(pumbis) != Pumbis::kStatePumbisTripDown; });
        EXPECT_NEAR(frames * PlayerTestScreen::kStep, c.seconds, 3.0f * PlayerTestScreen::kStep);
        EXPECT_EQ(State(pumbis), Pumbis::kStatePumbisGetUp);
        pumbis->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(btZidizoDovazuTest, FlightEndsAfterThreeSecondsAndLeavesTreadsDriving) {
    Pumbis* pumbis = Riding();
    tbActorRef tank(pumbis->GetGear());
    ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
    ASSERT_LT(FramesUntil(10, [&] { return State(pumbis) == Pumbis::kStatePumbisGearTakeoff; }), 10);
    ASSERT_LT(FramesUntil(10, [&] { return pumbis->GetGear() && pumbis->GetGear()->GetTreads(); }), 10);
    tbActorRef treads(pumbis->GetGear()->GetTreads());
    auto* tread = static_cast<Gear*>(treads.Get());
    EXPECT_EQ(tread->GetState(), Gear::kGearStateTreads);
    EXPECT_EQ(tread->GetOwnerActor(), nullptr) << "the treads drive alone";
    // A throw inside the flight keeps its clock running and returns to it.
    for (int32 i = 0; i < 30; ++i) m_screen.Frame();
    ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Attack));
    m_screen.Frame();
    ASSERT_EQ(State(pumbis), Pumbis::kStatePumbisThrow);
    const f32 before = pumbis->GetFlightTime();
    m_screen.Frame();
    EXPECT_GT(pumbis->GetFlightTime(), before);
    ASSERT_LT(FramesUntil(60, [&] { return State(pumbis) == Pumbis::kStatePumbisGearTakeoff; }), 60);
    const int32 rest = FramesUntil(400, [&] { return State(pumbis) != Pumbis::kStatePumbisGearTakeoff; });
    EXPECT_LT(rest, 400);
    EXPECT_NEAR(pumbis->GetFlightTime(), Pumbis::kFlightTime, 2.0f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(pumbis), btPlayer::kStateJump) << "a jump out of the flight, not a tank hop";
    EXPECT_FALSE(pumbis->IsInGear());
    // Treads that keep driving stop after 3.0 s of it and break apart.
    ASSERT_LT(FramesUntil(400, [&] { return !treads.Get() || tread->GetState() != Gear::kGearStateTreads; }), 400);
    if (treads.Get()) {
        EXPECT_EQ(tread->GetState(), Gear::kGearStateDrop);
        EXPECT_NEAR(tread->GetDriveTime(), Gear::kDriveTime, 2.0f * PlayerTestScreen::kStep);
    }
    ASSERT_LT(FramesUntil(60, [&] { return !treads.Get() && !tank.Get(); }), 60);
}

TEST_F(btZidizoDovazuTest, TreadsRampUpOnTheGround) {
    auto* treads = new Gear(&m_screen.Env(), nullptr, tbVector3(0, 1.5f, 0), 1.0f);
    tbActorRef ref(treads);
    treads->RequestState(Gear::kGearStateTreads);
    m_screen.Env().AddActor(treads);
    ASSERT_LT(FramesUntil(120, [&] { return !treads->IsAirborne(); }), 120);
    f32 x = treads->GetPosition().x;
    std::vector<f32> steps;
    for (int32 i = 0; i < 45 && ref.Get(); ++i) {
        m_screen.Frame();
        steps.push_back((treads->GetPosition().x - x) / PlayerTestScreen::kStep);
        x = treads->GetPosition().x;
    }
    ASSERT_EQ(steps.size(), 45u);
    EXPECT_LT(steps[2], steps[20]) << "the drive ramps up";
    EXPECT_NEAR(steps[44], Gear::kDriveSpeed, 1.0f);
    // A hit they land with flag 0x4000 holds them still for a third of a second.
    treads->OnAttackLanded(nullptr, 0x4000);
    x = treads->GetPosition().x;
    for (int32 i = 0; i < 10; ++i) m_screen.Frame();
    // The drive already queued for this frame still lands; nothing after it.
    EXPECT_NEAR(treads->GetPosition().x, x + Gear::kDriveSpeed * PlayerTestScreen::kStep, 0.05f);
    for (int32 i = 0; i < 20; ++i) m_screen.Frame();
    EXPECT_GT(treads->GetPosition().x, x + 1.0f) << "and drive on after";
    // Only the treads can be struck, by anyone but their own player and not by types 46 and 47.
    const struct {
        int32 type, player;
        uint32 answer;
    } hits[] = {{1, 3, 1}, {46, 3, 0}, {47, 3, 0}, {1, -1, 0}};
    for (const auto& c : hits) {
        AttackData attack;
        attack.SetType(c.type);
        attack.SetPlayerIndex(c.player);
        EXPECT_EQ(treads->GetHitFlags(attack), c.answer) << c.type << " " << c.player;
    }
    Gear riding(&m_screen.Env(), nullptr, tbVector3(0, 5, 0), 1.0f);
    AttackData any;
    any.SetType(1);
    any.SetPlayerIndex(3);
    EXPECT_EQ(riding.GetHitFlags(any), 0u) << "a tank outside its treads state cannot be hit";
}

}  // namespace

}  // namespace btZidizoDovazuTests

namespace btZidizoDovazuTests {

namespace {

TEST_F(btZidizoDovazuTest, ATankHitBouncesTheRider) {
    Pumbis* victim = Standing(tbVector3(10, 1, 0), 1);
    Pumbis* pumbis = Riding();
    ASSERT_NE(pumbis->GetGear(), nullptr);
    pumbis->OnGearAttackLanded(&victim->GetCombat(), 0);
    EXPECT_NEAR(pumbis->GetBodyVelocity().y, 27.0f, 1e-4f);
    EXPECT_EQ(pumbis->GetState().GetPendingState(), Pumbis::kStatePumbisGearAir);
    // Still summoning, the tank's hit does not bounce.
    Pumbis* summoner = Standing(tbVector3(-10, 1, 0), 2);
    ASSERT_TRUE(summoner->RequestAction(btPlayer::kAction_Special));
    m_screen.Frame();
    ASSERT_EQ(State(summoner), Pumbis::kStatePumbisGearTransform);
    const f32 vy = summoner->GetBodyVelocity().y;
    summoner->OnGearAttackLanded(&victim->GetCombat(), 0);
    EXPECT_EQ(summoner->GetBodyVelocity().y, vy);
}

TEST_F(btZidizoDovazuTest, BlockReasonsByRowOnFootAndRiding) {
    Pumbis* pumbis = Standing();
    // On foot: the tank rows are closed, the toss and transform open.
    EXPECT_EQ(pumbis->GetMoveBlockReason(3), 5);
    EXPECT_EQ(pumbis->GetMoveBlockReason(4), 5);
    EXPECT_NE(pumbis->GetMoveBlockReason(0), 5);
    EXPECT_NE(pumbis->GetMoveBlockReason(5), 5);
    EXPECT_EQ(pumbis->GetMoveBlockReason(2), 5) << "the rain only from lying down";
    pumbis->SetThrowPoseTime(0.3f);
    EXPECT_EQ(pumbis->GetMoveBlockReason(5), 5) << "no transform in the throw pose";
    pumbis->SetThrowPoseTime(0.0f);
    ASSERT_NE(Throw(pumbis), nullptr);
    EXPECT_EQ(pumbis->GetMoveBlockReason(0), 5) << "one wrench out at a time";
    EXPECT_FALSE(pumbis->GetAIAttackHoldTime(3, nullptr));
    EXPECT_TRUE(pumbis->GetAIAttackHoldTime(0, nullptr));
    Enter(pumbis, Pumbis::kStatePumbisTripDown);
    EXPECT_EQ(pumbis->GetMoveBlockReason(5), 5) << "lying down";
    EXPECT_FALSE(pumbis->GetAIAttackHoldTime(2, nullptr));

    Pumbis* rider = Riding();
    ASSERT_TRUE(rider->IsInGear());
    EXPECT_NE(rider->GetMoveBlockReason(3), 5);
    EXPECT_NE(rider->GetMoveBlockReason(5), 5);
    EXPECT_FALSE(rider->GetAIAttackHoldTime(0, nullptr));
    EXPECT_EQ(rider->GetAIGroundKind() & 0x400, 0);
    // Riding with no free walk, the first choice is always code 10.
    int32 codes[btPlayer::kMaxMovementChoices] = {};
    int32 count = 0;
    rider->GetState().SetState(Pumbis::kStatePumbisGearAir, true);
    m_screen.Frame();
    rider->GetAIMovementChoices(codes, &count, tbVector3(), tbVector3(40, 0, 0));
    ASSERT_EQ(count, 8);
    EXPECT_EQ(codes[0], 10);
    EXPECT_TRUE(rider->RequestAction(btPlayer::kAction_Special));
    m_screen.Frame();
    ASSERT_EQ(State(rider), Pumbis::kStatePumbisGearTakeoff);
    EXPECT_EQ(rider->GetMoveBlockReason(5), 5) << "no second take-off in the flight";
    int32 kind = 0;
    tbVector3 vector;
    f32 value = 0.0f;
    rider->AIQuery136(0, &kind, &vector, &value);
    EXPECT_EQ(kind, btPlayer::kAIAim_Target);
}

// A wrench strikes each fighter once within its hit timeout, out and on its way home: a brain
// that sees it coming back through it then parries nothing. So the threat reader counts a wrench
// that struck the fighter lately as no threat while the fighter's timeout for it runs.
TEST_F(btZidizoDovazuTest, AWrenchThatStruckAFighterLatelyIsNoThreatToItWhileItsTimeoutRuns) {
    Pumbis* thrower = Standing(tbVector3(0, 1, 0), 0);
    Pumbis* target = Standing(tbVector3(2.5f, 1, 0), 1);
    BattleAIThreatObjects threats;
    const auto wrenchImpact = [&](const Wrench* wrench) {
        threats.Update(target, 1.0f / 60.0f);
        for (int32 i = 0; i < threats.GetCount(); ++i)
            if (threats.Get(i).object == wrench) return threats.Get(i).impact;
        return -2.0f;
    };
    const f32 health = target->GetCombat().GetHealth();
    Wrench* wrench = Throw(thrower);
    ASSERT_NE(wrench, nullptr);
    tbActorRef ref(wrench);
    bool seen = false;
    for (int32 i = 0; i < 30 && target->GetCombat().GetHealth() == health; ++i) {
        seen = seen || wrenchImpact(wrench) >= 0.0f;
        m_screen.Frame();
    }
    ASSERT_LT(target->GetCombat().GetHealth(), health) << "struck on the wrench's way out";
    EXPECT_TRUE(seen) << "the wrench was read as coming before it struck";
    // Hold the target in the wrench's way home while its timeout runs.
    const tbVector3 at = target->GetPosition();
    for (int32 i = 0; i < 40 && ref.Get(); ++i) {
        target->SetPosition(at);
        EXPECT_LT(wrenchImpact(wrench), 0.0f) << "frame " << i << " of the timeout, wrench kind " << wrench->GetKind();
        m_screen.Frame();
    }
}

}  // namespace

}  // namespace btZidizoDovazuTests
