#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The hesmalin's energy ball: it flies on a fixed velocity and acceleration, turns its sprite
/// to its flight, hurts players, bursts on contact, can be struck back at her with a bat of
/// type 5 and removes itself once it leaves the screen. Variant 1 is the lantern ball.
class HesmalinProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/hesmalinEnergyBall.anb";
    static constexpr const char* kLanternBundle = "enemies/hesmalinEnergyBallLantern.anb";
    enum State : int32 { kState_Fly = 0, kState_Gone = 1, kState_Contact = 2, kState_Reflected = 3 };
    enum Variant : int32 { kVariant_Plain = 0, kVariant_Lantern = 1 };
    static constexpr uint32 kArmedAttack = 5, kArmedDefense = 4, kReflectedAttack = 2;
    static constexpr f32 kOffScreenMargin = 3.0f;
    static const AttackDef kBallAttack;

    HesmalinProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& acceleration,
                 int32 variant);
    ~HesmalinProj() override;

    /// Harmless from now on, also on a later entry into the fly state.
    void Disarm();
    /// The reflected masks without a change of state: the caller chooses the path.
    void Reflect();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The sprite angle for a flight velocity: `angled` picks the diagonal sprite's rule.
    static f32 SpriteAngle(const tbVector3& velocity, bool angled);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    bool IsAngled() const { return m_angled; }
    bool IsHarmful() const { return m_harmful; }
    bool IsReflected() const { return m_reflected; }
    bool IsAltCampaign() const { return m_altCampaign; }
    int32 GetVariant() const { return m_variant; }

private:
    bool IsKingCampaign() const;

    tbStateComponent m_state;
    bool m_angled = false;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    LightningFlashComponent m_lightningFlash;
    bool m_harmful = true;
    bool m_altCampaign = false;
    int32 m_variant = kVariant_Plain;
    bool m_reflected = false;
};
