// The computer rapier flier's vault over a hazard. A route into the gym's corner behind the
// spiked wall over the right platform (the gem block's top and the overhang beside it, from
// where the step in the corner is struck) lands on the spikes' top, a hazard, and walks off it.
// His jump alone comes down there, but an air lunge pressed at the top of it rises a little more
// and carries him across: the jump onto the hazard is taken, and the lunge takes him past it to
// where the route goes on. (Against a held opponent on the overhang's top, his slowest first hit
// over four seeds came in 4.6 s where it took 12.1 by way of the spikes.)

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btZadorazirOdader.h"
#include "versus/BattleNavGraph.h"

namespace {

/// How near the jump's take-off the vault starts, with a frame's run more (the navigator's own
/// reach, so that the vault goes first).
constexpr f32 kVaultTakeoffReach = 0.35f;
/// Seconds the jump may stay on the ground before the vault is given up, and the longest the
/// whole vault may last (a lunge that never came).
constexpr f32 kVaultTakeoffWait = 0.2f, kVaultLimit = 1.5f;

}  // namespace

bool btZadorazirOdader::StartAIVault(f32 dt) {
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn || brain->IsPressingRow())
        return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    const BattleNavGraph::Route& route = navigator.GetRoute();
    const int32 step = navigator.GetStep();
    if (!graph || !navigator.HasRoute() || step < 0 || step + 1 >= route.count) return false;
    const BattleNavGraph::Link& onto = graph->GetLink(route.links[step]);
    const BattleNavGraph::Link& off = graph->GetLink(route.links[step + 1]);
    if (onto.kind != BattleNavGraph::kLink_Jump || !graph->GetSurface(onto.to).hazard ||
        graph->GetSurface(off.to).hazard)
        return false;
    const f32 x = GetPosition().x;
    if (std::fabs(onto.takeoffX - x) > kVaultTakeoffReach + GetMovement().maxRunSpeed * dt) return false;
    m_aiInput.ReleaseAll();
    m_aiInput.Press(B::kButton_Jump, std::max(onto.hold, GetMovement().jumpMaxHold));
    m_aiInput.Press(off.landX > x ? B::kButton_Right : B::kButton_Left);
    m_aiVault = kAIVault_Rise;
    m_aiVaultTime = 0.0f;
    return true;
}

bool btZadorazirOdader::UpdateAIVault(f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiVault == kAIVault_None) return StartAIVault(dt);
    m_aiVaultTime += dt;
    const int32 state = m_state.GetState();
    const bool lunging = state == kStateLungeCharge || state == kStateLunge || state == kStateLungeOutro;
    const bool lost = m_aiVaultTime > kVaultLimit || IsStunStateId(state) ||
                      (IsOnGround() && m_aiVaultTime > kVaultTakeoffWait && !lunging);
    if (!lost && m_aiVault == kAIVault_Rise) {
        // At the top of the rise, the lunge: a tap, so that it goes as soon as it is wound up.
        if (!IsOnGround() && VelocityY() <= 0.0f) {
            m_aiInput.Press(B::kButton_Attack);
            m_aiVault = kAIVault_Lunge;
        }
        return true;
    }
    if (m_aiVault == kAIVault_Lunge) {
        m_aiInput.Release(B::kButton_Attack);
        // The charge may take a frame to begin; until he is down again the lunge is his.
        if (!lost && (lunging || !IsOnGround())) return true;
    }
    m_aiInput.ReleaseAll();
    m_aiVault = kAIVault_None;
    return false;
}
