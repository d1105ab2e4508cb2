#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "guests/PlayerBikeShadow.h"
#include "math/tbVector3.h"

class BossDeathFlash;
class KnockbackComponent;
class LightningFlashComponent;
class tbEnv;
class tbSpawnPoint;

/// What the guest heroes share as enemies: a sprite over a body of the guests' collision
/// filter, the health of a guest (more in co-op), the shadow on the floor below, the boss's
/// death flash and the lightning flash, the knockback push, a home point, and the braking and
/// view measures their states use. The view never culls them: they enter and leave past its
/// edges.
class GuestHeroEnemy : public EnemyEntity {
public:
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f;
    static constexpr uint32 kDefenceMask = 2, kAttackMask = 1;
    static constexpr uint32 kCategory = 16, kMask = 0x82C7;
    static constexpr uint32 kEnemyFlags = 0x401C;

    ~GuestHeroEnemy() override;
    GuestHeroEnemy(const GuestHeroEnemy&) = delete;
    GuestHeroEnemy& operator=(const GuestHeroEnemy&) = delete;

    /// A hit's push, the same for every guest hero as for the guest boss: this speed away
    /// from the blow, slowing by the brake for this long.
    static constexpr f32 kHitPushSpeed = 15.0f, kHitPushTime = 1.0f / 6.0f, kHitPushBrake = 100.0f;

    const tbVector3& GetHome() const { return m_home; }
    /// The guests start their own push when they are hit (PushFromHit), never the enemy base's.
    bool PushesItselfWhenHit() const override { return true; }
    bool IsShadowShown() const { return m_shadow.IsVisible(); }

protected:
    struct Def {
        int32 typeKey = 0;
        const char* bundle = nullptr;
        const char* sequence = nullptr;
        tbVector3 offset;
        f32 shadowOffset = 0.0f;
    };
    /// The main sprite is `bundle` playing `sequence` (held) at `offset`; the shadow lies
    /// `shadowOffset` below the position.
    GuestHeroEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);

    void Play(const char* sequence, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    /// Brakes the body's speed on each axis toward 0 (its acceleration cleared).
    void BrakeBody(f32 x, f32 y, f32 dt);
    f32 ViewHalfWidth() const;
    f32 ViewHalfHeight() const;
    void TriggerDeathFlash(bool on);
    /// Pushes the body away from the blow of `attack` (the side GuestSteering::ThrowSide gives).
    void PushFromHit(const AttackData& attack);

    PlayerBikeShadow m_shadow;
    tbVector3 m_home;
    /// Made only where something draws (a screen with a render device).
    BossDeathFlash* m_deathFlash = nullptr;
    LightningFlashComponent* m_flash = nullptr;
    /// The enemy base's knockback pushes the body through it when a guest asks for one.
    KnockbackComponent* m_knockback = nullptr;
};
