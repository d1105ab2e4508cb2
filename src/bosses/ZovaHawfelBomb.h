#pragma once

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
class tbSpawnPoint;

/// The bird king's bouncing bomb (also what a bomber angle bouncer turns into): it hops a few
/// times lower each landing, fuses, blinks and bursts into a fire pillar. It hurts nobody
/// itself; heroes knock it about (a downward strike slams it, a reflecting strike sends it
/// back to burst on its next contact, other strikes pop it up).
class ZovaHawfelBomb final : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 379;
    static constexpr const char* kBundle = "enemies/zovaHawfel.anb";
    static constexpr int32 kPalette = 576;
    enum State : int32 { kState_Fuse = 1, kState_Blink = 2, kState_Burst = 3 };
    static constexpr f32 kHalfSize = 0.7995f;
    static constexpr f32 kGravity = -96.0f;
    /// The fuse runs this long before the blink.
    static constexpr f32 kArmedFuse = 2.0f, kUnarmedFuse = 0.5f;
    /// Nothing strikes a fresh bomb for this long.
    static constexpr f32 kArmedGuard = 0.5f, kUnarmedGuard = 0.1f;
    /// A bomb that flew straight into the blink cannot be struck for this long.
    static constexpr f32 kBlinkGuard = 0.4f;
    /// The landings an armed (unarmed) bomb bounces off; the last hop goes straight up.
    static constexpr int32 kArmedBounces = 3, kUnarmedBounces = 2;

    ZovaHawfelBomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZovaHawfelBomb() override;

    void SetVelocity(tbVector3 v);
    tbVector3 GetVelocity() const;
    /// Thrown by the boss: a longer fuse, one bounce more and a longer fire pillar.
    void Arm() { m_armed = true; }

    /// When above 0, the burning time of the fire pillar this bomb makes.
    f32 m_pillarTime = 0.0f;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    /// A killing blow is one more strike: the bomb takes strikes until it bursts.
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// The hit answer by attack type alone, once the guards have let the strike through.
    static uint32 HitFlagsForType(int32 type);

    bool IsArmed() const { return m_armed; }
    bool IsReflected() const { return m_reflected; }
    bool IsStopped() const { return m_stopped; }
    int32 GetBounces() const { return m_bounces; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    /// State 2 when the bomb still fuses.
    void Blink();
    void UpdateContacts();
    void UpdatePaletteCycle();

    bool m_stopped = false;
    WindReceiver m_wind;
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_combat;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    bool m_armed = false;
    int32 m_bounces = 0;
    bool m_reflected = false;
};
