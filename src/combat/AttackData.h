#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class AttackShape;
class CombatCore;
class tbActor;

/// The live record of an attack: what an attack shape carries and what is copied into every hit
/// and handed to the combat listeners. Two records with the same id are the same attack for the
/// damage timeouts; a copy keeps the id.
class AttackData {
public:
    /// What a struck core keeps in its damage timeouts.
    struct TimeoutEntry {
        f32 m_seconds = 0.0f;
        int32 m_id = 0;
    };

    /// Everything zero, a new id, no player.
    AttackData();
    /// The definition with a new id; the timeout entry takes the definition's damage timeout.
    explicit AttackData(const AttackDef& def);

    /// Every field, the id and the target included.
    void Copy(const AttackData& other) { *this = other; }
    /// The next value of the global attack-id counter.
    void RenewId() { m_timeout.m_id = NextId(); }
    int32 GetId() const { return m_timeout.m_id; }
    /// Attacks of one volley share an id, so that they strike a target once between them.
    void SetId(int32 id) { m_timeout.m_id = id; }

    const AttackDef& GetDef() const { return m_def; }
    f32 GetDamage() const { return m_def.m_damage; }
    void SetDamage(f32 damage) { m_def.m_damage = damage; }
    f32 GetForce() const { return m_def.m_force; }
    void SetForce(f32 force) { m_def.m_force = force; }
    const tbVector3& GetKnockbackDir() const { return m_def.m_knockbackDir; }
    void SetKnockbackDir(const tbVector3& dir) { m_def.m_knockbackDir = dir; }
    void SetKnockbackDirX(f32 x) { m_def.m_knockbackDir.x = x; }
    void SetKnockbackDirY(f32 y) { m_def.m_knockbackDir.y = y; }
    void FlipKnockbackX() { m_def.m_knockbackDir.x = -m_def.m_knockbackDir.x; }
    int32 GetSubKind() const { return m_def.m_subKind; }
    void SetSubKind(int32 subKind) { m_def.m_subKind = subKind; }
    int32 GetType() const { return m_def.m_type; }
    void SetType(int32 type) { m_def.m_type = type; }
    f32 GetInvulnerableTime() const { return m_def.m_invulnerableTime; }
    void SetInvulnerableTime(f32 seconds) { m_def.m_invulnerableTime = seconds; }
    /// The seconds entered into a target's damage timeouts.
    void SetTimeout(f32 seconds) { m_timeout.m_seconds = seconds; }
    const TimeoutEntry& GetTimeoutEntry() const { return m_timeout; }

    uint64 GetFlags() const { return m_def.m_flags; }
    void SetFlags(uint64 flags) { m_def.m_flags = flags; }
    void AddFlags(uint32 low, uint32 high = 0) { m_def.m_flags |= Word(low, high); }
    void RemoveFlags(uint32 low, uint32 high = 0) { m_def.m_flags &= ~Word(low, high); }
    /// True when any of the given bits is set.
    bool HasFlags(uint32 low, uint32 high = 0) const { return (m_def.m_flags & Word(low, high)) != 0; }

    tbActor* GetAttacker() const { return m_def.m_pAttacker; }
    void SetAttacker(tbActor* attacker) { m_def.m_pAttacker = attacker; }
    f32 GetDamageDealt() const { return m_def.m_damageDealt; }
    void SetDamageDealt(f32 damage) { m_def.m_damageDealt = damage; }
    const tbVector3& GetOrigin() const { return m_origin; }
    void SetOrigin(const tbVector3& origin) { m_origin = origin; }
    AttackShape* GetSourceShape() const { return m_pSourceShape; }
    void SetSourceShape(AttackShape* shape) { m_pSourceShape = shape; }
    CombatCore* GetTargetCore() const { return m_pTargetCore; }
    void SetTargetCore(CombatCore* core) { m_pTargetCore = core; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    void SetPlayerIndex(int32 index) { m_playerIndex = index; }
    bool IsFromPlayer() const { return m_playerIndex >= 0; }

    /// The counter's next value (it counts up before it answers).
    static int32 NextId();

private:
    static uint64 Word(uint32 low, uint32 high) { return uint64(low) | (uint64(high) << 32); }

    static int32 s_idCounter;

    CombatCore* m_pTargetCore = nullptr;
    AttackDef m_def;
    TimeoutEntry m_timeout;
    tbVector3 m_origin;
    AttackShape* m_pSourceShape = nullptr;
    int32 m_playerIndex = -1;
};
