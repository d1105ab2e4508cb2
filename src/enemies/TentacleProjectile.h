#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"

/// The tentacle's bullet: it flies at a random hero, wobbling across its path, and is gone
/// after ten seconds, off the view or on its first hit. A bat sends it back faster, against
/// enemies as well.
class TentacleProjectile final : public EnemyShot {
public:
    static constexpr const char* kBundle = "enemies/tentacle.anb";
    static constexpr uint16 kPalette = 45;
    enum State : int32 { kState_Flying = 0, kState_Reflected = 1, kState_Gone = 2 };
    static constexpr f32 kSpeed = 9.5f, kWobble = 1.5f, kWobbleRate = 3.0f, kLife = 10.0f;
    static constexpr f32 kViewMargin = 3.0f, kReflectSpeedUp = 1.2f;
    static constexpr f32 kBatAnswerAfter = 0.1f, kReflectAfter = 0.15f;

    /// `reach` is the way the tentacle points: the bullet flies along it when no hero is about.
    TentacleProjectile(tbEnv* env, const tbVector3& position, const tbVector3& reach);
    ~TentacleProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    int32 GetState() const { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetWobbleAxis() const { return m_axis; }
    f32 GetTime() const { return m_time; }

private:
    void Aim();
    void End();

    tbVector3 m_reach;
    tbVector3 m_velocity;
    tbVector3 m_axis;
    tbVector3 m_wobble;
    int32 m_state = -1;
    f32 m_time = 0.0f;
};
