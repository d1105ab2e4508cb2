#pragma once

#include "bosses/ZidizoDovazuShot.h"
#include "world/tbCameraShakeRandom.h"

/// The machine's large missile that players ride. It is launched at one velocity and, once its
/// launch time has run out, cruises at another; it is solid ground from above. A bounce from
/// above sends it on; touching the level, or what it strikes, makes it shake and explode in two
/// blasts. Its own attack stays off: it harms only by exploding.
class ZidizoDovazuPlatformMissile final : public ZidizoDovazuShot {
public:
    static constexpr int32 kTypeKey = 280;
    enum State : int32 { kState_Fly = 0, kState_Bounced = 1, kState_Shake = 2, kState_Explode = 3 };
    static constexpr f32 kShakeTime = 0.1f, kVariantShakeTime = 0.3f, kShakeMagnitude = 30.0f;
    static constexpr f32 kRightMargin = 8.0f, kBounceDelay = 0.1f, kBlastDamage = 2.0f;
    static constexpr uint32 kPassThroughFlag = 0x200000;

    ZidizoDovazuPlatformMissile(tbEnv* env, const tbVector3& position, const tbVector3& launchVelocity, f32 launchTime);

    void SetCruiseVelocity(const tbVector3& v) { m_cruise = v; }
    const tbVector3& GetCruiseVelocity() const { return m_cruise; }
    f32 GetLaunchTime() const { return m_launchTime; }
    bool WasBouncedOn() const { return m_bounced; }
    bool IsPassThrough() const { return m_passThrough; }
    tbVector3 GetVelocity() const { return BodyVelocity(); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    tbVector3 m_cruise;
    f32 m_launchTime = 0.0f;
    bool m_bounced = false;
    bool m_passThrough = false;
    tbVector3 m_spriteRest;
    tbCameraShakeRandom m_shake;
};
