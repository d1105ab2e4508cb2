#include "enemies/HopperHitRules.h"

#include "combat/AttackData.h"
#include "scene/tbActor.h"

namespace {

constexpr uint32 kHit_Damage = 0x1, kHit_Protect = 0x2, kHit_Recoil = 0x4;
constexpr uint64 kFlag_Special = 0x400, kFlag_Pierce = 0x20;
constexpr uint32 kHit_KingBounce = 0x800000;
constexpr int32 kType_Down = 4, kType_Unblockable = 28, kType_Crush = 3, kType_KingDown = 40, kType_King = 34;

}  // namespace

HopperHitAnswer HopperHitRules::Answer(const tbActor& self, const AttackData& attack, uint32 baseFlags,
                                       f32 bumpCooldown) {
    HopperHitAnswer answer;
    const int32 type = attack.GetType();
    if (baseFlags == 0 || type == kType_Unblockable) {
        answer.flags = baseFlags;
        return answer;
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker != &self && attacker->GetTypeKey() == kTypeKey && bumpCooldown <= 0.0f) {
        answer.bump = true;
        return answer;
    }
    const tbVector3 at = self.GetPosition();
    if (type == kType_Down || (type == kType_KingDown && attack.GetOrigin().y > at.y + kSquashHeight)) {
        answer.squash = true;
        answer.flags = baseFlags & ~kHit_Damage;
        return answer;
    }
    if (type == kType_Crush) {
        answer.flags = (baseFlags & ~kHit_Damage) | kHit_Protect;
        return answer;
    }
    if (!self.IsFacingX(attack.GetOrigin().x) || attack.HasFlags(kFlag_Special) || attack.HasFlags(kFlag_Pierce)) {
        answer.flags = baseFlags;
        return answer;
    }
    answer.frontBlow = true;
    answer.flags = type == kType_King ? kHit_KingBounce : ((baseFlags & ~kHit_Damage) | kHit_Protect | kHit_Recoil);
    return answer;
}
