#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"

/// The wizard's fireball, which is also the first hero's ember baton and his boss form's wand
/// shot, and the versus fire mage's spell. It bursts on what it strikes; a batting blow sends
/// it back in an arc at the caster's side.
class WizardFireball final : public MagicProjectile {
public:
    enum : int32 { kState_Reflected = kState_FirstOwn };

    static constexpr AttackDef kWizardAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    static constexpr AttackDef kHeroAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    static constexpr AttackDef kVersusAttack = {1.0f,    8.0f, {0.0f, 0.0f, 0.0f}, 0, 2, 1.0f / 12.0f, 0.5f, 0,
                                                nullptr, 0.0f};
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    static constexpr uint32 kReflectMask = 0x8287;

    WizardFireball(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
};
