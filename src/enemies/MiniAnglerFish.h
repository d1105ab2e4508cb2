#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// The angler fish's young: a small fish without a body that flies by its own velocity and
/// acceleration, homing on a hero, dashing out and turning back, or drifting down and forward,
/// and that dies as soon as it leaves the view.
class MiniAnglerFish final : public EnemyEntity {
public:
    static constexpr const char* kBundle = "enemies/miniAngler.anb";
    static constexpr uint16 kPalette = 51;
    enum : int32 { kMini_Swim = 1 };
    static constexpr f32 kSwimSpeed = 4.0f;
    static constexpr f32 kSteer = 20.0f, kPush = 15.0f, kDashPush = 30.0f, kDashDrop = -5.0f;
    static constexpr f32 kHomingTime = 5.0f, kPushFrom = 1.0f, kPushBelow = 5.0f;
    static constexpr f32 kViewMargin = 3.0f;

    /// A negative `facing` turns it left; without `drift` it homes on a random active hero.
    MiniAnglerFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, bool dash, bool drift);
    ~MiniAnglerFish() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    f32 GetTurnDelay() const { return m_turnDelay; }
    bool IsDashing() const { return m_dash; }
    bool IsDrifting() const { return m_drift; }

private:
    /// Steering of this frame by kind, then the half-step integration.
    void Swim(f32 dt);

    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    bool m_dash = false;
    f32 m_turnDelay = 0.0f;
    bool m_drift = false;
    bool m_turned = false;
};
