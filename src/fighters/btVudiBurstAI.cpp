// The computer alchemist girl's side burst at the arena's ends. The burst blasts her up and, with
// the stick held either way as its wind-up ends, 22 a second that way for as long as she rises
// and for a fifth of a second on after, turned to nothing by the stick: from the citadel's right
// platform or the floor's end it carried her 8 to 16 past the outer end, and she came down there.
#include <algorithm>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btVudi.h"
#include "versus/BattleNavGraph.h"

namespace {

/// Longer than any burst's carry lasts (its rise and the slowing after it): a flight still
/// going by then is taken as spent there.
constexpr f32 kAIBurstLookTime = 1.5f;

}  // namespace

bool btVudi::IsAIBurstLost(int32 side) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || side == 0) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    f32 vy = kBurstRise, speed = kBurstSideSpeed;
    bool rising = true;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = 0.0f; t < kAIBurstLookTime; t += step) {
        // The burst holds its speed while she rises; after it the fall slows it to her run,
        // from where the stick steers her again.
        vy = std::max(vy + mover.gravity * step, mover.maxFall);
        if (rising && vy <= kBurstFallSpeed) rising = false;
        if (!rising) speed -= kFallDecay * step;
        if (speed <= mover.walkSpeed) break;
        const f32 nextX = x + f32(side) * speed * step, nextFeet = feet + vy * step;
        if (graph->IsBodyClear(nextX, nextFeet)) {
            x = nextX;
            feet = nextFeet;
            continue;
        }
        // Coming down onto something she lands; a wall stops the carry and she falls from it.
        if (vy <= 0.0f && graph->IsBodyClear(nextX, feet)) return false;
        if (!graph->IsBodyClear(nextX, feet)) break;
        vy = 0.0f;
    }
    return navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

void btVudi::KeepAIBurstOffLostFall() {
    using B = BattleAICommandInput;
    if (!GetBrain() || !ReadsVirtualPad() || m_state.GetState() != kStateBurstWindUp) return;
    // A blow's window in the air: the burst may be the way back, and the fall is the blow's. The
    // window stays open a second and a half after a light blow, and standing in it she is no
    // longer off by the blow: bursts pressed on the floor's end or the right block then ran her
    // past the right platform, and one from the floor into the middle pit. Over a fall already
    // lost, the way back's to judge.
    if (GetRecoveryWindow() > 0.0f && !m_burstFromGround) return;
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (navigator.IsFallLost(GetPosition().x, feet)) return;
    for (int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_aiInput.IsDown(button) && IsAIBurstLost(side)) m_aiInput.Release(button);
    }
}

void btVudi::UpdateControl(f32 dt) {
    KeepAIBurstOffLostFall();
    KeepAIPressedToFace();
    btPlayer::UpdateControl(dt);
}
