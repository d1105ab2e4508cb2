// Where a computer stands to strike its target: beside it on the target's own level. A point
// beside a target that stands on a step, a ledge or a small block often lies over the floor
// below it, from where no row at the target's height reaches.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/btPlayer.h"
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
/// No row is started until the fighter has moved this far from where its strikes missed.
constexpr f32 kReachShiftMove = 1.0f;

}  // namespace

bool BattleAIBrain::CanReachSurface(const BattleNavGraph& graph, uint32 revision, int32 surface) {
    const f32 feet = m_lastGround.y - graph.GetMover().halfHeight;
    const int32 from = m_hasGround ? graph.FindStandingSurface(m_lastGround.x, feet, kReachStandTolerance) : -1;
    if (from < 0) return false;
    // The breadth-first search runs again only when either end changes.
    if (from != m_reachFrom || surface != m_reachGoal || &graph != m_reachGraph || revision != m_reachRevision) {
        m_reachFrom = from;
        m_reachGoal = surface;
        m_reachGraph = &graph;
        m_reachRevision = revision;
        m_reachable = graph.FindReachableGoal(from, surface, 0.0f, graph.GetSurface(surface).y, nullptr) == surface;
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
    if (point.x >= s.left && point.x <= s.right) return point;
    // Off the target's surface: keep it where it still stands on ground about as high (unless
    // strikes from there have missed).
    const int32 below = graph->FindSurfaceBelow(point.x, s.y + kReachStandTolerance);
    if (!force && below >= 0 && s.y - graph->GetSurface(below).y < kReachOtherLevel) return point;
    // A surface the fighter cannot get onto (a wall's top) is fought from below.
    if (!CanReachSurface(*graph, nav->GetRevision(), own)) return point;
    tbVector3 out = point;
    const f32 inset = std::min(mover.halfWidth, 0.5f * (s.right - s.left));
    out.x = std::clamp(point.x, s.left + inset, s.right - inset);
    out.y = s.y + mover.halfHeight;
    return out;
}
