#pragma once

#include "bosses/ZidizoDovazuShot.h"

/// The small gear missile of the machine's tubes. It flies straight without a body; players can
/// reflect it (it then strikes enemies) and a bounce from above sends it back faster. It bursts
/// on what it strikes. A missile with a keep value is not removed off screen (the rain falls in
/// from above it).
class ZidizoDovazuGearMissile final : public ZidizoDovazuShot {
public:
    enum State : int32 { kState_Fly = 0, kState_Reflected = 1, kState_Gone = 2 };
    static constexpr f32 kReflectDelay = 0.1f, kBackwardReflectSpeed = 15.0f, kBounceFactor = -1.4f;
    static constexpr f32 kReflectedDamage = 2.0f;
    static const AttackDef kAttack;

    ZidizoDovazuGearMissile(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    void SetKeepValue(f32 value) { m_keep = value; }
    f32 GetKeepValue() const { return m_keep; }
    void SetBackward(bool backward) { m_backward = backward; }
    bool IsBackward() const { return m_backward; }
    bool IsReflected() const { return m_reflected; }
    const tbVector3& GetVelocity() const { return m_velocity; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    void ChooseSprite();

    f32 m_keep = 0.0f;
    bool m_backward = false;
    bool m_reflected = false;
};
