#pragma once

#include "core/tbTypes.h"

struct AttackDef;
class CombatCore;
class LightningFlashComponent;
class tbActor;
class tbAnimComponent;

/// The last steps every thrown hero object takes with its embedded combat core: the object is
/// its owner and the attacker of `attack`, strikes for `playerIndex`, is armed at once, and both
/// the core and the lightning flash on its sprite run as its (unowned) components.
namespace HeroObjectCombat {

void Arm(tbActor* object, CombatCore& combat, LightningFlashComponent& lightning, tbAnimComponent* anim,
         const AttackDef& attack, int32 playerIndex);

}  // namespace HeroObjectCombat
