#include <algorithm>
#include <cmath>
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btZidizoDovazu.h"
#include "fighters/btZidizoDovazuWrench.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

// A pumbis's straight wrench strikes everything in front of him along his line, out to the
// view's edge and back, and close in it leaves his hand inside whoever stands there: on the
// ground before a pumbis holding his wrench there is no safe place, and whoever throws first
// wins. A pumbis whose wrench is flying cannot throw again until it is back, and on its way home
// it strikes whoever stands between. So a computer pumbis meets a loaded one in the air: close
// in it leaps over him (the wrench passes below, and from behind him its return cannot reach),
// farther off it jumps as his throw starts, it leaps over him too before his wrench comes home
// through it, and once down it throws while his wrench is still out.

namespace {

/// Down from the leap, the throw goes only while his wrench is longer than this from home.
constexpr f32 kPumbisAIThrowLead = 0.1f;
/// The leap goes this long before his wrench is back: a jump needs that to rise clear of its
/// line, and of its way home through whoever stands before him.
constexpr f32 kPumbisAILeapLead = 0.3f;
/// A pumbis who has held his wrench this long since it came home is not throwing at once.
constexpr f32 kPumbisAIEagerTime = 0.5f;
/// What a wrench still flying out counts as: longer than any leap waits for.
constexpr f32 kPumbisAIHandBackFar = 1.0f;
/// The straight wrench's line: how far in front of him and how far above or below it strikes.
constexpr f32 kPumbisAILineReach = 12.0f;
constexpr f32 kPumbisAILineHeight = 2.0f;
/// Standing this far behind his middle still counts as in front: he turns round in a moment.
constexpr f32 kPumbisAIBehindSlack = 0.5f;
/// Within this the leap carries over him; farther off the jump waits for his throw to start.
constexpr f32 kPumbisAILeapReach = 5.0f;
/// The leap lets go of the way across this far past him, so it comes down just behind him.
constexpr f32 kPumbisAILeapPast = 1.5f;
/// Ground must lie within this below the place the leap comes down on.
constexpr f32 kPumbisAILandingDrop = 4.0f;
/// The leap's rate at no skill, and how fast it rises with the skill: every time from level 5.
constexpr f32 kPumbisAILeapRateLow = 0.2f, kPumbisAILeapRateRise = 1.6f;
constexpr f32 kPumbisAITakeoffWait = 0.15f, kPumbisAIAirLimit = 2.0f, kPumbisAITurnLimit = 0.2f;
/// A throw holds him in its pose this long: one started later than this before the other's
/// wrench passes through him on its way home is struck in it.
constexpr f32 kPumbisAIPoseClear = 0.8f;
/// The throw is a tap: held on, the attack charges the trip dive.
constexpr f32 kPumbisAITapTime = 0.05f;
/// The tank's roof is looked along this far below its top: a ceiling that only grazes it is
/// one the tank still rides under.
constexpr f32 kPumbisAIGearHeadroom = 0.1f;
/// The trip charged on foot is judged from this far on along his walk: the few frames the brain
/// takes to let go of it, and the step off a block's end that turns its hop into the air one's.
constexpr f32 kPumbisAITripLookAhead = 0.5f;
/// The dive falls no faster than this, and is flown no longer than this before it is given up
/// for lost.
constexpr f32 kPumbisAITripFallMax = 34.0f, kPumbisAITripFlightLimit = 2.0f;
/// The tank's drive on the ground and through a hop (`DriveGear`): its push toward the stick
/// (this much stronger against the way it rolls), its top speed, and its slowing with the stick
/// let go. Let go at its top speed it slides on over 4 (pushed back, under 2.5): stopped at the
/// brain's usual step short of the citadel's middle pit, it rolled on into it.
constexpr f32 kPumbisAIGearPush = 42.5f, kPumbisAIGearTurnPush = 1.4f, kPumbisAIGearTop = 17.0f;
constexpr f32 kPumbisAIGearBrake = 34.0f;
/// The rows whose stick drives the tank while they are pressed: its tosses and its hop.
constexpr int32 kAIGroundTossRow = 0, kAIGearTossRow = 3, kAIGearHopRow = 4;

/// Whether an arc whose feet go from `lastFeet` down to `feet` with the body's middle at `x`
/// comes down on a surface; `hazard` says whether that one is a hazard. Only a middle over the
/// run stays up: a body down on a corner slips off it.
bool LandsOnSurface(const BattleNavGraph& graph, f32 x, f32 lastFeet, f32 feet, bool* hazard) {
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        if (s.y <= lastFeet && s.y >= feet && x >= s.left && x <= s.right) {
            *hazard = s.hazard;
            return true;
        }
    }
    return false;
}

}  // namespace

f32 btZidizoDovazu::GetAIHandBackTime() const {
    const btZidizoDovazuWrench* wrench = GetWrench();
    if (!wrench || wrench->IsFinished()) return 0.0f;
    const tbVector3 d = wrench->GetPosition() - GetPosition();
    const f32 apart = std::sqrt(d.x * d.x + d.y * d.y);
    const f32 speed = wrench->GetSpeed();
    if (speed <= 1.0f) return kPumbisAIHandBackFar;
    const f32 catchAt = std::sqrt(btZidizoDovazuWrench::kCatchDistanceSq);
    switch (wrench->GetKind()) {
        case btZidizoDovazuWrench::kKind_Return: return std::max(0.0f, apart - catchAt) / speed;
        case btZidizoDovazuWrench::kKind_Straight: {
            // Out until its time is up, then home from there.
            const f32 out = std::max(0.0f, btZidizoDovazuWrench::kOutTime - wrench->GetAirTime());
            return out + std::max(0.0f, apart + out * speed - catchAt) / speed;
        }
        case btZidizoDovazuWrench::kKind_Halted: {
            const f32 wait = std::max(0.0f, btZidizoDovazuWrench::kHaltTime - wrench->GetAirTime());
            return wait + std::max(0.0f, apart - catchAt) / speed;
        }
        default: return kPumbisAIHandBackFar;
    }
}

bool btZidizoDovazu::IsAIInWrenchPath(const btZidizoDovazu* foe, const tbVector3& at, f32 within, f32* apart) {
    const btZidizoDovazuWrench* wrench = foe ? foe->GetWrench() : nullptr;
    if (!wrench || wrench->IsFinished() || wrench->GetKind() == btZidizoDovazuWrench::kKind_Rain ||
        wrench->GetKind() == btZidizoDovazuWrench::kKind_Toss || foe->GetAIHandBackTime() > within)
        return false;
    const f32 mine = at.x - foe->GetPosition().x, its = wrench->GetPosition().x - foe->GetPosition().x;
    *apart = std::fabs(mine);
    return mine * its > 0.0f && std::fabs(mine) < std::fabs(its) + kPumbisAIBehindSlack &&
           std::fabs(at.y - wrench->GetPosition().y) < kPumbisAILineHeight;
}

bool btZidizoDovazu::IsAILoadedAt(const btZidizoDovazu* foe, const tbVector3& at, f32* ahead) {
    if (!foe || foe->IsInGear() || foe->IsInDeathState() || foe->GetAIHandBackTime() > kPumbisAILeapLead) return false;
    // One who has held his wrench a while without throwing is not about to: the first throw is
    // then anyone's (and two computers do not leap over each other for ever).
    if (foe->GetWrenchHeldTime() > kPumbisAIEagerTime) return false;
    // Winding up a throw with the wrench still in hand counts as free to throw.
    const bool windingUp = foe->GetState().GetState() == kStatePumbisThrow && !foe->GetWrench();
    if (!windingUp && !foe->CanAct()) return false;
    const tbVector3 d = at - foe->GetPosition();
    *ahead = foe->IsFacingLeft() ? -d.x : d.x;
    return *ahead > -kPumbisAIBehindSlack && *ahead < kPumbisAILineReach && std::fabs(d.y) < kPumbisAILineHeight;
}

bool btZidizoDovazu::AIQuery138(const BattleAIOpportunity& o) const {
    if (o.row == kAIGearTransformRow) return !IsAIGearRunBlocked(o.target);
    if (o.row != 0 && o.row != 1) return true;
    f32 ahead = 0.0f;
    const auto* foe = dynamic_cast<const btZidizoDovazu*>(o.target);
    // The trip dive ends lying down, and his wrench is back long before this one is up again.
    if (o.row == 1 && foe) return false;
    // A throw whose pose still holds him when the other's wrench comes home through him is
    // struck in it: the leap over goes first.
    if (IsAIInWrenchPath(foe, GetPosition(), kPumbisAIPoseClear, &ahead)) return false;
    // Close in, a throw into a pumbis who holds his wrench, free and facing this one, loses the
    // race: his wrench comes out first. Farther off the wrenches cross and both strike.
    return !IsAILoadedAt(foe, GetPosition(), &ahead) || ahead > kPumbisAILeapReach;
}

bool btZidizoDovazu::IsAIGearRunBlocked(const tbActor* target) const {
    if (!target || !m_body) return false;
    // The tank's box stands this much taller than his own, from the same feet: what he walks
    // under on foot (the gym's pillars) stops it, and its hop is too low to get over.
    const tbVector3 at = GetPosition();
    const f32 half = m_body->GetHalfExtents().y;
    const f32 top = at.y - half + 2.0f * (half + kGearRaise) - kPumbisAIGearHeadroom;
    return IsLineBlocked(tbVector3(at.x, top, at.z), tbVector3(target->GetPosition().x, top, at.z), kPhysMask_Firm);
}

bool btZidizoDovazu::IsAITripDeadly(const BattleNavGraph& graph, f32 x, int32 side, bool grounded) const {
    f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    f32 vy = grounded ? kTripHop : kTripHopAir;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = 0.0f; t < kPumbisAITripFlightLimit; t += step) {
        const f32 lastFeet = feet;
        vy = std::max(-kPumbisAITripFallMax, vy + kTripGravity * step);
        feet += vy * step;
        // A wall stops the dive across; it falls on down beside it.
        const f32 nextX = x + f32(side) * kTripSpeed * step;
        if (graph.IsBodyClear(nextX, feet)) x = nextX;
        bool hazard = false;
        if (vy <= 0.0f && LandsOnSurface(graph, x, lastFeet, feet, &hazard)) return hazard;
    }
    return true;
}

bool btZidizoDovazu::IsAIGearArcLost(const BattleNavGraph& graph, f32 vy, int32 side, f32 riseCap,
                                     bool bodiesHold) const {
    const AIGearLanding landing = FlyAIGearArc(graph, vy, side, riseCap, bodiesHold);
    return !landing.down || landing.hazard;
}

btZidizoDovazu::AIGearLanding btZidizoDovazu::FlyAIGearArc(const BattleNavGraph& graph, f32 vy, int32 side, f32 riseCap,
                                                           bool bodiesHold) const {
    // The graph's body stands the broad phase's margin below the box it reports.
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight + mover.margin;
    f32 vx = m_speedX;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    AIGearLanding landing;
    for (f32 t = 0.0f; t < kPumbisAITripFlightLimit; t += step) {
        const f32 lastFeet = feet;
        if (side != 0) {
            const f32 push = kPumbisAIGearPush * (vx * f32(side) < 0.0f ? kPumbisAIGearTurnPush : 1.0f);
            vx = std::min(kPumbisAIGearTop, std::max(-kPumbisAIGearTop, vx + f32(side) * push * step));
        } else {
            vx = vx > 0.0f ? std::max(0.0f, vx - kPumbisAIGearBrake * step)
                           : std::min(0.0f, vx + kPumbisAIGearBrake * step);
        }
        feet += vy * step;
        vy = std::max(-kPumbisAITripFallMax, std::min(riseCap, vy) + m_gravity * step);
        // A wall stops the tank across; it falls on down beside it.
        const f32 nextX = x + vx * step;
        if (bodiesHold && IsAIGearArcInABody(mover, nextX, feet)) {
            // The first body it meets takes the drift it had: the stick pushes it on from there.
            bodiesHold = false;
            vx = 0.0f;
        } else if (graph.IsBodyClear(nextX, feet)) {
            x = nextX;
        }
        bool hazard = false;
        if (vy <= 0.0f && LandsOnSurface(graph, x, lastFeet, feet, &hazard)) {
            landing.down = true;
            landing.hazard = hazard;
            landing.x = x;
            landing.feet = lastFeet;
            landing.speedX = vx;
            return landing;
        }
    }
    return landing;
}

bool btZidizoDovazu::IsAIGearArcInABody(const BattleNavMover& mover, f32 x, f32 feet) const {
    // The box, not the graph's wider body: the broad phase's margin in from each side.
    const f32 halfWidth = mover.halfWidth - mover.margin, height = 2.0f * (mover.halfHeight - mover.margin);
    return BattleAINavigator::IsOtherBodyIn(this, x - halfWidth, x + halfWidth, feet, feet + height);
}

bool btZidizoDovazu::IsAIGearLandingLost(int32 side) const {
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const AIGearLanding landing = FlyAIGearArc(*navigator.GetGraph(), GetBodyVelocity().y, side, kAINoRiseCap);
    if (!landing.down) return true;
    // Down on the ground, the pad brakes a roll toward an end that kills against the stick
    // (`KeepAIGearOffDeadlyEnds`): that slide is what the landing must hold.
    const f32 pushed = landing.speedX * landing.speedX / (2.0f * kPumbisAIGearPush * kPumbisAIGearTurnPush);
    const int32 way = landing.speedX < 0.0f ? -1 : 1;
    return navigator.IsLandingSlideLost(landing.x, landing.feet, way, pushed);
}

void btZidizoDovazu::SteerAIGearHop() {
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    const int32 state = m_state.GetState();
    // Launched up by a move, or taking off into flight, the tank is in no hop of its own.
    if (!graph || !ReadsVirtualPad() || !m_inGear || IsOnGround() || IsFlying() || state == kStatePumbisGearLaunched ||
        state == kStatePumbisGearTakeoff)
        return;
    const int32 stick = m_aiInput.IsDown(B::kButton_Left) ? -1 : (m_aiInput.IsDown(B::kButton_Right) ? 1 : 0);
    if (!IsAIGearLandingLost(stick)) return;
    // The way its drift goes; from a standstill, the stick's.
    const int32 drift = m_speedX < 0.0f ? -1 : (m_speedX > 0.0f ? 1 : stick);
    for (int32 way : {0, -drift, drift}) {
        if (way == stick || IsAIGearLandingLost(way)) continue;
        m_aiInput.Release(B::kButton_Left);
        m_aiInput.Release(B::kButton_Right);
        if (way != 0) m_aiInput.Press(way < 0 ? B::kButton_Left : B::kButton_Right);
        return;
    }
}

bool btZidizoDovazu::IsAITossSlideLost(const BattleNavGraph& graph) const {
    const BattleAIAttackEntry* toss = GetAttacks().GetRow(kAIGroundTossRow);
    f32 vx = m_speedX != 0.0f ? m_speedX : GetBodyVelocity().x;
    if (!toss || std::fabs(vx) < kStillSpeed) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight + mover.margin, vy = GetBodyVelocity().y;
    // In a blow's recovery window the press turns into the burst first, which holds his speed
    // across as the toss does: in the air both keep his drift until he comes down.
    f32 burst = GetRecoveryWindow() > 0.0f && m_state.GetState() != kStateRecoverBurst ? kRecoveryBurstHold : 0.0f;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    bool down = IsOnGround();
    for (f32 t = 0.0f; !down && t < burst + toss->m_time; t += step) {
        const f32 lastFeet = feet;
        vy = std::max(-kPumbisAITripFallMax, vy + m_gravity * step);
        feet += vy * step;
        // Coming down on a top the body sinks into it for a step, where it reads as in the
        // wall: the landing is looked for where he goes first.
        const f32 nextX = x + vx * step;
        bool hazard = false;
        const bool lands = vy <= 0.0f && LandsOnSurface(graph, nextX, lastFeet, feet, &hazard);
        if (lands || graph.IsBodyClear(nextX, feet)) x = nextX;
        if (lands || (vy <= 0.0f && LandsOnSurface(graph, x, lastFeet, feet, &hazard))) {
            down = true;
            feet = lastFeet;
            burst = std::max(0.0f, burst - t);
        }
    }
    // Still up when the toss is over, the stick steers him again.
    if (!down) return false;
    // On the ground the burst brakes him as a run stops, and the toss's stand at its own rate.
    f32 speed = std::fabs(vx), slide = 0.0f;
    if (burst > 0.0f) {
        const f32 slowed = std::max(0.0f, speed - m_move.runDecel * burst);
        slide += 0.5f * (speed + slowed) * burst;
        speed = slowed;
    }
    slide += speed * speed / (2.0f * kThrowFriction);
    // The graph's body stands the broad phase's margin wider than the box, and holds a corner
    // by that much more: the box at rest 0.7 past the middle pit's lip slipped into it.
    return GetBrain()->GetNavigator().IsLandingSlideLost(x, feet, vx < 0.0f ? -1 : 1, slide + mover.margin);
}

bool btZidizoDovazu::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (graph && !m_inGear && row == kAIGroundTossRow && !IsFlying() && IsAITossSlideLost(*graph)) return true;
    const bool tankRow = row == kAIGroundTossRow || row == kAIGearTossRow || row == kAIGearHopRow;
    if (!graph || !tankRow || !m_inGear || IsOnGround() || IsFlying() || direction == 0) return false;
    // In a hop, the row's stick drives the tank its way: one pressed against the drift that was
    // carrying it across the citadel's middle pit turned it back short of the far floor. Over a
    // fall that drift does not clear either, the way back judges.
    const f32 vy = GetBodyVelocity().y;
    const int32 drift = m_speedX < 0.0f ? -1 : 1;
    return IsAIGearArcLost(*graph, vy, direction) && !IsAIGearArcLost(*graph, vy, drift);
}

void btZidizoDovazu::KeepAIGearOffDeadlyEnds() {
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || !ReadsVirtualPad() || !m_inGear || !IsOnGround() || IsFlying()) return;
    const int32 stick = m_aiInput.IsDown(B::kButton_Left) ? -1 : (m_aiInput.IsDown(B::kButton_Right) ? 1 : 0);
    const int32 rolling = m_speedX < 0.0f ? -1 : (m_speedX > 0.0f ? 1 : 0);
    // The end to keep off. A hop pressed without the speed across to clear a gap (a route's jump
    // over the middle pit from a standstill short of its lip, or rolling the other way) drops
    // into it, and so does one whose drift a body in its way stops over it (a foe pressed
    // against the tank on the lip, or standing on the platform its head rises into): it waits,
    // and the tank rolls back for a run at it.
    int32 end = 0;
    const int32 hopSide = stick != 0 ? stick : rolling;
    if (m_aiInput.Get(B::kButton_Jump) == B::kPressed && hopSide != 0 &&
        IsAIGearArcLost(*graph, m_move.jumpSpeed, hopSide, m_move.maxRiseSpeed, true)) {
        m_aiInput.Release(B::kButton_Jump);
        end = hopSide;
    }
    // A roll that, pushed back from now, would still run on over an end that kills is pushed
    // back, unless a hop takes off at this speed (a route's leap over it, or one pressed now):
    // short of that, a hop at full speed still clears the middle pit. A parry's stand slides on
    // as the tank rolls, the stick let go (ridden at the pit, it slid 3.6 into it): none is
    // pressed that would.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 pushed = m_speedX * m_speedX / (2.0f * kPumbisAIGearPush * kPumbisAIGearTurnPush);
    const f32 slid = m_speedX * m_speedX / (2.0f * kPumbisAIGearBrake);
    if (rolling != 0 && m_aiInput.Get(B::kButton_Parry) == B::kPressed && navigator.IsEdgeDeadly(this, rolling, slid))
        m_aiInput.Release(B::kButton_Parry);
    // Only a hop that can start now spares the brake: in a toss's pose the route's leap waits,
    // its jump held, while the tank rolls on over the lip.
    int32 leap = 0;
    const bool leaping = navigator.IsLeapingOverVoid(this, &leap) && leap == rolling;
    const bool hopping = m_flags.HasAnyFlag(kAllow_Jump) && (m_aiInput.IsDown(B::kButton_Jump) || leaping);
    if (end == 0 && rolling != 0 && !hopping && navigator.IsEdgeDeadly(this, rolling, pushed)) end = rolling;
    if (end == 0) return;
    m_aiInput.Release(end < 0 ? B::kButton_Left : B::kButton_Right);
    if (rolling == end) m_aiInput.Press(end < 0 ? B::kButton_Right : B::kButton_Left);
}

bool btZidizoDovazu::GuardAITrip(BattleAIBrain* brain) {
    using B = BattleAICommandInput;
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph || m_inGear || brain->GetPressRow() != 1 || !IsOnGround() || !m_aiInput.IsDown(B::kButton_Attack))
        return false;
    const int32 side = IsFacingLeft() ? -1 : 1;
    const f32 x = GetPosition().x;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const f32 ahead = x + f32(side) * kPumbisAITripLookAhead;
    if (!IsAITripDeadly(*graph, ahead, side, graph->FindStandingSurface(ahead, feet) >= 0)) return false;
    m_aiInput.Release(side < 0 ? B::kButton_Left : B::kButton_Right);
    // Where the dive from here would be lost too, he walks the other way (turning as he goes),
    // if a dive that way comes down on something.
    const bool backSafe = !IsAITripDeadly(*graph, x, -side, true);
    if (IsAITripDeadly(*graph, x, side, true) && backSafe)
        m_aiInput.Press(side < 0 ? B::kButton_Right : B::kButton_Left);
    else
        m_aiInput.Release(side < 0 ? B::kButton_Right : B::kButton_Left);
    return true;
}

bool btZidizoDovazu::UpdateAICustomAttack(f32 dt) {
    BattleAIBrain* brain = GetBrain();
    if (brain && GuardAITrip(brain)) return true;
    const auto* foe = brain ? dynamic_cast<const btZidizoDovazu*>(brain->GetTarget()) : nullptr;
    if (!foe || foe == this) {
        m_aiLeap.phase = kAILeap_None;
        return false;
    }
    if (m_aiLeap.phase != kAILeap_None) return StepAILeap(foe, dt);
    return StartAILeap(brain, foe);
}

bool btZidizoDovazu::StartAILeap(BattleAIBrain* brain, const btZidizoDovazu* foe) {
    if (foe->GetAIHandBackTime() > kPumbisAILeapLead) {
        m_aiLeap.rolled = false;
        return false;
    }
    if (m_inGear || !IsOnGround() || m_state.GetState() >= kStateFirstOwn || brain->IsPressingRow() ||
        !m_flags.HasAnyFlag(kAllow_Jump))
        return false;
    f32 ahead = 0.0f;
    const bool loaded = IsAILoadedAt(foe, GetPosition(), &ahead);
    const bool path = !loaded && IsAIInWrenchPath(foe, GetPosition(), kPumbisAILeapLead, &ahead);
    if (!loaded && !path) return false;
    if (!m_aiLeap.rolled) {
        // Spread evenly at the level's rate, leaving the match's random numbers alone.
        m_aiLeap.rolled = true;
        const f32 rate = std::min(1.0f, kPumbisAILeapRateLow + kPumbisAILeapRateRise * brain->GetSkill());
        const f32 before = m_aiLeap.share;
        m_aiLeap.share += rate;
        m_aiLeap.go = std::floor(m_aiLeap.share) > std::floor(before);
    }
    if (!m_aiLeap.go) return false;
    const f32 toFoe = foe->GetPosition().x - GetPosition().x;
    m_aiLeap.side = toFoe < 0.0f ? -1.0f : 1.0f;
    const bool over = ahead <= kPumbisAILeapReach;
    // Farther off there is time to see the throw start before jumping.
    if (!over && !path && foe->GetState().GetState() != kStatePumbisThrow) return false;
    m_aiLeap.passX = foe->GetPosition().x + m_aiLeap.side * kPumbisAILeapPast;
    // Over him only where the far side has ground to come down on; else straight up.
    if (!over || !HasAIGroundBelow(tbVector3(m_aiLeap.passX, GetPosition().y, GetPosition().z), kPumbisAILandingDrop))
        m_aiLeap.passX = GetPosition().x;
    using B = BattleAICommandInput;
    m_aiInput.Release(B::kButton_Left);
    m_aiInput.Release(B::kButton_Right);
    m_aiInput.Press(B::kButton_Jump, BattleAINavigator::MoverOf(this).maxHold);
    m_aiLeap.phase = kAILeap_TakeOff;
    m_aiLeap.time = 0.0f;
    return true;
}

bool btZidizoDovazu::StepAILeap(const btZidizoDovazu* foe, f32 dt) {
    using B = BattleAICommandInput;
    const int32 across = m_aiLeap.side < 0.0f ? B::kButton_Left : B::kButton_Right;
    const int32 back = m_aiLeap.side < 0.0f ? B::kButton_Right : B::kButton_Left;
    m_aiLeap.time += dt;
    const int32 state = m_state.GetState();
    const bool jumping = state == kStateJump || state == kStateJumpRise || state == kStateAir;
    bool over = false;
    if (m_aiLeap.phase == kAILeap_TakeOff) {
        if (!IsOnGround()) m_aiLeap.phase = kAILeap_Air;
        over = m_aiLeap.time > kPumbisAITakeoffWait;
    } else if (m_aiLeap.phase == kAILeap_Air) {
        // Across until past him, then straight down behind him.
        const bool shortOfIt = (m_aiLeap.passX - GetPosition().x) * m_aiLeap.side > 0.0f;
        m_aiInput.Release(back);
        if (shortOfIt)
            m_aiInput.Press(across);
        else
            m_aiInput.Release(across);
        if (IsOnGround() && m_aiLeap.time > kPumbisAITakeoffWait) {
            m_aiLeap.phase = kAILeap_Down;
            m_aiLeap.time = 0.0f;
            m_aiInput.Release(across);
        }
        over = (!jumping && !IsOnGround()) || m_aiLeap.time > kPumbisAIAirLimit;
    } else {
        // Down: while his wrench is out, turn to him and throw.
        m_aiInput.Release(across);
        m_aiInput.Release(back);
        const f32 toFoe = foe->GetPosition().x - GetPosition().x;
        const bool facing = (toFoe < 0.0f) == IsFacingLeft();
        if (GetWrench() || foe->GetAIHandBackTime() <= kPumbisAIThrowLead || !CanAct() ||
            m_aiLeap.time > kPumbisAITurnLimit) {
            over = true;
        } else if (!facing) {
            m_aiInput.Press(toFoe < 0.0f ? B::kButton_Left : B::kButton_Right);
        } else {
            m_aiInput.Press(B::kButton_Attack, kPumbisAITapTime);
            over = true;
        }
    }
    if (over) {
        m_aiLeap.phase = kAILeap_None;
        m_aiInput.Release(across);
        m_aiInput.Release(back);
    }
    return true;
}

bool btZidizoDovazu::CanAIRecover() const {
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const BattleNavGraph* graph = nav ? nav->GetGraph(mover) : nullptr;
    if (!graph) return true;
    const tbVector3 at = GetPosition();
    const f32 feet = at.y - mover.halfHeight + mover.margin;
    const int32 below = graph->FindSurfaceBelow(at.x, feet);
    return below < 0 || feet - graph->GetSurface(below).y > kAINoWayBackOver;
}
