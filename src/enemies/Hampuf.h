#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "enemies/WindBlower.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class CameraBoundComponent;
class EntitySplineComponent;
class tbEnv;
class tbAnimComponent;
class tbSpawnPoint;

/// A small bodiless flyer that blows wind: it lurks until the hero comes into its trigger
/// range, swoops in, blows, flies off and is gone (or lurks again); with "STRAIGHT" it drifts
/// and with "TRACK" it follows the hero, blowing whenever he is in its blow area.
class Hampuf final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 48;
    enum : int32 {
        kMeanieState_Blow = EnemyEntity::kState_FirstOwn,
        kMeanieState_Lurk,
        kMeanieState_SwoopIn,
        kMeanieState_Retreat,
        kMeanieState_Hover,
        kMeanieState_RappelDescend = 21,
        kMeanieState_Gone,
    };
    enum Behavior : int32 { kBehavior_None = 0, kBehavior_Straight = 1, kBehavior_Track = 2 };
    static constexpr uint16 kPalette = 123, kBlowerPalette = 124;
    static constexpr f32 kHealth = 2.0f;
    static constexpr f32 kHomeRise = 2.0f;
    static constexpr f32 kSwoopTime = 0.6f, kRetreatTime = 0.7f, kGoneTime = 0.4f;
    static constexpr f32 kDefaultTriggerRangeX = 10.0f, kDefaultTriggerRangeY = 4.0f;
    static constexpr f32 kDefaultBlowTime = 1.5f, kDefaultCooldown = 0.5f, kTrackDelay = 0.5f;
    static constexpr f32 kDefaultDistance = 6.5f, kRappelExtraDistance = 2.4f;
    static const WindBlower::AreaTable kAreas;

    Hampuf(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
           bool rappel = false);
    ~Hampuf() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsTargetInTrigger();
    void UpdateHoverMovement();
    WindBlower& Blower() { return m_blower; }
    const WindBlower& Blower() const { return m_blower; }
    int32 GetBehavior() const { return m_behavior; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetSwoopStart() const { return m_swoopStart; }
    f32 GetTriggerX() const { return m_triggerX; }
    f32 GetBlowTime() const { return m_blowTime; }
    const tbVector3& GetHoverVelocity() const { return m_velocity; }
    const tbVector3& GetHoverOffset() const { return m_hoverOffset; }
    KnockbackComponent& Knockback() { return m_knockback; }

    /// Written by the rappel section after construction: descend first, or blow endlessly.
    int32 m_rappelBlowDir = -1;
    bool m_rappelDescend = false;

private:
    // The entries of the states, in the order of OnEnterState's switch.
    void EnterDeath(tbAnimComponent* anim);
    /// Starts the blow; a rappel blow first takes its fixed direction and blows endlessly.
    void EnterBlow(tbAnimComponent* anim);
    /// Places the hampuf beside (or below) the view and starts the swoop home.
    void EnterSwoopIn(tbAnimComponent* anim, const tbVector3& camera, f32 viewW, f32 viewH);
    /// Turns away and starts the flight off the top (or bottom) of the view.
    void EnterRetreat(tbAnimComponent* anim, const tbVector3& camera, f32 viewH);
    void EnterHover(tbAnimComponent* anim, CameraBoundComponent* bound);
    void EnterGone(tbAnimComponent* anim);
    void DrawHoverOffset();
    f32 Dt() const { return m_state.GetDeltaTime(); }

    EntitySplineComponent* m_spline = nullptr;
    bool m_rappel = false;
    LightningFlashComponent m_lightningFlash;
    tbVector3 m_hoverOffset;
    f32 m_hoverOffsetTimer = 0.0f;
    f32 m_cooldown = kDefaultCooldown;
    f32 m_trackDelay = kTrackDelay;
    tbVector3 m_velocity;
    int32 m_behavior = kBehavior_None;
    bool m_respawn = false;
    bool m_spawnedFacingRight = true;
    bool m_fromBottom = false;
    bool m_moveDuringWind = false;
    f32 m_goneTimer = kGoneTime;
    f32 m_triggerX = 0.0f;
    f32 m_triggerRangeY = kDefaultTriggerRangeY;
    tbVector3 m_home;
    tbVector3 m_swoopStart;
    f32 m_blowTime = kDefaultBlowTime;
    KnockbackComponent m_knockback;
    WindBlower m_blower;
};
