#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"

class tbPhysicsCharacterBox2D;

/// The gear spell: a heavy cog that rolls along the ground, turns back at walls, is knocked
/// up by bats and spun up by the heroes' disc, and wears out after many turns.
class WizardGearBall final : public MagicProjectile {
public:
    enum : int32 { kState_Knocked = kState_FirstOwn, kState_Spun, kState_Dropping };
    enum : int32 { kSound_GearBounce = 453, kSound_DiscBounce = 337 };  // "..._GEAR_BOUNCE", "..._GILTDISC_BOUNCE"

    static constexpr AttackDef kGearAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0, nullptr, 0.0f};
    static constexpr AttackDef kVersusAttack = {1.0f,    20.0f, {0.65f, 1.1f, 0.0f}, 0, 2, 0.0833333f, 1.0f, 0,
                                                nullptr, 0.0f};
    static constexpr tbVector3 kHalfSize{0.7f, 0.69f, 1.0f};
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kAltRollSpeed = 11.0f;
    /// A wall turns the cog at most this often; pinned, it tries again after eight stuck frames.
    static constexpr f32 kWallCooldown = 0.0666667f, kStuckCooldown = 0.05f;
    static constexpr int32 kMaxStuck = 7, kMaxReversals = 29;
    static constexpr int32 kMaxSpins = 10;
    static constexpr f32 kKnockRise = 28.0f, kDropRise = 12.0f;
    static constexpr f32 kSpinRise = 43.0f, kSpinEase = 0.25f, kSpinWobble = 1.0f / 3.0f, kSpinTime = 1.25f;
    static constexpr f32 kVersusFallCap = -26.0f;

    WizardGearBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetRollSpeed() const { return m_rollSpeed; }
    int32 GetReversals() const { return m_reversals; }
    int32 GetHitCount() const { return m_hits; }

private:
    tbPhysicsCharacterBox2D* Character() const;
    bool IsAirborne() const;
    /// Turns the roll back at a wall on the moving side, as often as the cooldown lets it.
    void TurnAtWalls(f32 dt);
    void Reverse();

    f32 m_rollSpeed;
    int32 m_reversals = 0;
    int32 m_stuck = 0;
    f32 m_wallCooldown = 0.0f;
    int32 m_hits = 0;
};
