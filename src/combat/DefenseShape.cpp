#include "combat/DefenseShape.h"

DefenseShape::DefenseShape(CombatCore* owner, tbAnimComponent* anim) : CombatShape(owner, anim), m_registryNode(this) {}
