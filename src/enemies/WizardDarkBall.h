#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"

/// The dark spell: a ball of shadow flying straight until it strikes, or a glass lantern
/// that shatters on the first thing it touches and that any blow breaks.
class WizardDarkBall final : public MagicProjectile {
public:
    enum : int32 { kSound_GlassBreak = 172 };  // "EFFECT_HESMALIN_GLASS_BREAK_SMALL"

    static constexpr AttackDef kWizardAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    static constexpr AttackDef kHeroAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    static constexpr AttackDef kVersusAttack = {1.0f, 24.0f, {0.1f, 1.3f, 0.0f}, 0, 2, 0.25f, 0.5f, 0, nullptr, 0.0f};
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    static constexpr f32 kFlightCollisionDelay = 0.0833333f;
    /// How fast the glow runs through its cycle, per second of the ball's life.
    static constexpr f32 kGlowRate = 0.4f;
    /// The strength of the lantern's glow on its sprite.
    static constexpr f32 kLanternGlow = 5.0f;

    WizardDarkBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind, bool lantern);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    bool IsLantern() const { return m_lantern; }
    /// The glow's place in its cycle, handed to the sprite as its effect time.
    f32 GetGlowTime() const { return m_glowClock * kGlowRate; }

private:
    bool m_lantern;
    f32 m_glowClock = 0.0f;
};
