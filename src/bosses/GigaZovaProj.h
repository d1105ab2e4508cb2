#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// The giant king's eye fireball: it flies at a player with a wobble that alternates with the
/// shot number, leaves little flame bursts behind, pops when it lands a blow and is gone after
/// five seconds of flight. It is never hit itself.
class GigaZovaProj final : public EnemyShot, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0, kState_Burst = 1 };
    static constexpr const char* kBundle = "enemies/gigaZova.anb";
    static const AttackDef kAttack;
    static constexpr f32 kSpeed = 9.3f;
    static constexpr f32 kWobbleRate = 4.0f;
    static constexpr f32 kLifetime = 5.0f;

    /// The angle the direction of shot `shot` is turned by, `t` seconds into its flight.
    static f32 WobbleAngle(int32 shot, f32 t);

    GigaZovaProj(tbEnv* env, const tbVector3& position, const tbVector3& direction, int32 shot);
    ~GigaZovaProj() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& /*attack*/) override { return 0; }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    const tbVector3& GetDirection() const { return m_direction; }
    int32 GetShot() const { return m_shot; }

private:
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    tbVector3 m_direction;
    int32 m_shot;
    f32 m_trailTimer = 0.1f;
    f32 m_frameTime = 0.0f;
};
