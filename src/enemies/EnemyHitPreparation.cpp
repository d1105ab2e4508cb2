#include "enemies/EnemyHitPreparation.h"

#include "combat/AttackData.h"

void EnemyHitPreparation::Prepare(AttackData& attack) {
    if (attack.GetType() == kFixedType && attack.HasFlags(kFixedFlag)) attack.SetDamage(kFixedDamage);
}
