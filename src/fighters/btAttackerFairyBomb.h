#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The Zuduraza's bomb ball: it bounces lower each time it lands (28, 22, then 19 up), lights its
/// fuse on the third landing or when it strikes something, and blows up 13/15 s later. Blows knock
/// it about; some send it back for the striker's side.
class btAttackerFairyBomb : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 459;
    enum : int32 { kState_Alive = 0, kState_Exploding = 1 };
    static constexpr const char* kBundle = "battle/pickupZudurazaBall.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kFuse = 13.0f / 15.0f;
    static constexpr int32 kContactsToLight = 3;
    /// Young balls and exploding ones are not hit, but for a struck blow.
    static constexpr f32 kShyTime = 0.4f;
    static constexpr uint64 kStruckFlag = 0x100000u;
    static const AttackDef kAttack;

    btAttackerFairyBomb(tbEnv* env, const tbVector3& position, int32 playerIndex);
    ~btAttackerFairyBomb() override;

    void Launch(const tbVector3& velocity);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// The hit flags of an attack of `type` carrying `flags` on a ball that is `shy` (young or
    /// exploding); the first rule that matches wins.
    static uint32 HitFlagsFor(int32 type, uint64 flags, bool shy);
    /// The speed a blow of `type` knocks the ball to (`force` along `knockback` for the plain
    /// ones); `keep` when the blow leaves it be, `batted` when it now plays for the striker.
    static tbVector3 KnockVelocity(int32 type, const tbVector3& knockback, f32 force, bool onGround,
                                   const tbVector3& velocity, bool* batted);
    /// How fast it rises after landing with `contacts` landings before.
    static f32 BounceRise(int32 contacts);
    /// The velocity after meeting a surface of `normal` (the threat tracker projects its path).
    static tbVector3 PredictBounce(const tbVector3& velocity, const tbVector3& normal, int32 contacts);

    // The battle AI's threat tracker reads these.
    tbVector3 GetVelocity() const;
    tbVector3 GetAcceleration() const;
    f32 GetTimeLeft() const { return m_contacts >= kContactsToLight ? m_fuse : 2.0f; }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetContacts() const { return m_contacts; }
    f32 GetFuse() const { return m_fuse; }
    bool IsLaunched() const { return m_launched; }
    bool IsSpawnedInside() const { return m_spawnedInside; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void LightFuse();
    bool Overlaps() const;

    WindReceiver m_wind;
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_core;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    int32 m_contacts = 0;
    f32 m_fuse = 0.0f;
    f32 m_age = 0.0f;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_launched = false;
    bool m_landingMuted = false;
    bool m_muteAfterLanding = true;
    bool m_spawnedInside = false;
    bool m_wasOnGround = false;
};
