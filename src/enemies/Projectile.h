#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbTexture;

/// Everything a projectile is made of, filled by the caller.
struct ProjectileParams {
    const char* anbPath = nullptr;
    const char* animName = nullptr;
    int32 palette = -1;
    const char* secondResource = nullptr;
    const tbTexture* paletteObject = nullptr;
    uint32 attackMask = 0;
    uint32 collisionCategory = 0;
    uint32 collisionMask = 0;
    /// The body's size; its y also raises the spawn position.
    tbVector3 size;
    int32 hitSound = -1;
    f32 lifetime = 3.0f;
    uint32 flags = 0;
    int32 endFlags = 0;
    /// Explosion type 0 to 34 made when it dies; none otherwise.
    int32 explosion = -1;
    AttackDef attack;
};

/// The base of every thrown or fired object: an actor with an optional body, one animation and
/// a combat core, flying for its lifetime and ending in an outro, a puff or a follow-up. Its
/// own side's attacks pass through it; the heroes' attacks can reflect it.
class Projectile : public tbActor, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 151;
    enum Flag : uint32 {
        kFlag_EndOnDamageHit = 0x1,
        kFlag_EndOnProtectHit = 0x2,
        kFlag_SilentEnd = 0x4,
        kFlag_Front = 0x8,
        kFlag_PassType5 = 0x10,
        kFlag_SubWeapon = 0x20,
        kFlag_FollowUp = 0x40,
        kFlag_StopOnHit = 0x80,
        kFlag_Outro = 0x100,
        kFlag_OutroHalfSpeed = 0x200,
        kFlag_OrbOnDash = 0x400,
        kFlag_IgnoreType28 = 0x800,
        kFlag_StopOnLanding = 0x1000,
        kFlag_TeamOnly = 0x2000,
        kFlag_LoopOnce = 0x4000,
        kFlag_EndOnHeroAttacks = 0x8000,
    };
    enum EndFlag : int32 {
        kEnd_OnLanding = 0x1,
        kEnd_SplitLightning = 0x2,
        kEnd_FlippedPuff = 0x4,
        kEnd_Debris = 0x10,
        kEnd_IgnoreType425 = 0x20,
        kEnd_IgnoreStrong = 0x40,
        kEnd_NoBody = 0x80,
    };
    static constexpr uint32 kTeamBits = 0x7BC0;

    Projectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const ProjectileParams& params);
    ~Projectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    void End();
    void SpawnExplosion();
    void SplitLightning(f32 direction);
    void SetAttackId(int32 id);
    /// Turns the sprite by `angle` radians; both combat shapes turn with it.
    void SetRotation(f32 angle);

    tbPhysicsComponentBox2D* GetPhysics() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() { return m_combat; }
    const CombatCore& GetCombat() const { return m_combat; }
    f32 GetLifetime() const { return m_lifetime; }
    /// Where it flies: its body's velocity, or the velocity it was given when it has none.
    tbVector3 GetVelocity() const;
    /// The player its hit counts for (-1 for none): its thrower, or whoever struck it back.
    int32 GetAttackPlayerIndex() const;
    uint32 GetFlags() const { return m_flags; }
    /// A projectile that takes over another object drops the rules that would end it early.
    void ClearFlags(uint32 bits) { m_flags &= ~bits; }
    int32 GetEndFlags() const { return m_endFlags; }
    int32 GetKillCount() const { return m_killCount; }
    bool HasExploded() const { return m_exploded; }

    using EndCallback = void (*)(Projectile* projectile, void* user);
    void SetEndCallback(EndCallback callback, void* user) {
        m_endCallback = callback;
        m_endUser = user;
    }

private:
    bool IsBattle() const;
    void PlayHitSound();
    void StartOutro();

    tbPhysicsComponentBox2D* m_body = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    uint32 m_flags;
    int32 m_endFlags;
    EndCallback m_endCallback = nullptr;
    void* m_endUser = nullptr;
    f32 m_lifetime;
    tbVector3 m_velocity;
    int32 m_hitSound;
    int32 m_explosion;
    f32 m_depth;
    uint8 m_killCount = 0;
    int32 m_palette;
    bool m_exploded = false;
    bool m_outro = false;
};
