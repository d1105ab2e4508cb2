#include "heroes/HeroObjectCombat.h"

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/LightningFlashComponent.h"
#include "scene/tbActor.h"

void HeroObjectCombat::Arm(tbActor* object, CombatCore& combat, LightningFlashComponent& lightning,
                           tbAnimComponent* anim, const AttackDef& attack, int32 playerIndex) {
    combat.SetOwnerEntity(object);
    AttackDef own = attack;
    own.m_pAttacker = object;
    combat.SetAttack(own);
    combat.SetAttackPlayerIndex(playerIndex);
    combat.SetAttackEnabled(true);
    object->AddComponent(&combat, false);
    lightning.SetTargets(object, anim);
    object->AddComponent(&lightning, false);
}
