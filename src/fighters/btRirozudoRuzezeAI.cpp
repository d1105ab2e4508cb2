// The computer diver's own gates and ways in: his anchor thrown straight up, his shot point blank.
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

/// His shot's records follow the bubble, which comes out 5.4 ahead: a foe closer in is struck by
/// the gun's own blow, which the records do not show. Against a foe standing still (idle this
/// long) within this reach on his level, the shot goes as another way in; otherwise the brain,
/// with the shot its best row and never ready, walked into the foe and pushed him along the
/// floor (7.1 s in one of 12 matches against a person who stands still). Against the tapping
/// person, who is never idle that long, nothing changes; with any foe within 2 or 3 it lost
/// 8 and 11 of 240 matches at level 9.
constexpr f32 kAIGunNear = 2.0f, kAIGunLevel = 1.0f, kAIGunStillFor = 0.5f;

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

int32 btRirozudoRuzeze::AIQuery135(const BattleAIOpportunity& o) const {
    if (o.row != kRowShot) return 0;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || foe->GetState().GetState() != kStateIdle || foe->GetState().GetTimeInState() < kAIGunStillFor) return 0;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) > kAIGunNear || std::fabs(d.y) > kAIGunLevel) return 0;
    // The chooser keeps the gun's way in and its side until the row is started.
    auto& chooser = const_cast<btRirozudoRuzeze*>(this)->GetAttacks();
    chooser.SetCurrentWord(1);
    chooser.SetDirectionValue(d.x < 0.0f ? -1.0f : 1.0f);
    return 1;
}
