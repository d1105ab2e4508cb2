// Where a computer stands to strike its target: beside it on the target's own level. A point
// beside a target that stands on a step, a ledge or a small block often lies over the floor
// below it, from where no row at the target's height reaches.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btPlayer.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

namespace {

/// A point whose ground lies more than this below the target's is on another level.
constexpr f32 kReachOtherLevel = 1.0f;
/// Feet this near a surface's top stand on it.
constexpr f32 kReachStandTolerance = 0.3f;
/// Rows started in a row without a strike before the brain tries another place to strike from
/// (at full skill; a brain of none takes this many more to notice), and how long it keeps to
/// that place.
constexpr int32 kReachMissesBeforeMove = 3;
constexpr f32 kReachMissesUnskilled = 8.0f;
constexpr f32 kReachShiftTime = 2.5f;
/// A target is struck from its other side only with ground this far past it there.
constexpr f32 kReachOtherSideRoom = 2.5f;
/// No row is started until the fighter has moved this far from where its strikes missed.
constexpr f32 kReachShiftMove = 1.0f;
/// A surface is fought from a nearby one also when the fighter has spent this many frames
/// within this of its run across, on another level, without getting onto it.
constexpr int32 kReachOwnTry = 300;
constexpr f32 kReachOwnNear = 6.0f;
/// The nearby surface's end lies within this (and a half body) of the target's run across, this
/// far above or below it at most.
constexpr f32 kReachPlaceAcross = 2.0f;
constexpr f32 kReachPlaceRise = 3.0f;
/// Frames before a surface with no strike place is looked at again.
constexpr int32 kReachNoPlaceFrames = 20;
/// Seconds a place no row has been seen to strike from counts for more on the way there (and
/// the walk from there to the target), and a cost that no route has.
constexpr f32 kReachUntried = 3.0f;
constexpr f32 kReachNoWay = 1.0e9f;
/// A place is given up this many frames after the fighter first stood there (this near it)
/// without a strike.
constexpr f32 kReachPlaceNear = 1.0f;
constexpr int32 kReachPlaceTry = 150;
/// Places whose strikes missed are not tried again on that surface: they are this near.
constexpr f32 kReachPlaceSame = 0.5f;

/// Whether a route comes onto its goal from a hazard: the navigator never flies onto one, so a
/// surface whose only way in drops off one (the gym's right platform, under the spikes) is out
/// of its reach.
bool EntersFromHazard(const BattleNavGraph& graph, const BattleNavGraph::Route& route) {
    return route.count >= 2 && graph.GetSurface(graph.GetLink(route.links[route.count - 2]).to).hazard;
}

}  // namespace

int32 BattleAIBrain::LastGroundSurface(const BattleNavGraph& graph) const {
    if (!m_hasGround) return -1;
    return graph.FindStandingSurface(m_lastGround.x, m_lastGround.y - graph.GetMover().halfHeight,
                                     kReachStandTolerance);
}

bool BattleAIBrain::IsWallBetween(f32 x0, f32 x1, f32 y) const {
    return m_fighter->IsLineBlocked(tbVector3(x0, y, 0.0f), tbVector3(x1, y, 0.0f), kPhysMask_Firm);
}

bool BattleAIBrain::CanReachSurface(const BattleNavGraph& graph, uint32 revision, int32 surface) {
    const int32 from = LastGroundSurface(graph);
    if (from < 0) return false;
    // The breadth-first search runs again only when either end changes.
    if (from != m_reachFrom || surface != m_reachGoal || &graph != m_reachGraph || revision != m_reachRevision) {
        m_reachFrom = from;
        m_reachGoal = surface;
        m_reachGraph = &graph;
        m_reachRevision = revision;
        BattleNavGraph::Route route;
        const BattleNavGraph::Surface& goal = graph.GetSurface(surface);
        m_reachable = graph.FindReachableGoal(from, surface, 0.0f, goal.y, nullptr) == surface;
        m_reachFromHazard = m_reachable && graph.FindRoute(from, m_lastGround.x, surface, goal.Middle(), &route) &&
                            EntersFromHazard(graph, route);
    }
    return m_reachable;
}

void BattleAIBrain::NoteRowOutcome(int32 row, bool hit) {
    if (row != m_missRow) m_missStreak = 0;
    m_missRow = row;
    m_missStreak = hit ? 0 : m_missStreak + 1;
    if (f32(m_missStreak) < f32(kReachMissesBeforeMove) + kReachMissesUnskilled * (1.0f - m_skill)) return;
    // What its notes say reaches from here does not: somewhere else, the other side first.
    m_missStreak = 0;
    m_shiftTime = kReachShiftTime;
    m_shiftSide = -m_shiftSide;
    m_shiftFrom = m_fighter ? m_fighter->GetPosition() : tbVector3();
}

void BattleAIBrain::MissRowUntilShiftForTest(int32 row) {
    // However unskilled the brain, it shifts within this many misses.
    constexpr int32 kMostMisses = 64;
    for (int32 i = 0; i < kMostMisses && m_shiftTime <= 0.0f; ++i) NoteRowOutcome(row, false);
}

void BattleAIBrain::StrikeFromOtherSide(const tbActor* target, int32 row, int32 direction) {
    // Toward an end that kills the row cannot go from this side of the target (a lunge on an
    // open arena, the target between the fighter and the end): from the other side it goes
    // away from the end, where there is ground to stand on past the target.
    if (m_shiftTime > 0.0f || !m_fighter || !target || !m_fighter->IsOnGround() || IsRowRisky(row, -direction)) return;
    const BattleNavMover mover = BattleAINavigator::MoverOf(m_fighter);
    const f32 past = target->GetPosition().x + f32(direction) * kReachOtherSideRoom;
    if (m_navigator.IsFallDeadly(past, m_fighter->GetPosition().y - mover.halfHeight)) return;
    m_shiftTime = kReachShiftTime;
    m_shiftSide = f32(direction);
    m_shiftFrom = m_fighter->GetPosition();
}

bool BattleAIBrain::IsStuckMissing(int32 row) const {
    if (m_shiftTime <= 0.0f || !m_fighter || row != m_missRow) return false;
    const tbVector3 d = m_fighter->GetPosition() - m_shiftFrom;
    return d.x * d.x + d.y * d.y < kReachShiftMove * kReachShiftMove;
}

f32 BattleAIBrain::ShiftStand(f32 dt, f32* side, f32* stand) {
    if (m_shiftTime <= 0.0f) return 0.0f;
    m_shiftTime -= dt;
    *side = m_shiftSide;
    *stand = std::min(*stand, kShiftStand);
    return m_shiftTime;
}

tbVector3 BattleAIBrain::StandPointOnTargetLevel(const btPlayer* target, const tbVector3& point, bool force) {
    if (!target || !target->IsOnGround()) return point;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(m_fighter)) : nullptr;
    if (!graph) return point;
    const BattleNavMover& mover = graph->GetMover();
    const tbVector3 at = target->GetPosition();
    const f32 targetFeet = at.y - BattleAINavigator::MoverOf(target).halfHeight;
    const int32 own = graph->FindStandingSurface(at.x, targetFeet, kReachStandTolerance);
    if (own < 0) return point;
    const BattleNavGraph::Surface& s = graph->GetSurface(own);
    // A raised surface the fighter cannot get onto, or whose way up keeps failing, is fought
    // from the end of a nearby one where a row strikes it from (unless strikes have missed).
    const bool reachable = CanReachSurface(*graph, nav->GetRevision(), own);
    tbVector3 place;
    // The time spent near the target's surface but on another level: a way up that keeps
    // failing (a long walk toward it counts nothing).
    const int32 on = m_fighter->IsOnGround() ? graph->FindStandingSurface(m_fighter->GetPosition().x,
                                                                          m_fighter->GetPosition().y - mover.halfHeight,
                                                                          kReachStandTolerance)
                                             : -1;
    const f32 fx = m_fighter->GetPosition().x;
    const f32 across = fx < s.left ? s.left - fx : (fx > s.right ? fx - s.right : 0.0f);
    // A way in that drops off a hazard is one the navigator turns back from wherever it stands
    // (beside the target, a level about as high), so all the time spent counts.
    if (own != m_ownGoal || on == own || (m_fighter->IsOnGround() && on < 0) ||
        (!m_reachFromHazard && on >= 0 && std::fabs(graph->GetSurface(on).y - s.y) < kReachOtherLevel))
        m_ownTry = 0;
    else if (across < kReachOwnNear || m_reachFromHazard)
        ++m_ownTry;
    m_ownGoal = own;
    // Strikes missed, or none was struck from the place for a while: another place is looked
    // for.
    if (own == m_placeGoal && m_placeFound && (force || !IsPlaceWorking())) {
        if (m_placesMissed.size() < kMaxPlacesMissed) m_placesMissed.push_back(m_placePoint.x);
        m_placeFound = false;
        m_placeFrames = 0;
    }
    if (!force && FindStrikePlace(*graph, target, own, reachable, &place)) return place;
    if (point.x >= s.left && point.x <= s.right) return point;
    // Off the target's surface: keep it where it still stands on ground about as high (unless
    // strikes from there have missed), but not beyond a wall standing between it and the target
    // (a block set on the floor): nothing that walks or flies along the ground gets through, and
    // the side of the target away from the wall is open.
    const int32 below = graph->FindSurfaceBelow(point.x, s.y + kReachStandTolerance);
    const bool level = below >= 0 && s.y - graph->GetSurface(below).y < kReachOtherLevel;
    if (!force && level && !IsWallBetween(at.x, point.x, s.y + mover.halfHeight)) return point;
    // A surface the fighter cannot get onto (a wall's top) is fought from below.
    if (!reachable) return point;
    tbVector3 out = point;
    const f32 other = 2.0f * at.x - point.x;
    if (level && other >= s.left && other <= s.right && !IsWallBetween(at.x, other, s.y + mover.halfHeight)) {
        out.x = other;
        return out;
    }
    const f32 inset = std::min(mover.halfWidth, 0.5f * (s.right - s.left));
    out.x = std::clamp(point.x, s.left + inset, s.right - inset);
    out.y = s.y + mover.halfHeight;
    return out;
}

bool BattleAIBrain::IsPlaceWorking() {
    // The trial starts once the fighter first stands there; its own moves may carry it off a
    // little after.
    const tbVector3 d = m_fighter->GetPosition() - m_placePoint;
    if (m_placeStay == 0) {
        if (!m_fighter->IsOnGround() || d.x * d.x + d.y * d.y > kReachPlaceNear * kReachPlaceNear) return true;
        m_placeDealt = m_fighter->GetDamageDealt();
    }
    if (m_fighter->GetDamageDealt() > m_placeDealt) {
        m_placeStay = 0;
        return true;
    }
    return ++m_placeStay < kReachPlaceTry;
}

bool BattleAIBrain::FindStrikePlace(const BattleNavGraph& graph, const btPlayer* target, int32 own, bool reachable,
                                    tbVector3* out) {
    if (own != m_placeGoal) {
        m_placesMissed.clear();
        m_placeFound = false;
        m_placeFrames = 0;
    }
    m_placeGoal = own;
    // A place found is kept until it fails; the want of one is asked about again now and then.
    if (m_placeFound || m_placeFrames > 0) {
        --m_placeFrames;
        *out = m_placePoint;
        return m_placeFound;
    }
    m_placeFrames = kReachNoPlaceFrames;
    m_placeStay = 0;
    const BattleNavMover& mover = graph.GetMover();
    const int32 from = LastGroundSurface(graph);
    if (from < 0 || from == own) return false;
    const BattleNavGraph::Surface& s = graph.GetSurface(own);
    const tbVector3 at = target->GetPosition();
    const f32 speed = std::max(mover.walkSpeed, 1.0f);
    // Most raised targets have a way up that works: nothing else is looked at. (A target on
    // the fighter's own level that no route reaches is one the graph places oddly.)
    const bool raised = s.y - graph.GetSurface(from).y >= kReachOtherLevel;
    if (!(raised && !reachable) && m_ownTry < kReachOwnTry) return false;
    BattleNavGraph::Route route;
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    f32 best = kReachNoWay;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& near = graph.GetSurface(i);
        if (i == own || near.hazard || near.moving || std::fabs(near.y - s.y) > kReachPlaceRise) continue;
        const f32 inset = std::min(mover.halfWidth, 0.5f * (near.right - near.left));
        for (const f32 x : {near.left + inset, near.right - inset}) {
            // Off the target's run, and beside it.
            const f32 gap = x < s.left ? s.left - x : x - s.right;
            if (gap < 0.0f || gap > kReachPlaceAcross + mover.halfWidth) continue;
            if (std::any_of(m_placesMissed.begin(), m_placesMissed.end(),
                            [&](f32 missed) { return std::fabs(missed - x) < kReachPlaceSame; }))
                continue;
            if (!graph.FindRoute(from, m_lastGround.x, i, x, &route) || route.cost >= best) continue;
            // A place no row has been seen to strike from is only tried, behind those that have.
            const tbVector3 stand(x, near.y + mover.halfHeight, 0.0f);
            const int32 toward = x < at.x ? 1 : -1;
            const tbVector3 off = stand - at;
            f32 cost = route.cost + kReachUntried + std::sqrt(off.x * off.x + off.y * off.y) / speed;
            for (int32 row = 0; row < attacks.GetRowCount() && cost > route.cost; ++row) {
                const BattleAIAttackEntry* entry = attacks.GetRow(row);
                // Whether the row may be started there, not here and now.
                if (!entry || !entry->m_enabled || !attacks.IsRowSelectable(row)) continue;
                if (RowHitTimeFrom(row, target, toward, stand, false) >= 0.0f) cost = route.cost;
            }
            if (cost >= best) continue;
            best = cost;
            m_placeFound = true;
            m_placePoint = stand;
        }
    }
    *out = m_placePoint;
    return m_placeFound;
}
