#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"

/// The lightning spell: a ball that flies over the heroes and, once it is above one (or has
/// crossed one between two frames), splits into two bolts, one shooting up and one down.
class WizardLightning final : public MagicProjectile {
public:
    enum : int32 { kState_Split = kState_FirstOwn };
    enum : int32 { kSound_Split = 452 };  // "EFFECT_WIZARD_SPLIT"

    static constexpr AttackDef kLightningAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    /// It splits only after this much flight, so that it leaves the caster's side first.
    static constexpr f32 kArmTime = 0.36666667f;
    static constexpr f32 kAboveRange = 0.2f;
    static constexpr f32 kBoltSpeed = 25.0f;
    static constexpr int32 kMaxPlayers = 4;

    WizardLightning(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

private:
    /// Whether a hero is below the ball or has passed under it since the last frame.
    bool OverAHero();
    void Split();

    int8 m_sides[kMaxPlayers] = {};
};
