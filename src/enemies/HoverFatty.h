#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "enemies/WindBlower.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;
class tbEnv;
class tbParticleEffectComponent;
class tbSpawnPoint;

/// A fat flyer that hovers near the hero and attacks by swooping and slamming down (up to
/// twice in a row) or by placing itself before him and blowing (or sucking) wind. Levels may
/// hide it until the hero enters a trigger range; it then swoops in to its post.
class HoverFatty final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 393;
    enum : int32 {
        kState_Blow = EnemyEntity::kState_FirstOwn,
        kState_Lurk,
        kState_SwoopIn,
        kState_SwoopRise,
        kState_SlamWindUp,
        kState_Reapproach,
        kState_SlamFall,
        kState_SlamImpact,
        kState_HopBack,
        kState_TiredRetreat,
        kState_Hover = 26,
        kState_BlowApproach,
        kState_Knockback = 30,
        kState_EndingFlyby,
    };
    enum Behavior : int32 { kBehavior_Straight = 1, kBehavior_Track = 2 };
    static constexpr uint16 kPalette = 124;
    static constexpr f32 kHealth = 3.0f, kTouchDamage = 2.0f;
    static constexpr f32 kDefaultCooldown = 1.4f, kDefaultBlowTime = 1.0f, kDefaultDistance = 8.0f;
    static constexpr f32 kDefaultTriggerRangeX = 1.6f, kDefaultTriggerRangeY = 6.4f;
    static constexpr f32 kHomeRise = 0.4f, kSwoopTime = 0.75f;
    static constexpr f32 kKnockDecel = 62.0f;
    static const WindBlower::AreaTable kAreas;

    HoverFatty(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~HoverFatty() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsTargetInTrigger();
    /// Moves by the behaviour; true when near the hover point.
    bool UpdateHoverMovement();
    void RandomizeHoverOffset();
    /// Tries the allowed blow directions against the target and asks for the blow (or the hop
    /// back before it).
    void CheckBlowTrigger();

    WindBlower& Blower() { return m_blower; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetSwoopStart() const { return m_swoopStart; }
    const tbVector3& GetTriggerPoint() const { return m_triggerPoint; }
    const tbVector3& GetHoverVelocity() const { return m_velocity; }
    int32 GetSlamsLeft() const { return m_slamsLeft; }
    int32 GetSwoopsBeforeBlow() const { return m_swoopsBeforeBlow; }
    f32 GetKnockDir() const { return m_knockDir; }
    f32 GetBlowTime() const { return m_blowTime; }
    bool IsEndingFlyby() const { return m_endingFlyby; }

private:
    /// The spawn point's trigger, wind and flight keys; true when a trigger wakes it.
    bool ReadSpawnKeys(const tbSpawnPoint& sp);
    void AimBlower(const tbSpawnPoint* sp, const tbVector3& position, bool triggered);
    void AttachParts(tbEnv* env, tbAnimComponent* anim);
    f32 Dt() const { return m_state.GetDeltaTime(); }
    void StopBlowEffects();
    /// Plays `sequence` with the sprite shown.
    void ShowSequence(const char* sequence);
    void EnterDeath();
    void EnterSwoopIn();
    void EnterSwoopRise(const tbVector3& v);
    void EnterReapproach(const tbVector3& v);
    void EnterKnockback();
    void UpdateSwoopIn(f32 dt);
    void UpdateHover(f32 t);
    void UpdateSlamFall(f32 t);
    void UpdateSlamImpact(f32 t, f32 dt);
    void UpdateTiredRetreat(f32 t, f32 dt);
    void UpdateKnockback();
    void FaceTargetNow() { FaceTarget(0.0f); }
    tbPhysicsCharacterBox2D* Character() const { return GetCharacter(); }
    void SetBodyVertical(f32 velocity, f32 acceleration);

    LightningFlashComponent m_lightningFlash;
    tbVector3 m_hoverOffset;
    f32 m_hoverOffsetTimer = 0.0f;
    f32 m_cooldown = kDefaultCooldown;
    tbVector3 m_velocity;
    int32 m_behavior = kBehavior_Track;
    bool m_spawnedFacingLeft = false;
    bool m_fromBottom = false;
    bool m_moveDuringWind = false;
    bool m_hasTriggerMarker = false;
    tbVector3 m_triggerPoint;
    f32 m_triggerRangeX = kDefaultTriggerRangeX;
    f32 m_triggerRangeY = kDefaultTriggerRangeY;
    tbVector3 m_home;
    tbVector3 m_swoopStart;
    f32 m_blowTime = kDefaultBlowTime;
    KnockbackComponent m_knockback;
    WindBlower m_blower;
    tbVector3 m_moveOrigin;
    f32 m_knockDir = 1.0f;
    int32 m_slamsLeft = 1;
    tbVector3 m_spriteOffset;
    tbCameraShakeRandom m_spriteShake;
    f32 m_swoopOffsetX = 0.0f;
    int32 m_swoopsBeforeBlow = 1;
    bool m_endingFlyby = false;
    tbParticleEffectComponent* m_sweatEffects[2] = {nullptr, nullptr};
    EntitySplineComponent* m_spline = nullptr;
};
