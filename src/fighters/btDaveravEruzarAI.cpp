// The computer reaper's dash slash at the arena's ends. Armed in the air, his attack is the dash:
// it flies a fixed slope (three down, or up, for four across) about 8.2 across whatever the
// stick does, and then he falls from where it stopped, carried on its way. Started over the
// floor near an end (a jump from beside the citadel's right gap, a step off its left block), it
// ran him past the side platforms and down beyond them.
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
/// The speed up the dash's end leaves him with (`EndDash`), aimed up and aimed down.
constexpr f32 kReaperAIDashEndRise = 10.0f, kReaperAIDashEndSink = -4.0f;
/// The speed away from the ledge above which his body is flung off, not just off of his own
/// accord (a foe's push moves him without any).
constexpr f32 kReaperAIFlungAway = 1.0f;
/// How far the graph's body may have its feet into a top and still be clear of it.
constexpr f32 kReaperAIFeetSink = 0.05f;
/// How long his own speed across carries him on after the dash is looked at for the last time:
/// the frame it is taken in and the first of its state, before the wind-up holds him still.
constexpr f32 kReaperAIDashLead = 2.0f * BattleNavGraph::kFlightStep;

/// The dash's speed `t` seconds after its wind-up ends. The state sets the speed before it
/// steps the tween, so the slowing reaches the body a frame late: the dash runs 8.2 across,
/// not the 7.8 that the tween's own time gives.
f32 DashSpeed(f32 t) {
    const f32 slowing =
        t - (btDaveravEruzar::kDashFastUntil - btDaveravEruzar::kDashWindUp) - BattleNavGraph::kFlightStep;
    if (slowing <= 0.0f) return kReaperAIDashFast;
    const f32 eased = std::sin(kReaperAIHalfPi * std::min(1.0f, slowing / btDaveravEruzar::kDashTweenTime));
    return (1.0f - eased) * (kReaperAIDashFast - kReaperAIDashSlow) + kReaperAIDashSlow;
}

/// How far the carry the dash's end leaves him takes him on before it slows to `runSpeed` and is
/// handed over to his air steering, braked all the way by the stick held against it.
f32 DashCarryReach(f32 runSpeed) {
    const f32 carry = btDaveravEruzar::kDashCarry;
    if (runSpeed >= carry) return 0.0f;
    return (carry * carry - runSpeed * runSpeed) /
           (2.0f * (btDaveravEruzar::kCarryDecay + btDaveravEruzar::kCarryBrake));
}

f32 DashTime() {
    return btDaveravEruzar::kDashFastUntil - btDaveravEruzar::kDashWindUp + btDaveravEruzar::kDashTweenTime;
}

}  // namespace

bool btDaveravEruzar::IsAIDashLost(const BattleNavGraph& graph, int32 side, bool up) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || side == 0) return false;
    f32 x = 0.0f, feet = 0.0f;
    FindAIDashStart(graph, &x, &feet);
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = 0.0f; t < DashTime(); t += step) {
        const f32 across = DashSpeed(t) * step;
        const f32 nextX = x + f32(side) * across;
        const f32 nextFeet = feet + (up ? across : -across) * kReaperAIDashSlope;
        if (!graph.IsBodyClear(nextX, nextFeet)) {
            // A wall, or a floor under his middle, stops the dash: he comes down from there. A
            // floor's corner that his middle has passed only catches the box's edge, which slides
            // over it on across (from over the citadel's floor the dash ran on so past the middle
            // pit's lip, its reckoned end 0.2 past it, and down). The step's own end counts: met by
            // the box 0.1 short of a platform's end, his middle past it a frame later, the dash
            // slid on off the citadel's right block and out past the side platform beyond.
            if (!graph.IsBodyClear(nextX, feet) || !IsAIDashOverPassedCorner(graph, x, feet, nextX)) break;
            x = nextX;
            continue;
        }
        x = nextX;
        feet = nextFeet;
    }
    return IsAIDashEndLost(graph, x, feet, side, up);
}

void btDaveravEruzar::FindAIDashStart(const BattleNavGraph& graph, f32* x, f32* feet) const {
    *x = GetPosition().x;
    *feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // In a blow's recovery window the press turns into the burst first, which keeps his flight
    // for its hold (pressed on a jump after a blow, the dash went 1 on and 1.7 higher than where
    // it was last looked at). The dash's own start stills the body at once, but his own speed
    // across, which carries him in the air and which the body's velocity does not show, only
    // a little later.
    const f32 rise = IsAIDashBurstFirst() ? kRecoveryBurstHold : 0.0f;
    const f32 across = GetBodyVelocity().x + (m_carrySpeed != 0.0f ? m_carrySpeed : m_speedX);
    const f32 leadX = *x + across * (rise + kReaperAIDashLead), leadFeet = *feet + GetBodyVelocity().y * rise;
    if (!graph.IsBodyClear(leadX, leadFeet)) return;
    *x = leadX;
    *feet = leadFeet;
}

bool btDaveravEruzar::IsAIDashBurstFirst() const {
    return GetRecoveryWindow() > 0.0f && m_state.GetState() != kStateRecoverBurst;
}

bool btDaveravEruzar::IsAIDashEndLost(const BattleNavGraph& graph, f32 x, f32 feet, int32 side, bool up) const {
    // The dash's end carries him on its way whatever the stick does (`UpdateCarry`), rising or
    // sinking as it went: stopped 0.8 past the middle pit's lip, where a straight fall had his
    // box's edge on the corner, it took him 2.1 on into the pit.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    BattleNavGraph::Launch launch;
    launch.x = navigator.FitBody(x, feet);
    launch.feetY = feet;
    launch.vy = up ? kReaperAIDashEndRise : kReaperAIDashEndSink;
    launch.steerX = launch.x + f32(side) * DashCarryReach(GetMovement().maxRunSpeed);
    const BattleNavGraph::Flight flight = graph.Fly(launch);
    if (flight.lost) return true;
    // Down on a corner by no more than his box's edge he slips off it; on a hazard he is lost.
    return flight.surface >= 0 && navigator.IsFallDeadly(flight.bodyX, flight.feetY);
}

bool btDaveravEruzar::IsAIDashOverPassedCorner(const BattleNavGraph& graph, f32 x, f32 feet, f32 nextX) {
    // A step of the slope may leave the feet a little into the top, where the box is still clear.
    const int32 below = graph.FindSurfaceBelow(x, feet + kReaperAIFeetSink);
    if (below < 0) return false;
    const BattleNavGraph::Surface& s = graph.GetSurface(below);
    return x < s.left || x > s.right || nextX < s.left || nextX > s.right;
}

bool btDaveravEruzar::CanAIRecover() const {
    if (GetSickle()) return false;
    // The throw stills him across and holds him, then drops him straight from where he hangs:
    // against a flight outward that is his way back. Off of his own accord it only stops the
    // drift that lands him (hopping from the middle pit's right lip, his middle over the pit and
    // a foe pushing him out, the throw's straight drop went 0.3 past the corner).
    const BattleAIBrain* brain = GetBrain();
    tbVector3 toLedge;
    if (!brain || IsOnGround() || brain->IsBlownSinceGround() || !brain->FindWayBack(&toLedge)) return true;
    const f32 away = toLedge.x < 0.0f ? GetBodyVelocity().x : -GetBodyVelocity().x;
    return away > kReaperAIFlungAway;
}

bool btDaveravEruzar::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || !m_dashSlashArmed || (row != kReaperAISlashRow && row != kReaperAIDashRow)) return false;
    if (IsOnGround() && !IsAIBurstOffGround(*graph)) return false;
    // One pressed over a fall already lost is the way back's to judge; over a hazard, whose
    // fall only hurts, it is not (jumping from beside the citadel's left hazard toward the middle
    // pit, the dash ran him into it).
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (brain->GetNavigator().IsFallLost(GetPosition().x, feet)) return false;
    if (IsAIDashLost(*graph, direction, m_aimUp)) return true;
    // The burst lifts or drops him on past the foe's height, and the dash aims from where it
    // leaves him: aimed up as it was pressed on a jump, it went down into the middle pit.
    return IsAIDashBurstFirst() && IsAIDashLost(*graph, direction, !m_aimUp);
}

bool btDaveravEruzar::IsAIBurstOffGround(const BattleNavGraph& graph) const {
    if (!IsOnGround() || !IsAIDashBurstFirst()) return false;
    // The burst runs him on at his own speed across for its hold: pressed at the citadel's left
    // block's end, it ran him off it, and the attack came out in the air as the dash.
    f32 x = 0.0f, feet = 0.0f;
    FindAIDashStart(graph, &x, &feet);
    return graph.FindStandingSurface(x, feet) < 0;
}

void btDaveravEruzar::KeepAIDashOffLostFall() {
    using B = BattleAICommandInput;
    if (!GetBrain() || !ReadsVirtualPad() || !m_aiInput.IsDown(B::kButton_Attack)) return;
    if (m_state.GetState() == kStateDashSlash) return;
    // In a blow's reel the dash may be the way back, and the fall is the blow's. Out of it, in
    // the window the blow leaves, the fall is his own (the dash is reckoned from the burst's end).
    if (IsReeling()) return;
    const int32 side = m_aimFacing < 0.0f ? -1 : 1;
    if (IsAIRowLost(kReaperAIDashRow, side)) m_aiInput.Release(B::kButton_Attack);
}
