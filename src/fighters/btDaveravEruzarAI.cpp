// The computer reaper's dash slash at the arena's ends. Armed in the air, his attack is the dash:
// it flies a fixed slope (three down, or up, for four across) about 7.6 across whatever the
// stick does, and then he falls from where it stopped. Started over the floor near an end (a
// jump from beside the citadel's right gap, a step off its left block), it ran him past the
// side platforms and down beyond them.
#include <algorithm>
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btDaveravEruzar.h"
#include "versus/BattleNavGraph.h"

namespace {

/// The dash's speed along its slope: at its start until it begins to slow, and at its end
/// (`UpdateDashSlash`: the slowing eases out over the tween's time).
constexpr f32 kReaperAIDashFast = 36.0f, kReaperAIDashSlow = 12.0f;
/// Its slope: this much up or down for each unit across.
constexpr f32 kReaperAIDashSlope = 0.75f;
constexpr f32 kReaperAIHalfPi = 1.5707964f;
/// The rows whose press in the air starts the armed dash: the slash and the dash slash.
constexpr int32 kReaperAISlashRow = 0, kReaperAIDashRow = 1;

/// The dash's speed `t` seconds after its wind-up ends.
f32 DashSpeed(f32 t) {
    const f32 slowing = t - (btDaveravEruzar::kDashFastUntil - btDaveravEruzar::kDashWindUp);
    if (slowing <= 0.0f) return kReaperAIDashFast;
    const f32 eased = std::sin(kReaperAIHalfPi * std::min(1.0f, slowing / btDaveravEruzar::kDashTweenTime));
    return (1.0f - eased) * (kReaperAIDashFast - kReaperAIDashSlow) + kReaperAIDashSlow;
}

f32 DashTime() {
    return btDaveravEruzar::kDashFastUntil - btDaveravEruzar::kDashWindUp + btDaveravEruzar::kDashTweenTime;
}

}  // namespace

bool btDaveravEruzar::IsAIDashLost(const BattleNavGraph& graph, int32 side, bool up) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || side == 0) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    f32 x = GetPosition().x, feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = 0.0f; t < DashTime(); t += step) {
        const f32 across = DashSpeed(t) * step;
        const f32 nextX = x + f32(side) * across;
        const f32 nextFeet = feet + (up ? across : -across) * kReaperAIDashSlope;
        if (!graph.IsBodyClear(nextX, nextFeet)) {
            // A wall, or a floor under his middle, stops the dash: he comes down from there. A
            // floor's corner that his middle has passed only catches the box's edge, which slides
            // over it on across (from over the citadel's floor the dash ran on so past the middle
            // pit's lip, its reckoned end 0.2 past it, and down).
            if (!graph.IsBodyClear(nextX, feet) || !IsAIDashOverPassedCorner(graph, x, feet)) break;
            x = nextX;
            continue;
        }
        x = nextX;
        feet = nextFeet;
    }
    return navigator.IsFallDeadly(navigator.FitBody(x, feet), feet);
}

bool btDaveravEruzar::IsAIDashOverPassedCorner(const BattleNavGraph& graph, f32 x, f32 feet) {
    const int32 below = graph.FindSurfaceBelow(x, feet);
    if (below < 0) return false;
    const BattleNavGraph::Surface& s = graph.GetSurface(below);
    return x < s.left || x > s.right;
}

bool btDaveravEruzar::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround() || !m_dashSlashArmed || (row != kReaperAISlashRow && row != kReaperAIDashRow))
        return false;
    // One pressed over a fall already lost is the way back's to judge.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (brain->GetNavigator().IsFallDeadly(GetPosition().x, feet)) return false;
    return IsAIDashLost(*graph, direction, m_aimUp);
}

void btDaveravEruzar::KeepAIDashOffLostFall() {
    using B = BattleAICommandInput;
    if (!GetBrain() || !ReadsVirtualPad() || !m_aiInput.IsDown(B::kButton_Attack)) return;
    if (m_state.GetState() == kStateDashSlash) return;
    // A blow's reel or its window: the dash may be the way back, and the fall is the blow's.
    if (GetRecoveryWindow() > 0.0f) return;
    const int32 side = m_aimFacing < 0.0f ? -1 : 1;
    if (IsAIRowLost(kReaperAIDashRow, side)) m_aiInput.Release(B::kButton_Attack);
}
