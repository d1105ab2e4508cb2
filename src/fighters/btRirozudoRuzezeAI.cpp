// The computer diver's gate on his anchor thrown straight up.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btRirozudoRuzeze.h"

namespace {

/// A free foe above him by more than kAIAnchorUpAbove and within kAIAnchorUpNear across is
/// not worth the anchor thrown up: he stands lifted in the throw and is reeled up under the
/// foe, whose own blow lands first. Against the tapping person these limits cut his stocks
/// lost by a sixth (farther out, or any foe above, gave back most of that).
constexpr f32 kAIAnchorUpNear = 3.0f;
constexpr f32 kAIAnchorUpAbove = 0.5f;
/// Only the cautious levels hold it back: at level 5 it made no difference over 240 seeded
/// matches (197 won without it, 194 with it).
constexpr int32 kAIAnchorUpFromLevel = 8;

bool IsReeling(int32 state) {
    return state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy || state == btPlayer::kStateStunned;
}

}  // namespace

bool btRirozudoRuzeze::AIQuery138(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    if (o.row != kRowAnchorUp || !brain || brain->GetLevel() < kAIAnchorUpFromLevel) return true;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || IsReeling(foe->GetState().GetState())) return true;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) >= kAIAnchorUpNear || d.y <= kAIAnchorUpAbove;
}
