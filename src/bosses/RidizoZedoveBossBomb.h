#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The alchemist boss's bomb (not the hero's): it flies on an arc and bursts on contact.
/// A hero can bat it back (it then bursts against enemies too) or set it off where it is.
/// Kind 0 makes a small blast, kind 1 also sends two flames crawling along the floor, kind 2
/// (the triple throw's) makes the big blast unless it burst on its target.
class RidizoZedoveBossBomb final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 282;
    static constexpr const char* kBundle = "objects/devoveBomb.anb";
    enum Kind : int32 { kKind_Plain = 0, kKind_FloorCrawl = 1, kKind_Big = 2 };
    enum State : int32 { kState_Flying = 0, kState_Reflected = 1, kState_Explode = 2 };
    static constexpr f32 kGravity = -80.0f;
    /// A hit this soon after a state change neither reflects nor detonates.
    static constexpr f32 kHitGrace = 0.1f;
    static const AttackDef kBombAttack;

    RidizoZedoveBossBomb(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~RidizoZedoveBossBomb() override;

    /// Bursts at once, as if struck.
    void ForceExplode();
    void SetOwner(tbActor* owner) { m_owner.Set(owner); }
    tbActor* GetOwner() const { return m_owner.Get(); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }
    tbVector3 GetVelocity() const;
    bool WasStruck() const { return m_struck; }
    bool HasLandedHit() const { return m_landedHit; }

private:
    void Explode();
    bool IsKing() const;
    bool IsReaper() const;

    tbSoundComponent m_sound;
    int32 m_kind = kKind_Plain;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    bool m_landedHit = false;
    bool m_struck = false;
    tbActorRef m_owner;
};
