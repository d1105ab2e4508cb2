#pragma once

#include "core/tbTypes.h"

/// The bits of the hit flags a listener answers to an incoming attack (0 = no hit) that the
/// combat core and the shared code act on; other bits are agreed between attackers and listeners.
enum HitFlag : uint32 {
    kHitFlag_Damage = 0x1,
    /// The protection time is reset from the hit.
    kHitFlag_Protection = 0x2,
    /// A hero whose recoil is enabled is pushed back from what it struck.
    kHitFlag_Recoil = 0x4,
    kHitFlag_RecoilFar = 0x8,
    /// A downward thrust bounces off the struck object.
    kHitFlag_Bounce = 0x40,
    /// A hit prediction does not count the hit as lethal.
    kHitFlag_NotLethalForPrediction = 0x80,
    /// Added by the core when a damage hit is lethal.
    kHitFlag_Lethal = 0x200,
    kHitFlag_Special = 0x400,
    /// The attacker takes no protection from landing the hit.
    kHitFlag_NoAttackerProtection = 0x8000,
    /// The flags a clash between two attacks carries.
    kHitFlag_Clash = 0x10000,
    /// No damage timeout is recorded unless the hit also does damage.
    kHitFlag_NoTimeout = 0x20000,
};

/// The attack flags (64 bits, in the definition) that the shared code of the combat core acts on.
enum AttackFlag : uint64 {
    /// A damage hit leaves exactly 1.0 health and is never lethal.
    kAttackFlag_CannotKill = 0x1,
    /// The touch attacks of enemies.
    kAttackFlag_BodyContact = 0x2,
    /// Only tested: nothing is applied, no timeout recorded, and it never clashes.
    kAttackFlag_Probe = 0x20,
    kAttackFlag_MaxHealthDamage = 0x200,
    kAttackFlag_ReflectedProjectile = 0x80000,
};

/// Combat masks: an attack strikes a defence only when their masks share a bit.
enum CombatMask : uint32 {
    kCombatMask_Heroes = 0x1,
    kCombatMask_Enemies = 0x2,
    kCombatMask_Projectiles = 0x4,
    /// The eight versus teams.
    kCombatMask_Teams = 0x7BC0,
};
