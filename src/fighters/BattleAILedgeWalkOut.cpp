#include "fighters/BattleAILedgeWalkOut.h"

#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btPlayer.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"

namespace {

/// A foe whose feet stand this much over the fighter's is on a ledge above it: the parry's
/// counter strikes nothing up there.
constexpr f32 kUnderFoeAbove = 2.5f;
/// The walk off from under such a foe ends this far past its ledge's nearer end, beyond the
/// swing's reach from that end (a foe who follows comes down off it), or after this long.
constexpr f32 kWalkOutPast = 2.0f, kWalkOutMost = 1.5f;
/// No walk toward an edge that kills within this across.
constexpr f32 kWalkOutEdge = 4.0f;
/// A wall this close past the body's side shuts the walk that way.
constexpr f32 kWalkOutWall = 0.5f;

}  // namespace

bool BattleAILedgeWalkOut::IsRunUnder(const btPlayer& self, const btPlayer& foe) {
    const int32 state = self.GetState().GetState();
    if (state == btPlayer::kStateParryCounter && m_seenState != btPlayer::kStateParryCounter)
        m_counterRun.Note(self.GetCombat().GetHealth(), foe.GetCombat().GetHealth());
    m_seenState = state;
    if (!m_counterRun.IsLong(self.GetCombat().GetHealth(), foe.GetCombat().GetHealth())) return false;
    return foe.GetPosition().y - self.GetPosition().y > kUnderFoeAbove;
}

bool BattleAILedgeWalkOut::Update(btPlayer& self, const btPlayer* foe, f32 dt) {
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = self.GetAIInput();
    if (m_hold > 0.0f) {
        m_hold -= dt;
        const bool there = (self.GetPosition().x - m_to) * f32(m_side) >= 0.0f;
        if (there) m_hold = 0.0f;
        pad.Release(m_side < 0 ? B::kButton_Right : B::kButton_Left);
        if (!there) pad.Press(m_side < 0 ? B::kButton_Left : B::kButton_Right, dt);
        return !there;
    }
    const BattleAIBrain* brain = self.GetBrain();
    if (!brain || !foe || !IsRunUnder(self, *foe) || !self.CanAct() || !self.IsOnGround() ||
        self.GetState().GetState() >= btPlayer::kStateFirstOwn)
        return false;
    m_counterRun.Reset();
    return Start(self, *brain, *foe, dt);
}

bool BattleAILedgeWalkOut::Start(btPlayer& self, const BattleAIBrain& brain, const btPlayer& foe, f32 dt) {
    using B = BattleAICommandInput;
    // Out from under the ledge the foe's walk after the fighter brings it down off its end.
    const BattleNavGraph* graph = brain.GetNavigator().GetGraph();
    const f32 feet = foe.GetPosition().y - BattleAINavigator::MoverOf(&foe).halfHeight;
    const int32 ledge = graph ? graph->FindSurfaceBelow(foe.GetPosition().x, feet) : -1;
    if (ledge < 0) return false;
    const BattleNavGraph::Surface& s = graph->GetSurface(ledge);
    const f32 x = self.GetPosition().x;
    int32 side = x - s.left < s.right - x ? -1 : 1;
    // Against a wall on the nearer side (a tospel under a tapper's claw spin at the lab's wall
    // end, the spin bouncing on each of his counters) the walk goes the open way.
    const tbVector3 wall(f32(side) * (BattleAINavigator::MoverOf(&self).halfWidth + kWalkOutWall), 0.0f, 0.0f);
    if (self.IsLineBlocked(self.GetPosition(), self.GetPosition() + wall, kPhysMask_Firm)) side = -side;
    if (brain.GetNavigator().IsEdgeDeadly(&self, side, kWalkOutEdge)) return false;
    m_side = side;
    m_to = side < 0 ? s.left - kWalkOutPast : s.right + kWalkOutPast;
    m_hold = kWalkOutMost;
    BattleAICommandInput& pad = self.GetAIInput();
    pad.ReleaseAll();
    pad.Press(side < 0 ? B::kButton_Left : B::kButton_Right, dt);
    return true;
}
