// The navigator beside other fighters' bodies: bodies push each other, so a drop onto ground a
// body stands on comes up short against it.
#include "fighters/BattleAINavigator.h"

#include <cmath>
#include <limits>

#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"

namespace {

/// Nearer its end than this, a drop looks at the bodies in its way: farther than a run slides
/// on once the stick is let go (the claw digger's slid 0.7 onto the side gap's lip).
constexpr f32 kDropLook = 1.5f;
/// A body this near the drop's way is walking into it by the time the drop lands.
constexpr f32 kDropWayStep = 0.5f;
/// A drop's way to its landing is looked down from every this much for a fall that is lost (a
/// gap hardly wider than a body loses it only near its middle).
constexpr f32 kDropGapLookStep = 0.1f;
/// Another body this far above the drop's take-off, or less, is in its way (one that jumps up
/// from where the drop lands comes down there again).
constexpr f32 kDropWayHeadroom = 3.0f;
/// A body this near the fighter's box on the side it drops to holds it on the lip it stands on:
/// pressed against it, the fighter stands there, and stepping back in is safe.
constexpr f32 kDropLipHoldNear = 0.3f;
/// A ledge shorter than this holds no two fighters side by side: their push boxes press each
/// other apart, and on the citadel's side platforms (2.4) one of two was pushed past the end.
constexpr f32 kTwoBodiesRun = 4.0f * btPlayer::kSensorHalfWidth;
/// A closing speed every body beside has, whichever way it moves.
constexpr f32 kAnyCrossing = -std::numeric_limits<f32>::infinity();

/// The fighter in `slot` when it is one other than `fighter`, alive in the match; else null.
const btPlayer* OtherFighterIn(gkEnv* screen, int32 slot, const btPlayer* fighter) {
    gkEnvPlayer* player = screen->GetPlayer(slot);
    auto* other = player ? dynamic_cast<const btPlayer*>(player->GetActor()) : nullptr;
    return other && other != fighter && other->IsActive() && !other->IsInDeathState() ? other : nullptr;
}

}  // namespace

bool BattleAINavigator::IsDropIntoABody(const btPlayer* fighter) const {
    if (!m_graph || !fighter || !fighter->IsOnGround() || !m_hasRoute || m_step >= m_route.count) return false;
    const BattleNavGraph::Link& link = m_graph->GetLink(m_route.links[m_step]);
    // Only before the drop is under way (a body on its lip turned back slips off), and only off
    // an end that kills: a drop onto a body over solid ground costs nothing. A body pressed
    // against the fighter on its lip holds it there: the run at a foe on the citadel's left
    // platform's corner stood on the floor's lip until the foe jumped, then slid into the gap
    // under it, its drift blocked by the rising body.
    if (link.kind != BattleNavGraph::kLink_Drop || link.dir == 0) return false;
    // A drop onto a crowded ledge waits short of any end: where it lands, the bodies push.
    const bool crowded = IsLandingCrowded(fighter, link);
    if (crowded ? FindSurfaceNearEnd(fighter, link.dir, kDropLook) < 0 : !IsEdgeDeadly(fighter, link.dir, kDropLook))
        return false;
    const int32 lip = GetLipSide(fighter);
    if (lip != 0 && (lip != link.dir || !IsBodyBeside(fighter, lip, kDropLipHoldNear, kDropWayHeadroom))) return false;
    if (crowded) return true;
    const BattleNavMover& mover = m_graph->GetMover();
    // The drop's way: the body from the take-off end to where it lands, and a step around it
    // for a body walking in; from the landing's ground up to above the take-off.
    const f32 room = mover.halfWidth + kDropWayStep;
    const f32 left = std::fmin(link.takeoffX, link.landX) - room;
    const f32 right = std::fmax(link.takeoffX, link.landX) + room;
    const f32 bottom = m_graph->GetSurface(link.to).y;
    const f32 top = m_graph->GetSurface(link.from).y + 2.0f * mover.halfHeight + kDropWayHeadroom;
    return IsOtherBodyIn(fighter, left, right, bottom, top);
}

bool BattleAINavigator::IsFlightDropMetByBody(const btPlayer* fighter) const {
    const BattleNavGraph::Link& link = m_flightLink;
    if (!m_inFlight || !m_graph || !fighter || link.kind != BattleNavGraph::kLink_Drop || link.to < 0) return false;
    if (fighter->GetBodyVelocity().y >= 0.0f) return false;
    const BattleNavMover& mover = m_graph->GetMover();
    const tbVector3 at = fighter->GetPosition();
    const f32 feet = at.y - mover.halfHeight;
    const int32 way = link.landX < at.x ? -1 : 1;
    const f32 left = std::fmin(at.x, link.landX) - mover.halfWidth;
    const f32 right = std::fmax(at.x, link.landX) + mover.halfWidth;
    if (!IsOtherBodyIn(fighter, left, right, m_graph->GetSurface(link.to).y, feet + 2.0f * mover.halfHeight))
        return false;
    if (IsFallLost(FitBody(at.x, feet), feet)) return false;
    return IsFallLostAlong(at.x, feet, way, kDropGapLookStep, std::fabs(link.landX - at.x), kDropGapLookStep);
}

bool BattleAINavigator::IsLandingCrowded(const btPlayer* fighter, const BattleNavGraph::Link& link) const {
    if (!m_graph || link.to < 0 || link.from < 0) return false;
    return IsLedgeCrowded(fighter, link.to, m_graph->GetSurface(link.from).y);
}

bool BattleAINavigator::IsLedgeCrowded(const btPlayer* fighter, int32 surface, f32 over) const {
    if (!m_graph || surface < 0 || surface >= m_graph->GetSurfaceCount()) return false;
    const BattleNavGraph::Surface& s = m_graph->GetSurface(surface);
    if (s.right - s.left >= kTwoBodiesRun) return false;
    // Pushed onto a hazard, a body is hurt and held up: only a loss counts.
    if (!IsEndDeadly(surface, -1, false) && !IsEndDeadly(surface, 1, false)) return false;
    const BattleNavMover& mover = m_graph->GetMover();
    const f32 top = std::fmax(over, s.y) + 2.0f * mover.halfHeight + kDropWayHeadroom;
    return IsOtherBodyIn(fighter, s.left, s.right, s.y, top);
}

bool BattleAINavigator::FindLedgeLeap(const btPlayer* fighter, int32 surface, BattleNavGraph::Link* leap) const {
    const BattleNavGraph& graph = *m_graph;
    const BattleNavMover& mover = graph.GetMover();
    const tbVector3 at = fighter->GetPosition();
    const f32 holds[2] = {mover.maxHold, 0.0f};
    bool found = false;
    f32 best = 0.0f;
    for (int32 i = 0; i < graph.GetLinkCountFrom(surface); ++i) {
        const BattleNavGraph::Link& link = graph.GetLink(graph.GetFirstLink(surface) + i);
        if (link.kind != BattleNavGraph::kLink_Jump || link.wraps) continue;
        const BattleNavGraph::Surface& to = graph.GetSurface(link.to);
        // Onto ground that holds two bodies and loses nobody at once: the floor, the middle.
        if (to.hazard || to.moving || to.right - to.left < kTwoBodiesRun) continue;
        // A body between the fighter and that ground stops the leap over the gap.
        const int32 way = link.landX > at.x ? 1 : -1;
        if (IsBodyBeside(fighter, way, std::fabs(link.landX - at.x), kDropWayHeadroom)) continue;
        for (f32 hold : holds) {
            // The whole rise first, over a body coming down; then the planned hold.
            BattleNavGraph::Launch launch;
            launch.x = at.x;
            launch.feetY = graph.GetSurface(surface).y;
            launch.jump = true;
            launch.hold = hold > 0.0f ? hold : link.hold;
            launch.steerX = link.landX;
            launch.airJumpAt = link.airJumpAt;
            const BattleNavGraph::Flight f = FlyAndSlip(graph, launch);
            if (f.lost || f.surface != link.to) continue;
            if (!found || f.time < best) {
                *leap = link;
                leap->takeoffX = at.x;
                leap->hold = launch.hold;
                best = f.time;
                found = true;
            }
            break;
        }
    }
    return found;
}

bool BattleAINavigator::LeaveCrowdedLedge(const btPlayer* fighter, int32 surface, BattleAISteer* out) {
    if (!m_graph || m_chargeHeld || !IsLedgeCrowded(fighter, surface, m_graph->GetSurface(surface).y)) return false;
    // A body whose middle stands past an end that kills slips off as it leaves the ground: the
    // brain steps it back in first.
    const int32 lip = GetDeadlyLipSide(fighter);
    if (lip != 0 && !IsBodyBeside(fighter, -lip, kDropLipHoldNear, kDropWayHeadroom)) return false;
    if (fighter->GetState().GetState() > btPlayer::kStateSkid) return false;
    BattleNavGraph::Link leap;
    if (!FindLedgeLeap(fighter, surface, &leap)) return false;
    if (lip != 0 && (leap.landX - fighter->GetPosition().x) * f32(lip) <= 0.0f) return false;
    out->linkKind = leap.kind;
    if (m_jumpWasDown) {
        // The button goes up a frame before the jump so that it reads as a press.
        m_jumpWasDown = false;
        return true;
    }
    out->moveX = TowardLanding(m_graph->GetSurface(surface), fighter->GetPosition().x, leap.landX);
    out->jump = true;
    m_jumpWasDown = true;
    // Flown as a route's jump (its landing steered for), and planned anew once down.
    m_hasRoute = false;
    m_replan = true;
    StartFlight(leap);
    m_flying = -1;
    m_takeoffWait = 0.0f;
    m_risen = false;
    m_flightAirborne = false;
    return true;
}

bool BattleAINavigator::IsBodyBeside(const btPlayer* fighter, int32 side, f32 near, f32 headroom) {
    return IsBodyClosingIn(fighter, side, near, headroom, kAnyCrossing);
}

bool BattleAINavigator::IsBodyClosingIn(const btPlayer* fighter, int32 side, f32 near, f32 headroom, f32 closing) {
    auto* screen = fighter ? dynamic_cast<gkEnv*>(fighter->GetEnv()) : nullptr;
    if (!screen || side == 0) return false;
    const BattleNavMover self = MoverOf(fighter);
    const tbVector3 at = fighter->GetPosition();
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        const btPlayer* other = OtherFighterIn(screen, slot, fighter);
        if (!other) continue;
        const BattleNavMover m = MoverOf(other);
        const tbVector3 there = other->GetPosition();
        // Its middle on that side, its box (not the graph's wider body) within `near` of ours.
        const f32 ahead = (there.x - at.x) * f32(side);
        if (ahead <= 0.0f || ahead - (self.halfWidth - self.margin) - (m.halfWidth - m.margin) > near) continue;
        if (-(other->GetHorizontalSpeed() + other->GetBodyVelocity().x) * f32(side) < closing) continue;
        // Level with ours, or coming down on it.
        if (there.y - m.halfHeight < at.y + self.halfHeight + headroom &&
            there.y + m.halfHeight > at.y - self.halfHeight)
            return true;
    }
    return false;
}

bool BattleAINavigator::IsOtherBodyIn(const btPlayer* fighter, f32 left, f32 right, f32 bottom, f32 top) {
    auto* screen = fighter ? dynamic_cast<gkEnv*>(fighter->GetEnv()) : nullptr;
    if (!screen) return false;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        const btPlayer* other = OtherFighterIn(screen, slot, fighter);
        if (!other) continue;
        const BattleNavMover m = MoverOf(other);
        const tbVector3 at = other->GetPosition();
        if (at.x + m.halfWidth > left && at.x - m.halfWidth < right && at.y + m.halfHeight > bottom &&
            at.y - m.halfHeight < top)
            return true;
    }
    return false;
}
