#include "fighters/BattleAINavigator.h"

#include <cmath>

#include "fighters/BattleAICommandInput.h"
#include "fighters/btPlayer.h"
#include "physics/tbPhysicsShape.h"
#include "versus/BattleNavManager.h"

namespace {

/// A take-off point is hit within this (plus a frame's run).
constexpr f32 kNavigatorTakeoffReach = 0.3f;
/// Seconds of run short of a take-off point that count as taking off (a press made then comes
/// out in the air).
constexpr f32 kNavigatorLeapSoon = 0.1f;
/// In the air the stick lets go within this of the landing point.
constexpr f32 kNavigatorAirDeadband = 0.25f;
/// A target this much higher than the fighter, straight ahead, is jumped at without a route.
constexpr f32 kNavigatorJumpRise = 1.0f;
/// Less movement than this a frame, while pushing, counts as stuck.
constexpr f32 kNavigatorStuckMove = 0.01f;
/// How long a hop over what stops the fighter holds jump.
constexpr f32 kNavigatorHopHold = 0.15f;
/// A target whose point on its surface moves further than this is planned for again.
constexpr f32 kNavigatorGoalMove = 4.0f;
/// Feet this far above a surface's top still stand on it (a body settling on a slope).
constexpr f32 kNavigatorStandTolerance = 0.3f;
/// A body moving up or down slower than this may rest on a surface, its feet at most this far
/// into it.
constexpr f32 kNavigatorRestSpeed = 0.5f;
constexpr f32 kNavigatorRestDepth = 0.12f;
/// A flight's way is looked at this often across for the void under it (narrower than any gap
/// a body falls through).
constexpr f32 kNavigatorVoidStep = 0.5f;
/// How long the special is pressed for a recovery.
constexpr f32 kNavigatorSpecialHold = 0.1f;
/// A drop or jump link counts as under way when the fighter leaves the ground this near its
/// take-off point.
constexpr f32 kNavigatorFlightStartReach = 2.0f;
/// A wrapped landing further than this away horizontally lies across a side wrap.
constexpr f32 kNavigatorWrapFar = 8.0f;
/// Standing on nothing the graph knows, a surface this near (across and up or down) is the one.
constexpr f32 kNavigatorNearSurface = 2.0f;
/// A ledge is climbed back onto from this far inside its end.
constexpr f32 kNavigatorLedgeInset = 1.0f;
/// The edge test drops a body from this far past the edge.
constexpr f32 kNavigatorEdgeStep = 0.05f;
/// Off the stage with no air jump left, the recovery move is pressed within this of the ledge
/// (across), or at once this far below it.
constexpr f32 kNavigatorRecoverReach = 3.0f;
constexpr f32 kNavigatorRecoverDepth = 1.0f;

/// A flight whose feet fall this far below the top it meant to land on, over nothing, came up
/// short.
constexpr f32 kNavigatorShortFall = 0.3f;
/// A body that moves farther than this in one frame went through a wrap (no fighter runs or
/// falls half as fast).
constexpr f32 kNavigatorPortalJump = 4.0f;
/// A drop whose feet rise more than this in one frame is lifted by something else.
constexpr f32 kNavigatorDropRise = 0.05f;
/// A jump's body rising faster than this has gone off (a jump starts at well over 20).
constexpr f32 kNavigatorRiseSeen = 1.0f;
/// A body that comes down on a surface holds it with this much of its box at least; less, and
/// it slips off the corner (seen at 0.1, held at 0.25).
constexpr f32 kNavigatorFootHold = 0.2f;
/// In the air over ground, a drift is checked when a straight drop this far ahead is lost; its
/// flight is then flown with the stick held that way (as far as this).
constexpr f32 kNavigatorDriftLook = 1.0f;
constexpr f32 kNavigatorDriftFar = 20.0f;

int32 NavigatorSign(f32 v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

/// A parry, its miss or its counter: states that hold the body where it is in the air.
bool IsParryHold(int32 state) {
    return state == btPlayer::kStateParry || state == btPlayer::kStateParryMiss ||
           state == btPlayer::kStateParryCounter;
}

}  // namespace

void BattleAINavigator::Reset() {
    m_graph = nullptr;
    m_revision = 0;
    m_route = BattleNavGraph::Route();
    m_hasRoute = false;
    m_replan = true;
    m_step = 0;
    m_routeGoal = -1;
    m_routeGoalX = 0.0f;
    m_planSurface = -1;
    m_planAge = 0.0f;
    m_flying = -1;
    m_flightTime = 0.0f;
    m_inFlight = false;
    m_flightGivenUp = false;
    m_hasLast = false;
    m_stuckTime = 0.0f;
    m_hopTime = 0.0f;
    m_jumpWasDown = false;
    m_hasLastFeet = false;
}

BattleNavMover BattleAINavigator::MoverOf(const btPlayer* fighter) {
    BattleNavMover m;
    if (!fighter) return m;
    const PlayerMovement& move = fighter->GetMovement();
    m.walkSpeed = move.maxRunSpeed;
    m.jumpSpeed = move.jumpSpeed;
    // Held, the jump keeps its speed up to the block's longest hold; let go, it is cut to the
    // break speed after the shortest.
    m.riseCap = move.maxRiseSpeed;
    m.minHold = move.jumpMinHold;
    m.maxHold = move.jumpMaxHold;
    m.airJumps = int32(move.airJumps);
    m.airJumpSpeed = move.airJumpSpeed;
    if (fighter->GetGravity() < 0.0f) m.gravity = fighter->GetGravity();
    if (fighter->GetMaxFallSpeed() < 0.0f) m.maxFall = fighter->GetMaxFallSpeed();
    if (fighter->GetBody()) {
        const tbVector3 half = fighter->GetBodyShape().GetHalfExtentsRef();
        if (half.x > 0.0f && half.y > 0.0f) {
            // Rounded so that a body that breathes a little between frames keeps its graph.
            m.halfWidth = std::round(half.x * 20.0f) / 20.0f;
            m.halfHeight = std::round(half.y * 20.0f) / 20.0f;
            // The reported extents carry the broad phase's margin over the box in play.
            m.margin = (fighter->IsDoubleSize() ? 2.0f : 1.0f) * tbPhysicsShape::kBroadPhaseMargin;
        }
    }
    return m;
}

int32 BattleAINavigator::FindGroundSurface(const btPlayer* fighter) const {
    if (!m_graph || !fighter || !fighter->IsOnGround()) return -1;
    const BattleNavMover& m = m_graph->GetMover();
    const tbVector3 at = fighter->GetPosition();
    const f32 feet = at.y - m.halfHeight;
    const int32 surface = m_graph->FindStandingSurface(at.x, feet, kNavigatorStandTolerance);
    if (surface >= 0) return surface;
    // On the very lip, the body's box still holds an end that its middle has passed.
    f32 x = at.x;
    const int32 nearest = m_graph->FindNearestSurface(at.x, feet, &x);
    if (nearest < 0 || std::fabs(x - at.x) > m.halfWidth + kNavigatorEdgeStep ||
        std::fabs(m_graph->GetSurface(nearest).y - feet) > kNavigatorStandTolerance)
        return -1;
    return nearest;
}

int32 BattleAINavigator::FindSurfaceNearEnd(const btPlayer* fighter, int32 side, f32 within) const {
    if (side == 0) return -1;
    const int32 surface = FindGroundSurface(fighter);
    if (surface < 0) return -1;
    const f32 x = fighter->GetPosition().x;
    const BattleNavGraph::Surface& s = m_graph->GetSurface(surface);
    const f32 edge = side > 0 ? s.right : s.left;
    return std::fabs(edge - x) > within && (x - edge) * f32(side) < 0.0f ? -1 : surface;
}

bool BattleAINavigator::IsEndDeadly(int32 surface, int32 side, bool hazards) const {
    const BattleNavMover& m = m_graph->GetMover();
    const BattleNavGraph::Surface& s = m_graph->GetSurface(surface);
    // Stepped off slowly (a move that carries the fighter over the end and stops): straight
    // down from just past it. What a run would clear, a stumble may not. Beside a wall closer
    // than that (a gap about a body wide), the body slides down against the wall.
    f32 from = (side > 0 ? s.right : s.left) + f32(side) * (m.halfWidth + kNavigatorEdgeStep);
    for (f32 back = 0.0f; back < m.halfWidth && !m_graph->IsBodyClear(from, s.y); back += kNavigatorEdgeStep)
        from -= f32(side) * kNavigatorEdgeStep;
    if (hazards) return IsDropDeadly(from, s.y, surface);
    BattleNavGraph::Launch launch;
    launch.x = from;
    launch.feetY = s.y;
    launch.steerX = from;
    launch.ignore = surface;
    return FlyAndSlip(*m_graph, launch).lost;
}

bool BattleAINavigator::IsEdgeDeadly(const btPlayer* fighter, int32 side, f32 within) const {
    const int32 surface = FindSurfaceNearEnd(fighter, side, within);
    return surface >= 0 && IsEndDeadly(surface, side, true);
}

int32 BattleAINavigator::GetLipSide(const btPlayer* fighter) const {
    const int32 surface = FindGroundSurface(fighter);
    if (surface < 0) return 0;
    const BattleNavGraph::Surface& s = m_graph->GetSurface(surface);
    const f32 x = fighter->GetPosition().x;
    return x > s.right ? 1 : (x < s.left ? -1 : 0);
}

int32 BattleAINavigator::GetDeadlyLipSide(const btPlayer* fighter) const {
    const int32 side = GetLipSide(fighter);
    return side != 0 && IsEdgeDeadly(fighter, side, 0.0f) ? side : 0;
}

bool BattleAINavigator::IsFlightOverVoid(f32 x, f32 feet) const {
    if (!m_inFlight || !m_graph) return false;
    const f32 to = m_flightLink.landX;
    const int32 steps = int32(std::ceil(std::fabs(to - x) / kNavigatorVoidStep));
    for (int32 i = 0; i <= steps; ++i) {
        const f32 px = steps > 0 ? x + (to - x) * f32(i) / f32(steps) : x;
        if (IsDropDeadly(FitBody(px, feet), feet, -1)) return true;
    }
    return false;
}

f32 BattleAINavigator::FitBody(f32 x, f32 feetY) const {
    if (!m_graph || m_graph->IsBodyClear(x, feetY)) return x;
    const f32 reach = m_graph->GetMover().halfWidth;
    for (f32 d = kNavigatorEdgeStep; d <= reach; d += kNavigatorEdgeStep) {
        if (m_graph->IsBodyClear(x - d, feetY)) return x - d;
        if (m_graph->IsBodyClear(x + d, feetY)) return x + d;
    }
    return x;
}

f32 BattleAINavigator::SlideToWall(const BattleNavGraph& graph, f32 x, f32 feetY, f32 way) {
    // Never farther than the body's width: a flight's step is less than that.
    const f32 reach = 2.0f * graph.GetMover().halfWidth;
    for (f32 d = 0.0f; d < reach && graph.IsBodyClear(x + way * kNavigatorEdgeStep, feetY); d += kNavigatorEdgeStep)
        x += way * kNavigatorEdgeStep;
    return x;
}

bool BattleAINavigator::IsLeapingOverVoid(const btPlayer* fighter, int32* way) const {
    if (!m_graph || !fighter || !m_hasRoute || m_step >= m_route.count) return false;
    const BattleNavGraph::Link& link = m_graph->GetLink(m_route.links[m_step]);
    if (link.kind == BattleNavGraph::kLink_Walk) return false;
    const f32 x = fighter->GetPosition().x;
    if (way) *way = link.landX < link.takeoffX ? -1 : 1;
    const f32 soon = kNavigatorTakeoffReach + m_graph->GetMover().walkSpeed * kNavigatorLeapSoon;
    if (std::fabs(link.takeoffX - x) > soon) return false;
    const f32 feet = m_graph->GetSurface(link.from).y;
    const int32 steps = int32(std::ceil(std::fabs(link.landX - x) / kNavigatorVoidStep));
    for (int32 i = 1; i <= steps; ++i) {
        if (IsDropDeadly(FitBody(x + (link.landX - x) * f32(i) / f32(steps), feet), feet, -1)) return true;
    }
    return false;
}

bool BattleAINavigator::IsDropUnderWay(const btPlayer* fighter, int32 surface) const {
    if (!m_graph || !m_hasRoute || m_step >= m_route.count) return false;
    const BattleNavGraph::Link& link = m_graph->GetLink(m_route.links[m_step]);
    if (link.kind != BattleNavGraph::kLink_Drop || link.from != surface || link.dir == 0) return false;
    return (fighter->GetPosition().x - link.takeoffX) * f32(link.dir) > 0.0f && IsEdgeDeadly(fighter, link.dir, 0.0f);
}

bool BattleAINavigator::IsDropDeadly(f32 x, f32 feetY, int32 ignore) const {
    BattleNavGraph::Launch launch;
    launch.x = x;
    launch.feetY = feetY;
    launch.steerX = x;
    launch.ignore = ignore;
    return IsLaunchDeadly(*m_graph, launch);
}

bool BattleAINavigator::IsFallLost(f32 x, f32 feetY) const {
    if (!m_graph) return false;
    BattleNavGraph::Launch launch;
    launch.x = x;
    launch.feetY = feetY;
    launch.steerX = x;
    return FlyAndSlip(*m_graph, launch).lost;
}

bool BattleAINavigator::IsFallLostAlong(f32 x, f32 feetY, int32 way, f32 from, f32 to, f32 step) const {
    for (f32 d = from; d <= to; d += step) {
        if (IsFallLost(FitBody(x + f32(way) * d, feetY), feetY)) return true;
    }
    return false;
}

bool BattleAINavigator::IsLandingSlideLost(f32 x, f32 feetY, int32 side, f32 slide) const {
    if (!m_graph || side == 0) return false;
    BattleNavGraph::Launch launch;
    launch.x = x;
    launch.feetY = feetY;
    launch.steerX = x;
    const BattleNavGraph::Flight f = FlyAndSlip(*m_graph, launch);
    if (f.lost || f.surface < 0) return false;
    const f32 ground = m_graph->GetSurface(f.surface).y;
    for (f32 d = kNavigatorEdgeStep; d <= slide; d += kNavigatorEdgeStep) {
        const f32 px = f.bodyX + f32(side) * d;
        if (IsFallLost(FitBody(px, ground), ground)) return true;
    }
    return false;
}

bool BattleAINavigator::IsLaunchDeadly(const BattleNavGraph& graph, const BattleNavGraph::Launch& launch) {
    const BattleNavGraph::Flight f = FlyAndSlip(graph, launch);
    return f.lost || (f.surface >= 0 && graph.GetSurface(f.surface).hazard);
}

BattleNavGraph::Flight BattleAINavigator::FlyAndSlip(const BattleNavGraph& graph,
                                                     const BattleNavGraph::Launch& launch) {
    BattleNavGraph::Flight f = graph.Fly(launch);
    if (!f.lost && f.surface >= 0) {
        // A body that comes down on no more than the corner of a surface slips off it: where it
        // falls from there is where it ends.
        const BattleNavGraph::Surface& s = graph.GetSurface(f.surface);
        const f32 hw = graph.GetMover().halfWidth;
        if (std::fmin(f.bodyX + hw, s.right) - std::fmax(f.bodyX - hw, s.left) < kNavigatorFootHold) {
            BattleNavGraph::Launch slip;
            slip.x = f.bodyX;
            slip.feetY = f.feetY;
            slip.steerX = f.x;
            slip.ignore = f.surface;
            f = graph.Fly(slip);
        }
    }
    return f;
}

void BattleAINavigator::Press(const BattleAISteer& steer, BattleAICommandInput* input) {
    if (!input) return;
    const auto set = [input](int32 button, bool down) {
        if (down)
            input->Press(button);
        else
            input->Release(button);
    };
    set(BattleAICommandInput::kButton_Left, steer.moveX < 0);
    set(BattleAICommandInput::kButton_Right, steer.moveX > 0);
    set(BattleAICommandInput::kButton_Up, steer.up);
    set(BattleAICommandInput::kButton_Down, steer.down);
    set(BattleAICommandInput::kButton_Jump, steer.jump);
    // The special button is the brain's too (items): a recovery only taps it.
    if (steer.special) input->Press(BattleAICommandInput::kButton_Item, kNavigatorSpecialHold);
}

void BattleAINavigator::Plan(const BattleNavGraph& graph, int32 surface, f32 x, int32 goal, f32 goalX) {
    ++m_plans;
    m_replan = false;
    m_planAge = 0.0f;
    m_step = 0;
    m_flying = -1;
    m_routeGoal = goal;
    m_routeGoalX = goalX;
    m_hasRoute = graph.FindRoute(surface, x, goal, goalX, &m_route, m_jumpPenalty);
}

void BattleAINavigator::Steer(btPlayer* fighter, const tbVector3& target, f32 dt, BattleAISteer* out) {
    *out = BattleAISteer();
    if (!fighter) return;
    m_dt = dt > 0.0f ? dt : BattleNavGraph::kFlightStep;
    const BattleNavMover mover = MoverOf(fighter);
    // The fighter's position is its body's middle.
    const tbVector3 at = fighter->GetPosition();
    const f32 feet = at.y - mover.halfHeight;
    const bool grounded = fighter->IsOnGround();
    // Where the feet were at the last steer (for a landing).
    const f32 lastFeet = m_hasLastFeet ? m_lastFeet : feet;
    const f32 lastX = m_hasLastFeet ? m_lastX : at.x;
    m_lastFeet = feet;
    m_lastX = at.x;
    m_hasLastFeet = true;

    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(mover) : nullptr;
    if (graph && graph->GetSurfaceCount() == 0) graph = nullptr;
    if (graph != m_graph || (nav && nav->GetRevision() != m_revision)) {
        m_graph = graph;
        m_revision = nav ? nav->GetRevision() : 0;
        m_hasRoute = false;
        m_replan = true;
        m_flying = -1;
    }
    if (!graph) {
        SteerStraight(at, target, grounded, out);
        out->lost = !out->arrived;
        WatchStuck(at, grounded, dt, out);
        return;
    }
    m_planAge += dt;

    int32 goal = graph->FindGoalSurface(target.x, target.y);
    f32 goalX = goal >= 0 ? graph->GetSurface(goal).Clamp(target.x) : target.x;
    const int32 surface = grounded ? StandingSurface(*graph, at, feet) : -1;
    SteerRead read;
    read.at = at;
    read.target = target;
    read.feet = feet;
    read.lastFeet = lastFeet;
    read.lastX = lastX;
    read.halfHeight = mover.halfHeight;
    read.dt = dt;
    read.grounded = grounded;
    if (!grounded || surface < 0) {
        SteerInAir(fighter, *graph, read, out);
        return;
    }

    // On the ground: a flight that was under way has ended, or a jump is still leaving.
    m_flightGivenUp = false;
    if (m_inFlight) {
        if (HoldTakeoff(fighter, *graph, surface, at, dt, out)) return;
        if (m_flying >= 0 && m_hasRoute && surface == m_flightLink.to) {
            m_step = m_flying + 1;
        } else {
            m_replan = true;
        }
    }
    m_inFlight = false;
    m_flying = -1;
    m_flightTime = 0.0f;
    read.surface = surface;
    read.goal = goal;
    read.goalX = goalX;
    SteerOnGround(fighter, *graph, read, out);
}

int32 BattleAINavigator::StandingSurface(const BattleNavGraph& graph, const tbVector3& at, f32 feet) const {
    int32 surface = graph.FindStandingSurface(at.x, feet, kNavigatorStandTolerance);
    if (surface < 0) {
        // Standing where the arena was not when it was read (a travelling platform, a body the
        // graph leaves out): planned from the nearest surface, if one is close.
        f32 x = at.x;
        const int32 nearest = graph.FindNearestSurface(at.x, feet, &x);
        if (nearest >= 0 && std::fabs(x - at.x) + std::fabs(graph.GetSurface(nearest).y - feet) < kNavigatorNearSurface)
            surface = nearest;
    }
    return surface;
}

void BattleAINavigator::SteerInAir(btPlayer* fighter, const BattleNavGraph& graph, const SteerRead& read,
                                   BattleAISteer* out) {
    const tbVector3& at = read.at;
    const tbVector3& target = read.target;
    const f32 feet = read.feet, dt = read.dt;
    const bool grounded = read.grounded;
    if (m_inFlight && !grounded) m_flightAirborne = true;
    // A parry in the air holds the body and then lets it fall from where it hangs: a flight
    // over the void has lost the arc that was to carry it across, and steered on toward its
    // landing the parry's drift carried jumps off the citadel's right platform into the gap
    // beside it, short of the floor. (Over ground the flight's landing still holds.)
    const bool parrying = !grounded && IsParryHold(fighter->GetState().GetState());
    if (parrying && IsFlightOverVoid(at.x, feet)) GiveUpFlight();
    if (m_hopTime > 0.0f) {
        // A hop over what stopped the fighter holds jump for its short rise.
        m_hopTime -= dt;
        out->jump = true;
        m_jumpWasDown = true;
        out->moveX = NavigatorSign(target.x - at.x);
        return;
    }
    // Nothing under the body but the void: back to the nearest ledge. A body held still on
    // a surface in a state that is not a ground state (a parry's counter, a throw) sits a
    // little into it, and that surface is still under it.
    const f32 vy = fighter->GetBodyVelocity().y;
    const f32 rest = std::fabs(vy) < kNavigatorRestSpeed ? kNavigatorRestDepth : 0.0f;
    UpdateFlight(graph, at, read.lastFeet, read.lastX, vy);
    if (!grounded && !m_inFlight && graph.FindSurfaceBelow(at.x, feet + rest) < 0) {
        if (IsLanding(graph, at.x, feet, read.lastFeet, vy)) {
            // Down from a fall the route did not plan: planned anew from where it stands.
            m_hasRoute = false;
            m_replan = true;
            m_hasLast = false;
            return;
        }
        SteerOffStage(fighter, graph, at, vy, out);
        m_hasLast = false;
        return;
    }
    SteerAirborne(graph, at, vy, target, out);
    KeepOverGround(graph, at, feet, vy, out);
    if (parrying) KeepParryOverGround(at, feet, out);
    m_hasLast = false;
}

bool BattleAINavigator::HoldTakeoff(btPlayer* fighter, const BattleNavGraph& graph, int32 surface, const tbVector3& at,
                                    f32 dt, BattleAISteer* out) {
    const BattleNavGraph::Link& link = m_flightLink;
    // Back down on it after a flight that did not take (a move in the air, a knock), on the
    // lip of a deadly end the jump leaves by, it is planned anew: from there the jump starts
    // over the void, where elsewhere the fighter may well jump again from where it landed.
    const bool onLip = m_flightAirborne && GetDeadlyLipSide(fighter) == NavigatorSign(link.landX - at.x);
    if (surface == link.from && link.kind == BattleNavGraph::kLink_Jump && !onLip && m_takeoffWait < kTakeoffTime) {
        // A fighter whose jump winds up first stands a while after the press: its hold is
        // timed from when it starts to rise, as the plan flew it.
        m_takeoffWait += dt;
        RunFlightTime(fighter->GetBodyVelocity().y, true, dt);
        out->linkKind = link.kind;
        out->jump = true;
        out->moveX = TowardLanding(graph.GetSurface(surface), at.x, link.landX);
        m_hasLast = false;
        return true;
    }
    return false;
}

void BattleAINavigator::SteerOnGround(btPlayer* fighter, const BattleNavGraph& graph, const SteerRead& read,
                                      BattleAISteer* out) {
    const tbVector3& at = read.at;
    const tbVector3& target = read.target;
    const f32 dt = read.dt;
    const int32 surface = read.surface;
    int32 goal = read.goal;
    f32 goalX = read.goalX;
    if (IsDropUnderWay(fighter, surface)) {
        // Over the lip of a drop across a deadly gap, the drop is under way: a new plan made there
        // turned the body back on the lip, and it slipped off into the gap with the stick held
        // toward the wall it meant to leave (the digger, off the floor's end at the side gaps).
        SteerGrounded(graph, surface, at, target, out);
        WatchStuck(at, true, dt, out);
        return;
    }
    if (LeaveCrowdedLedge(fighter, surface, out)) {
        m_hasLast = false;
        return;
    }
    if (goal < 0) {
        SteerStraight(at, target, true, out);
        out->lost = !out->arrived;
        WatchStuck(at, true, dt, out);
        return;
    }
    // A goal that no route reaches from here (a wall's top higher than any jump) is waited for
    // at the nearest point the fighter can get to: jumping at the wall gets it nowhere.
    bool standIn = false;
    {
        f32 x = goalX;
        const int32 reachable = graph.FindReachableGoal(surface, goal, target.x, target.y - read.halfHeight, &x);
        if (reachable >= 0 && reachable != goal) {
            goal = reachable;
            goalX = x;
            standIn = true;
        }
    }
    if (surface == goal) {
        // The last run: along the target's own surface (or the nearest one in reach).
        m_hasRoute = false;
        m_replan = true;
        SteerGrounded(graph, surface, at, tbVector3(goalX, target.y, target.z), out);
        if (standIn) {
            out->lost = true;
            out->arrived = false;
        }
        WatchStuck(at, true, dt, out);
        return;
    }

    if (m_hasRoute) {
        // Where the route expects the fighter: the surface one of its next links leaves from.
        int32 on = -1;
        for (int32 i = m_step; i < m_route.count && on < 0; ++i) {
            if (graph.GetLink(m_route.links[i]).from == surface) on = i;
        }
        if (on < 0) {
            m_replan = true;
        } else {
            m_step = on;
        }
        if (m_routeGoal != goal || std::fabs(m_routeGoalX - goalX) > kNavigatorGoalMove) m_replan = true;
    }
    // Without a route the search is not run again every frame: only for a new goal or surface,
    // or once the replan interval is up.
    const bool moved = m_routeGoal != goal || m_planSurface != surface;
    if (m_replan || m_planAge >= kReplanInterval || (!m_hasRoute && moved)) {
        Plan(graph, surface, at.x, goal, goalX);
        m_planSurface = surface;
    }
    if (!m_hasRoute || m_step >= m_route.count) {
        // No way there: straight at it, which gets as near as the arena allows.
        m_hasRoute = false;
        SteerStraight(at, target, true, out);
        out->lost = true;
        out->arrived = false;
        WatchStuck(at, true, dt, out);
        return;
    }
    SteerGrounded(graph, surface, at, target, out);
    out->lost = standIn;
    // A drop onto a body waits short of the edge for it to clear. Standing there is no run into
    // a wall: held as a push, the wait turned into a hop toward the drop after the stuck time.
    if (out->linkKind == BattleNavGraph::kLink_Drop && !out->jump && IsDropIntoABody(fighter)) out->moveX = 0;
    WatchStuck(at, true, dt, out);
}

void BattleAINavigator::UpdateFlight(const BattleNavGraph& graph, const tbVector3& at, f32 lastFeet, f32 lastX,
                                     f32 vy) {
    const f32 feet = at.y - graph.GetMover().halfHeight;
    const f32 rest = std::fabs(vy) < kNavigatorRestSpeed ? kNavigatorRestDepth : 0.0f;
    // Just off the take-off surface of a drop or a jump: that link is under way, even where
    // nothing is under the body yet (a drop into a wrap).
    if (!m_inFlight && !m_flightGivenUp && m_hasRoute && m_step < m_route.count) {
        const BattleNavGraph::Link& link = graph.GetLink(m_route.links[m_step]);
        if (link.kind != BattleNavGraph::kLink_Walk && std::fabs(at.x - link.takeoffX) < kNavigatorFlightStartReach)
            StartFlight(link);
    }
    // A wrap moves the body across the arena in one frame.
    if (m_inFlight &&
        (std::fabs(feet - lastFeet) > kNavigatorPortalJump || std::fabs(at.x - lastX) > kNavigatorPortalJump))
        m_flightWrapped = true;
    // A drop down a floor's gap only falls: one that rises before it has come out of the wrap,
    // or that a charged move is held through (it goes off in the gap: the alchemist's burst,
    // charged as she walked off, carried her under the overhang), is carried by a move of the
    // fighter's own, and what is left is the way back to a ledge. (A dash carried over the lip
    // falls on down the gap.)
    if (m_inFlight && m_flightLink.wraps && m_flightLink.kind == BattleNavGraph::kLink_Drop && !m_flightWrapped &&
        (feet - lastFeet > kNavigatorDropRise || m_chargeHeld)) {
        m_inFlight = false;
        m_flying = -1;
        m_flightGivenUp = true;
    }
    // A flight that came up short (falling below the top it meant to land on, nothing under
    // it) is over: the way back to a ledge is all that is left. A flight through a floor's
    // wrap falls below its landing's top on the way there: only once it has come out.
    if (m_inFlight && (!m_flightLink.wraps || m_flightWrapped) && vy < 0.0f && m_flightLink.to >= 0 &&
        m_flightLink.to < graph.GetSurfaceCount() && feet < graph.GetSurface(m_flightLink.to).y - kNavigatorShortFall &&
        graph.FindSurfaceBelow(at.x, feet + rest) < 0) {
        m_inFlight = false;
        m_flying = -1;
    }
}

void BattleAINavigator::SteerGrounded(const BattleNavGraph& graph, int32 surface, const tbVector3& at,
                                      const tbVector3& target, BattleAISteer* out) {
    const BattleNavMover& m = graph.GetMover();
    if (!m_hasRoute || m_step >= m_route.count) {
        // Along the surface to the target's point.
        const f32 dx = target.x - at.x;
        out->arrived = std::fabs(dx) <= kArriveDistance;
        if (!out->arrived) out->moveX = NavigatorSign(dx);
        m_jumpWasDown = false;
        (void)surface;
        return;
    }
    const BattleNavGraph::Link& link = graph.GetLink(m_route.links[m_step]);
    out->linkKind = link.kind;
    const f32 toTakeoff = link.takeoffX - at.x;
    switch (link.kind) {
        case BattleNavGraph::kLink_Walk:
        case BattleNavGraph::kLink_Drop:
            // Run at the edge and over it; the next frames are in the air or on the next surface.
            out->moveX = link.dir != 0 ? link.dir : NavigatorSign(toTakeoff);
            // Past the take-off point on the take-off surface: a body whose feet still hold the
            // edge (wider than its box) walks on over it; one farther past walks back.
            if (link.dir != 0 && NavigatorSign(toTakeoff) == -link.dir &&
                std::fabs(toTakeoff) >
                    kNavigatorTakeoffReach + (link.kind == BattleNavGraph::kLink_Drop ? m.halfWidth : 0.0f))
                out->moveX = -link.dir;
            m_jumpWasDown = false;
            break;
        case BattleNavGraph::kLink_Jump: {
            const f32 reach = kNavigatorTakeoffReach + m.walkSpeed * m_dt;
            if (std::fabs(toTakeoff) > reach) {
                out->moveX = NavigatorSign(toTakeoff);
                m_jumpWasDown = false;
                break;
            }
            out->moveX = TowardLanding(graph.GetSurface(surface), at.x, link.landX);
            if (m_jumpWasDown) {
                // The button goes up a frame before the jump so that it reads as a press.
                m_jumpWasDown = false;
                break;
            }
            out->jump = true;
            m_jumpWasDown = true;
            StartFlight(link);
            m_takeoffWait = 0.0f;
            m_risen = false;
            m_flightAirborne = false;
            break;
        }
        default: break;
    }
}

int32 BattleAINavigator::TowardLanding(const BattleNavGraph::Surface& from, f32 x, f32 landX) {
    const int32 way = NavigatorSign(landX - x);
    // A body come down with its middle past the end it would leave by (on a block's narrow end)
    // holds on by its corner: a step that way before the jump has left slips it off.
    const bool over = way > 0 ? x > from.right : (way < 0 && x < from.left);
    return over ? 0 : way;
}

bool BattleAINavigator::IsSunkInGap(const BattleNavGraph& graph, int32 from, const tbVector3& at) {
    if (from < 0 || from >= graph.GetSurfaceCount()) return false;
    const f32 feet = at.y - graph.GetMover().halfHeight;
    return feet < graph.GetSurface(from).y - kNavigatorShortFall && graph.FindSurfaceBelow(at.x, feet) < 0;
}

void BattleAINavigator::KeepParryOverGround(const tbVector3& at, f32 feet, BattleAISteer* out) const {
    // The parry's drift is slow and its fall comes soon, so the drop is looked at where the drift
    // takes the body, fitted beside a wall it meets: below a floor's top, a wall beside the gap
    // stops the body over the gap (read from inside the wall, the drop looked safe).
    for (f32 d = kNavigatorVoidStep; out->moveX != 0 && d <= kNavigatorDriftLook; d += kNavigatorVoidStep) {
        if (IsDropDeadly(FitBody(at.x + f32(out->moveX) * d, feet), feet, -1)) out->moveX = 0;
    }
}

void BattleAINavigator::GiveUpFlight() {
    m_inFlight = false;
    m_flying = -1;
    m_flightGivenUp = true;
}

void BattleAINavigator::StartFlight(const BattleNavGraph::Link& link) {
    m_flying = m_step;
    m_flightLink = link;
    m_inFlight = true;
    m_flightWrapped = false;
    m_airJumped = false;
    m_risen = true;
    m_flightTime = 0.0f;
}

void BattleAINavigator::RunFlightTime(f32 vy, bool grounded, f32 dt) {
    if (m_inFlight && m_flightLink.kind == BattleNavGraph::kLink_Jump && !m_risen) {
        // A jump that winds up first rises only after its wind-up, which may shake the body
        // off its ground contact a frame early (the spade knight's): the hold is timed from
        // the first frame seen rising, as the plan flew it. One that never rises (a ceiling
        // over the take-off) runs its time after the take-off wait, so that it is not held on.
        if (!grounded) m_takeoffWait += dt;
        m_risen = vy > kNavigatorRiseSeen || m_takeoffWait >= kTakeoffTime;
        if (!m_risen) return;
    }
    m_flightTime += dt;
}

void BattleAINavigator::SteerAirborne(const BattleNavGraph& graph, const tbVector3& at, f32 vy, const tbVector3& target,
                                      BattleAISteer* out) {
    RunFlightTime(vy, false, m_dt);
    f32 aim = target.x;
    if (!m_inFlight && !m_flightGivenUp && m_hasRoute && m_step < m_route.count) {
        const BattleNavGraph::Link& link = graph.GetLink(m_route.links[m_step]);
        if (link.kind != BattleNavGraph::kLink_Walk) {
            // Off the edge of a drop: the link is under way.
            StartFlight(link);
        } else {
            out->linkKind = link.kind;
            aim = at.x + f32(link.dir);
        }
    }
    if (m_inFlight) {
        const BattleNavGraph::Link& link = m_flightLink;
        out->linkKind = link.kind;
        aim = link.landX;
        // A flight through a side wrap lands across the arena: it keeps its way until it comes
        // out (a wrap through the floor lands about where it fell). Sunk into a floor's gap on
        // the way to its wrap, it falls straight: a fighter that clings to a wall it is pushed
        // against would hang on the gap's side, and out of the wrap all the fall above its
        // landing is left to drift there.
        if (link.wraps && std::fabs(link.landX - at.x) > kNavigatorWrapFar)
            aim = at.x + f32(link.dir != 0 ? link.dir : NavigatorSign(link.landX - at.x));
        else if (link.wraps && !m_flightWrapped && IsSunkInGap(graph, link.from, at))
            aim = at.x;
        if (link.kind == BattleNavGraph::kLink_Jump && m_flightTime < link.hold) {
            out->jump = true;
            m_jumpWasDown = true;
        } else if (link.airJumpAt >= 0.0f && !m_airJumped && m_flightTime >= link.airJumpAt) {
            // The air jump is a fresh press: the button is up for a frame first.
            if (!m_jumpWasDown) {
                out->jump = true;
                m_airJumped = true;
            }
        }
    }
    if (!out->jump) m_jumpWasDown = false;
    const f32 dx = aim - at.x;
    if (std::fabs(dx) > kNavigatorAirDeadband) out->moveX = NavigatorSign(dx);
}

bool BattleAINavigator::IsBesideFlightLanding(f32 x) const {
    if (!m_inFlight || !m_graph) return false;
    const BattleNavGraph::Link& link = m_flightLink;
    const int32 count = m_graph->GetSurfaceCount();
    if (link.kind != BattleNavGraph::kLink_Jump || link.wraps || link.to < 0 || link.to >= count || link.from < 0 ||
        link.from >= count)
        return false;
    // Only a jump up onto what it lands on, its top reached by the jump's rise up the face, and
    // on a route that goes on from there: one that ends there is at its goal once down.
    if (!m_hasRoute || m_flying < 0 || m_flying + 1 >= m_route.count) return false;
    const BattleNavGraph::Surface& s = m_graph->GetSurface(link.to);
    if (s.y <= m_graph->GetSurface(link.from).y) return false;
    return x < s.left || x > s.right;
}

bool BattleAINavigator::IsLanding(const BattleNavGraph& graph, f32 x, f32 feet, f32 lastFeet, f32 vy) {
    // On its landing frame a falling body's feet sit up to a frame's fall into the surface under
    // its middle, before the ground contact is read: it has not left the arena. Only a surface
    // whose top the feet passed since the last frame counts (a body that rose through a one-way
    // platform and sinks back under it is not landing), and only under the body's middle (one
    // sliding down beside a ledge holds it with no more than the edge of its box).
    if (vy >= 0.0f) return false;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        if (x >= s.left && x <= s.right && feet <= s.y && lastFeet >= s.y) return true;
    }
    return false;
}

bool BattleAINavigator::IsFlightDeadly(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy,
                                       int32 moveX) const {
    BattleNavGraph::Launch launch;
    launch.x = at.x;
    launch.feetY = feet;
    launch.vy = vy;
    launch.steerX = at.x + f32(moveX) * kNavigatorDriftFar;
    return IsLaunchDeadly(graph, launch);
}

void BattleAINavigator::KeepOverGround(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy,
                                       BattleAISteer* out) const {
    // A planned flight lands where its plan says; only a drift of the fighter's own (toward a
    // target in the air, a wander) is checked. Most frames the ground ahead is safe.
    if (m_inFlight) return;
    // Coming down with its middle past the end of what is under it, a body slips off the corner:
    // it drifts back over the surface.
    const int32 below = graph.FindSurfaceBelow(at.x, feet);
    if (below >= 0) {
        const BattleNavGraph::Surface& s = graph.GetSurface(below);
        const int32 side = at.x > s.right ? 1 : (at.x < s.left ? -1 : 0);
        if (side != 0 && (IsDropDeadly(at.x + f32(side) * graph.GetMover().halfWidth, feet, below) ||
                          IsSlipBesideWallLost(graph, at, feet, vy, out->moveX))) {
            out->moveX = -side;
            return;
        }
    }
    if (out->moveX == 0 || !IsDropDeadly(at.x + f32(out->moveX) * kNavigatorDriftLook, feet, -1)) return;
    if (!IsFlightDeadly(graph, at, feet, vy, out->moveX)) return;
    // Held still it comes down on what is under it, or turned back on what it left.
    if (!IsFlightDeadly(graph, at, feet, vy, 0))
        out->moveX = 0;
    else if (!IsFlightDeadly(graph, at, feet, vy, -out->moveX))
        out->moveX = -out->moveX;
}

bool BattleAINavigator::IsSlipBesideWallLost(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy,
                                             int32 moveX) const {
    // Below the top of a wall beside it (the citadel's side gaps, 1.6 wide between the floor's
    // face and a side platform's corner) the drop past the corner, read with the box against the
    // wall, looks like it holds. Steered toward a foe past the wall the box only rubs its face,
    // and the stick, turned back to the corner each time the middle came over it and then on
    // toward the foe, held the body in the gap until it fell. Here the fall from where the body
    // is, slip and all, is what tells, and the stick's way counts only where it lands the body.
    const f32 x = FitBody(at.x, feet);
    if (!IsFallLost(x, feet)) return false;
    BattleNavGraph::Launch launch;
    launch.x = x;
    launch.feetY = feet;
    launch.vy = vy;
    launch.steerX = x + f32(moveX) * kNavigatorDriftFar;
    return FlyAndSlip(graph, launch).lost;
}

bool BattleAINavigator::AimAtLedge(const BattleNavGraph& graph, f32 x, f32 feet, tbVector3* toLedge, int32* surface) {
    f32 ledgeX = x;
    const int32 nearest = graph.FindNearestSurface(x, feet, &ledgeX);
    if (nearest < 0) return false;
    const BattleNavGraph::Surface& s = graph.GetSurface(nearest);
    // A little inside the ledge, so that the body comes down on it and not beside it.
    const f32 inset = std::fmin(kNavigatorLedgeInset, 0.5f * (s.right - s.left));
    const f32 aim = ledgeX <= s.left ? s.left + inset : (ledgeX >= s.right ? s.right - inset : ledgeX);
    *toLedge = tbVector3(aim - x, s.y - feet, 0.0f);
    *surface = nearest;
    return true;
}

void BattleAINavigator::SteerOffStage(const btPlayer* fighter, const BattleNavGraph& graph, const tbVector3& at, f32 vy,
                                      BattleAISteer* out) {
    out->offStage = true;
    m_hasRoute = false;
    m_replan = true;
    const BattleNavMover& m = graph.GetMover();
    const f32 feet = at.y - m.halfHeight;
    tbVector3 toLedge;
    int32 nearest = -1;
    if (!AimAtLedge(graph, at.x, feet, &toLedge, &nearest)) return;
    const BattleNavGraph::Surface& s = graph.GetSurface(nearest);
    const f32 dx = toLedge.x;
    if (std::fabs(dx) > kNavigatorAirDeadband) out->moveX = NavigatorSign(dx);
    out->ledgeDX = dx;
    out->ledgeDY = toLedge.y;
    const bool below = feet < s.y + 0.5f;
    const bool jumpsLeft = fighter && int32(fighter->GetAirJumpCount()) < m.airJumps;
    // A fighter who floats down with jump held keeps it held as it sinks with no air jump
    // left: the slow fall carries it much farther in than a drop does.
    if (!jumpsLeft && vy <= 0.0f && fighter && fighter->IsAIHoverFall()) {
        out->jump = true;
        m_jumpWasDown = true;
    }
    if (below && vy <= 0.0f) {
        if (jumpsLeft) {
            // Each air jump is a fresh press.
            out->jump = !m_jumpWasDown;
            m_jumpWasDown = out->jump;
            return;
        }
        // A recovery move that rises straight up is wasted far out: the fighter drifts in
        // first, and presses it once the ledge is near or the fall has gone deep.
        if (std::fabs(dx) > kNavigatorRecoverReach && feet > s.y - kNavigatorRecoverDepth) return;
        out->up = true;
        out->special = true;
    } else if (below && m_jumpWasDown) {
        out->jump = true;
        return;
    }
    m_jumpWasDown = false;
}

void BattleAINavigator::SteerStraight(const tbVector3& at, const tbVector3& target, bool grounded, BattleAISteer* out) {
    const f32 dx = target.x - at.x, dy = target.y - at.y;
    out->arrived = dx * dx + dy * dy < kArriveDistance * kArriveDistance;
    if (out->arrived) return;
    if (dx > kArriveDistance) out->moveX = 1;
    if (dx < -kArriveDistance) out->moveX = -1;
    if (grounded && dy > kNavigatorJumpRise) {
        out->jump = !m_jumpWasDown;
        m_jumpWasDown = out->jump;
    } else if (!grounded && m_jumpWasDown && dy > 0.0f) {
        out->jump = true;
    } else {
        m_jumpWasDown = false;
    }
}

void BattleAINavigator::WatchStuck(const tbVector3& at, bool grounded, f32 dt, BattleAISteer* out) {
    if (m_hopTime > 0.0f) {
        m_hopTime -= dt;
        out->jump = true;
        m_jumpWasDown = true;
        m_hasLast = false;
        return;
    }
    const bool pushing = grounded && out->moveX != 0 && !out->jump;
    if (pushing && m_hasLast && std::fabs(at.x - m_last.x) < kNavigatorStuckMove) {
        m_stuckTime += dt;
    } else if (!pushing || !m_hasLast || std::fabs(at.x - m_last.x) >= kNavigatorStuckMove) {
        m_stuckTime = 0.0f;
    }
    m_last = at;
    m_hasLast = true;
    if (m_stuckTime >= kStuckTime && !m_jumpWasDown) {
        m_stuckTime = 0.0f;
        m_hopTime = kNavigatorHopHold;
        out->jump = true;
        m_jumpWasDown = true;
        // What stopped the fighter may be something the route did not know of.
        m_replan = true;
    }
}
