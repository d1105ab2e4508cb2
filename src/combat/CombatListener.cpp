#include "combat/CombatListener.h"

#include "combat/AttackData.h"

void CombatListener::NullifyHitDamage(AttackData& attack) { attack.SetDamage(0.0f); }
