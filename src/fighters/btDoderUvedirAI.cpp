// The dark digger's own answers to his computer brain off the arena: his dive's wind-up hop is
// his only move that rises, so he drifts back under the ledge and dives from there.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btDoderUvedir.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleNavMover.h"

namespace {

/// The dive's hop lifts his feet about 3.8 before the drop: started with the ledge's top up to
/// this far above them, the drop comes down on the top rather than against the arena's side.
/// With his feet above the top he drifts on in without it.
constexpr f32 kDoderAIDiveBackRise = 2.6f;
/// The hop carries him about 1.8 in as he holds toward the arena: started from farther out than
/// this beyond the ledge, the drop misses it.
constexpr f32 kDoderAIDiveBackAcross = 2.1f;
/// Within a blow's recovery window a press goes off through a burst this long: the dive is
/// judged from where it will start.
constexpr f32 kDoderAIBurstTime = 4.0f / 60.0f;

}  // namespace

bool btDoderUvedir::AIQuery138(const BattleAIOpportunity& opportunity) const {
    (void)opportunity;
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return true;
    if (brain->GetOpportunity().moveKind == BattleAIOpportunity::kMove_Recover) return false;
    return !IsAIFallLost(*brain);
}

bool btDoderUvedir::IsAIFallLost(const BattleAIBrain& brain) const {
    // The brain's steering finds him off the arena only after its think of the same frame: on
    // a flight's first frame a slash chosen there is already pressed. A route's own jump lands
    // by its plan and is left alone.
    if (IsOnGround() || brain.GetNavigator().IsInFlight()) return false;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(this)) : nullptr;
    if (!graph || graph->GetSurfaceCount() == 0) return false;
    BattleNavGraph::Launch drop;
    drop.x = GetPosition().x;
    drop.feetY = GetPosition().y - graph->GetMover().halfHeight;
    drop.vy = VelocityY();
    drop.steerX = drop.x;
    return graph->Fly(drop).lost;
}

int32 btDoderUvedir::GetAIOffStagePress(const tbVector3& toLedge) const { return (void)toLedge, kAIOffStage_DriftOnly; }

bool btDoderUvedir::UpdateAICustomAttack(f32 dt) {
    const BattleAIBrain* brain = GetBrain();
    // Once a flight off the arena: back over it (or knocked out and back), he may dive again.
    if (!brain || IsOnGround() || brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover) {
        m_aiDiveBackUsed = false;
        m_aiHasLastX = false;
        return false;
    }
    using B = BattleAICommandInput;
    if (m_aiDiveBackUsed) {
        // Down alone dives (with the special it digs); it stays held through the burst until the
        // dive is under way, or the brain's own steering lets go of it.
        if (m_state.GetState() == kStateDive) return false;
        m_aiInput.Release(B::kButton_Up);
        m_aiInput.Press(B::kButton_Down);
        return m_state.GetState() == kStateRecoverBurst;
    }
    if (!CanAct()) {
        m_aiHasLastX = false;
        return false;
    }
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    // Judged where it will start: his drift across is the step since the last frame (the
    // body's own velocity leaves out the stick's air control).
    const tbVector3 now = GetPosition();
    const f32 driftX = m_aiHasLastX && dt > 0.0f ? (now.x - m_aiLastX) / dt : 0.0f;
    m_aiLastX = now.x;
    m_aiHasLastX = true;
    const f32 lead = GetRecoveryWindow() > 0.0f ? kDoderAIBurstTime : 0.0f;
    const tbVector3 at = now + tbVector3(driftX, VelocityY(), 0.0f) * lead;
    const f32 feet = at.y - BattleAINavigator::MoverOf(this).halfHeight;
    f32 ledgeX = at.x;
    const int32 nearest = graph->FindNearestSurface(at.x, feet, &ledgeX);
    if (nearest < 0) return false;
    const f32 below = graph->GetSurface(nearest).y - feet;
    if (below > kDoderAIDiveBackRise || below < 0.0f || std::fabs(ledgeX - at.x) > kDoderAIDiveBackAcross) return false;
    m_aiDiveBackUsed = true;
    m_aiInput.Release(B::kButton_Up);
    m_aiInput.Release(B::kButton_Item);
    m_aiInput.Press(B::kButton_Down);
    return true;
}
