#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;

/// The constant definition of an attack, kept by attackers in tables and handed to
/// CombatCore::SetAttack; copied field by field.
struct AttackDef {
    f32 m_damage = 0.0f;
    /// Strength of the hit; struck entities compare it with thresholds of their own.
    f32 m_force = 0.0f;
    /// Where the struck entity is pushed; its x is turned to the attacker's facing.
    tbVector3 m_knockbackDir;
    /// A second classification read by listeners and hit effects.
    int32 m_subKind = 0;
    /// The attack type id listeners branch on.
    int32 m_type = 0;
    /// Seconds of protection the hit gives the struck entity, and the attacker when it lands.
    f32 m_invulnerableTime = 0.0f;
    /// Seconds during which this attack cannot strike the same entity again.
    f32 m_damageTimeout = 0.0f;
    uint64 m_flags = 0;
    /// Filled in when the attack strikes.
    tbActor* m_pAttacker = nullptr;
    /// Filled in when the hit is applied.
    f32 m_damageDealt = 0.0f;

    void Copy(const AttackDef& other) { *this = other; }
};
