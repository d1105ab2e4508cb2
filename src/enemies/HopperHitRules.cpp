#include "enemies/HopperHitRules.h"

#include "combat/AttackData.h"
#include "scene/tbActor.h"

namespace {

constexpr uint32 kHopperHitRulesHit_Damage = 0x1, kHopperHitRulesHit_Protect = 0x2, kHopperHitRulesHit_Recoil = 0x4;
constexpr uint64 kHopperHitRulesFlag_Special = 0x400, kHopperHitRulesFlag_Pierce = 0x20;
constexpr uint32 kHit_KingBounce = 0x800000;
constexpr int32 kHopperHitRulesType_Down = 4, kHopperHitRulesType_Unblockable = 28, kHopperHitRulesType_Crush = 3,
                kHopperHitRulesType_KingDown = 40, kHopperHitRulesType_King = 34;

}  // namespace

HopperHitAnswer HopperHitRules::Answer(const tbActor& self, const AttackData& attack, uint32 baseFlags,
                                       f32 bumpCooldown) {
    HopperHitAnswer answer;
    const int32 type = attack.GetType();
    if (baseFlags == 0 || type == kHopperHitRulesType_Unblockable) {
        answer.flags = baseFlags;
        return answer;
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker != &self && attacker->GetTypeKey() == kTypeKey && bumpCooldown <= 0.0f) {
        answer.bump = true;
        return answer;
    }
    const tbVector3 at = self.GetPosition();
    if (type == kHopperHitRulesType_Down ||
        (type == kHopperHitRulesType_KingDown && attack.GetOrigin().y > at.y + kSquashHeight)) {
        answer.squash = true;
        answer.flags = baseFlags & ~kHopperHitRulesHit_Damage;
        return answer;
    }
    if (type == kHopperHitRulesType_Crush) {
        answer.flags = (baseFlags & ~kHopperHitRulesHit_Damage) | kHopperHitRulesHit_Protect;
        return answer;
    }
    if (!self.IsFacingX(attack.GetOrigin().x) || attack.HasFlags(kHopperHitRulesFlag_Special) ||
        attack.HasFlags(kHopperHitRulesFlag_Pierce)) {
        answer.flags = baseFlags;
        return answer;
    }
    answer.frontBlow = true;
    answer.flags =
        type == kHopperHitRulesType_King
            ? kHit_KingBounce
            : ((baseFlags & ~kHopperHitRulesHit_Damage) | kHopperHitRulesHit_Protect | kHopperHitRulesHit_Recoil);
    return answer;
}
