#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btVezadIzivav.h"
#include "versus/BattleNavGraph.h"

namespace {

/// A foe whose feet stand this much over his is on a ledge above him: his parry's counter
/// strikes nothing up there.
constexpr f32 kAIUnderFoeAbove = 2.5f;
/// The walk off from under such a foe ends this far past its ledge's nearer end, beyond the
/// swing's reach from that end (a foe who follows him comes down off it), or after this long.
constexpr f32 kAIWalkOutPast = 2.0f, kAIWalkOutMost = 1.5f;
/// No walk toward an edge that kills within this across.
constexpr f32 kAIWalkOutEdge = 4.0f;

}  // namespace

bool btVezadIzivav::IsAICounterRunUnder(const btPlayer& foe) {
    const int32 state = m_state.GetState();
    if (state == kStateParryCounter && m_aiSeenState != kStateParryCounter)
        m_aiCounterRun.Note(GetCombat().GetHealth(), foe.GetCombat().GetHealth());
    m_aiSeenState = state;
    if (!m_aiCounterRun.IsLong(GetCombat().GetHealth(), foe.GetCombat().GetHealth())) return false;
    return foe.GetPosition().y - GetPosition().y > kAIUnderFoeAbove;
}

bool btVezadIzivav::UpdateAICustomAttack(f32 dt) {
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    if (m_aiBreakHold > 0.0f) {
        m_aiBreakHold -= dt;
        const bool there = (GetPosition().x - m_aiBreakTo) * f32(m_aiBreakSide) >= 0.0f;
        if (there) m_aiBreakHold = 0.0f;
        pad.Release(m_aiBreakSide < 0 ? B::kButton_Right : B::kButton_Left);
        if (!there) pad.Press(m_aiBreakSide < 0 ? B::kButton_Left : B::kButton_Right, dt);
        return !there;
    }
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!foe || !IsAICounterRunUnder(*foe) || !CanAct() || !IsOnGround() || m_state.GetState() >= kStateFirstOwn)
        return false;
    m_aiCounterRun.Reset();
    // Under a foe swinging at the edge of a ledge, each jump up to it rises into the swing: the
    // parry catches it, the counter strikes nothing up there, and he falls back to jump again.
    // Out from under the ledge the foe's walk after him brings it down off its end.
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    const f32 feet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    const int32 ledge = graph ? graph->FindSurfaceBelow(foe->GetPosition().x, feet) : -1;
    if (ledge < 0) return false;
    const BattleNavGraph::Surface& s = graph->GetSurface(ledge);
    const f32 x = GetPosition().x;
    const int32 side = x - s.left < s.right - x ? -1 : 1;
    if (brain->GetNavigator().IsEdgeDeadly(this, side, kAIWalkOutEdge)) return false;
    m_aiBreakSide = side;
    m_aiBreakTo = side < 0 ? s.left - kAIWalkOutPast : s.right + kAIWalkOutPast;
    m_aiBreakHold = kAIWalkOutMost;
    pad.ReleaseAll();
    pad.Press(side < 0 ? B::kButton_Left : B::kButton_Right, dt);
    return true;
}
