#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatFlags.h"

/// The definitions every object can use.
namespace AttackDefs {

/// The attack type of the default definition.
constexpr int32 kType_Default = 2;
constexpr int32 kType_EnemyTouch = 1;
constexpr int32 kType_EnemyTouchVersus = 57;

constexpr AttackDef kDefault = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, kType_Default, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kEnemyTouch = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f},      0,       kType_EnemyTouch,
                                   0.0f, 0.1f,  kAttackFlag_BodyContact, nullptr, 0.0f};
constexpr AttackDef kEnemyTouchVersus = {1.0f, 10.0f, {1.0f, 2.5f, 0.0f},      0,       kType_EnemyTouchVersus,
                                         0.0f, 0.25f, kAttackFlag_BodyContact, nullptr, 0.0f};

}  // namespace AttackDefs
