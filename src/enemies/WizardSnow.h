#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"

/// The snow spell: a wizard's ball that sheds falling snowballs along its flight, and the
/// snowball itself, which the alchemist hero also throws. A bat sends a wizard's ball back.
class WizardSnow final : public MagicProjectile {
public:
    enum : int32 { kState_Reflected = kState_FirstOwn };

    static constexpr AttackDef kSnowAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    static constexpr tbVector3 kDropVelocity{0.0f, -5.0f, 0.0f};
    static constexpr f32 kDropDelay = 0.5f;
    /// The gap between drops of a ball flying straight along an axis, and of one flying slant.
    static constexpr f32 kStraightDropGap = 0.41666666f, kSlantDropGap = 0.6666667f;
    static constexpr uint32 kReflectMask = 0x82C7;

    WizardSnow(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind,
               f32 dropDelay = kDropDelay);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetDropCountdown() const { return m_dropCountdown; }

private:
    f32 m_dropCountdown;
    f32 m_baseDepth = 0.0f;
};
