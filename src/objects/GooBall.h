#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A ball of goo that drips from a ceiling, falls and rests on the ground. A hero knocks it
/// along the ground; it presses against goo walls and dissolves against others, and some
/// attacks destroy it. Entity type 63.
class GooBall : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 63;
    static constexpr const char* kBundle = "objects/gooDrip.anb";
    static constexpr const char* kBattleBundle = "battle/gooDrip.anb";
    enum State : int32 {
        kState_Rest = 0,
        kState_Knocked = 1,
        kState_Drip = 2,
        kState_Crushed = 3,
        kState_Dissipate = 4
    };
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kMaxFallSpeed = -34.0f;
    static constexpr f32 kDripStartSpeed = -10.0f;
    static constexpr uint32 kCategory = kPhysCategory_Goo,
                            kMask = kPhysMask_Solid | kPhysCategory_Kill | kPhysCategory_GooRider;
    static constexpr uint32 kGooBits = 0x200;
    enum Sound : int32 { kSound_Squelch = 221 };

    /// The slide of a knocked ball: its speed `t` seconds into the knock.
    static f32 KnockSpeed(f32 t, bool dashHit);

    GooBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GooBall() override;

    /// With an owner the ball takes the versus look and only bodies of goo or lava end it.
    void SetBattleArt(tbActor* owner);
    /// Starts the drip from the ceiling.
    void Drop();
    /// What the ball's spawner answers: may the held drop fall now (taken once), and one of
    /// its balls is gone. Installed by the area that owns the spawners.
    struct SpawnerHooks {
        bool (*mayFall)(tbActor* spawner, int32 index);
        void (*gone)(tbActor* spawner);
    };
    static void SetSpawnerHooks(const SpawnerHooks& hooks) { s_spawnerHooks = hooks; }
    /// Watches the spawner: a held drop asks it before it falls, and its end is reported.
    void SetSpawner(tbActor* spawner, int32 index);
    tbActor* GetSpawner() const { return m_spawner.Get(); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;
    /// The ball stops at soft solids like at any other; a spawner's drop passes all but goo and lava.
    bool CanCollide(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    bool WasDashHit() const { return m_dashHit != 0; }
    /// On the ground in this step or the last: a ball at rest touches it only every other step.
    bool IsGrounded() const;

private:
    void UpdateRest(f32 dt);
    void UpdateKnocked();
    void SetVelocityX(f32 vx);
    void SetVelocityY(f32 vy);
    tbVector3 GetVelocity() const;

    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbActorRef m_battleOwner;
    tbActorRef m_spawner;
    int32 m_spawnerIndex = 0;
    static inline SpawnerHooks s_spawnerHooks = {nullptr, nullptr};
    f32 m_gravity = kGravity;
    uint8 m_dashHit = 0;
};
