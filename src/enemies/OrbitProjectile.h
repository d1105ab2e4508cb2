#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbSoundComponent;

/// A small harmful actor that circles a centre point its owner moves, at a fixed or growing
/// radius, until it is launched in a straight line, dismissed (it blinks out) or struck back.
/// Its kind picks its look and a few rules: an energy ball (0), a fire ball whose ring grows
/// (1), hats (2 to 4, and the versus battle's 8 to 10), a lightning ball that fizzles by itself
/// (5), a scythe wheel's blade (6) and a cape's counter shot (7). Entity type 260.
class OrbitProjectile final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 260;
    enum : int32 {
        kState_Orbit = 0,
        kState_Flying = 1,
        kState_Reflected = 3,
        kState_Removed = 4,
        kState_Fizzle = 5,
    };
    enum Kind : int32 {
        kKind_EnergyBall = 0,
        kKind_FireBall = 1,
        kKind_FancyHat = 2,
        kKind_MilitaryHat = 3,
        kKind_CrownHat = 4,
        kKind_LightningBall = 5,
        kKind_ScytheWheel = 6,
        kKind_CapeCounter = 7,
        kKind_BattleFancyHat = 8,
        kKind_BattleMilitaryHat = 9,
        kKind_BattleHelmet = 10,
    };
    static constexpr f32 kDefaultAngularSpeed = 8.0f;
    static constexpr f32 kHatRadius = 2.8f;
    static constexpr f32 kFireBallRadius = 3.0f, kFireBallGrow = 0.183333f, kReleasedFireBallGrow = 0.1f;
    static constexpr f32 kLightningBallHarmless = 0.5f, kLightningBallLife = 10.0f;
    static const AttackDef kOrbitAttack;

    OrbitProjectile(tbEnv* env, const tbVector3& position, int32 kind);
    ~OrbitProjectile() override;

    void Update(float dt) override;

    /// Loads the kind's look; an unknown kind is an energy ball.
    void SetKind(int32 kind);
    void SetSpin(f32 radians) { m_angle = radians; }
    /// Radians a second.
    void SetOrbitParam(f32 speed) { m_angularSpeed = speed; }
    f32 GetOrbitParam() const { return m_angularSpeed; }
    void SetOrbitCenter(f32 x, f32 y, f32 z) { m_center = tbVector3(x, y, z); }
    const tbVector3& GetOrbitCenter() const { return m_center; }
    /// Sends it flying: it faces by vx, and a vertical shot turns a quarter turn its way.
    void Launch(f32 vx, f32 vy, f32 vz);
    /// Sends it straight out from its centre at sixteen times its offset a second.
    void LaunchFromCenter();
    /// It blinks out and goes.
    void Dismiss();
    /// Radians, 0 straight above the centre.
    f32 GetOrbitAngle() const { return m_angle; }
    void SetOrbitAngle(f32 radians) { m_angle = radians; }
    int32 GetOrbitType() const { return m_kind; }
    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetLaunchVelocity() const { return m_velocity; }
    /// The sprite's turn, in radians.
    f32 GetAngle() const;
    f32 GetAge() const { return m_age; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

    static bool IsHatKind(int32 kind);
    /// The orbit's radius of `kind` at `age` (a fire ball grows quicker once `released`).
    static f32 RadiusFor(int32 kind, f32 age, bool released);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Set by an owner: a hat may strike sooner and a fizzle ends sooner.
    bool m_released = false;

private:
    void Move(f32 dt);
    void Blink(f32 dt);
    void PlaceOnOrbit(f32 radius);

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_velocity;
    tbVector3 m_center;
    f32 m_angle = 0.0f;
    int32 m_kind = kKind_EnergyBall;
    f32 m_spinTimer = 0.0f;
    f32 m_age = 0.0f;
    f32 m_angularSpeed = kDefaultAngularSpeed;
    f32 m_blinkTimer = 0.0f;
};
