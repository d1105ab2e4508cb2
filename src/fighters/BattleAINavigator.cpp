#include "fighters/BattleAINavigator.h"

#include "fighters/btPlayer.h"

namespace {

constexpr f32 kNavigatorArriveDistance = 0.5f;
constexpr f32 kNavigatorJumpRise = 1.0f;

}  // namespace

void BattleAINavigator::Reset() {}

void BattleAINavigator::Steer(btPlayer* fighter, const tbVector3& target, f32 dt, BattleAISteer* out) {
    (void)dt;
    *out = BattleAISteer();
    if (!fighter) return;
    const tbVector3 from = fighter->GetPosition();
    const f32 dx = target.x - from.x;
    const f32 dy = target.y - from.y;
    out->arrived = dx * dx + dy * dy < kNavigatorArriveDistance * kNavigatorArriveDistance;
    if (out->arrived) return;
    out->lost = true;
    if (dx > kNavigatorArriveDistance) out->moveX = 1;
    if (dx < -kNavigatorArriveDistance) out->moveX = -1;
    out->jump = dy > kNavigatorJumpRise;
}
