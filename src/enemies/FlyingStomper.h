#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbParticleEffectComponent;

/// A heavy sky galleon, a mini-boss: it drops in from above the view, rises once, then lifts
/// off, drifts sideways, falls back and stomps, over and over. Each stomp shakes the camera,
/// quakes the players and throws bombs outward. While it is about, the screen has side walls.
class FlyingStomper final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 55;
    static constexpr const char* kBundle = "enemies/flyingStomper.anb";
    static constexpr uint16 kPaletteIndex = 27;
    static constexpr int32 kSweatCount = 3;
    enum : int32 {
        kStomperState_Lurk = EnemyEntity::kState_FirstOwn,
        kStomperState_Drop,
        kStomperState_Rise,
        kStomperState_LiftOff,
        kStomperState_Fall,
        kStomperState_Stomp,
    };
    static constexpr f32 kHalfWidth = 4.8f, kHalfHeight = 3.6f;
    /// Bombs of a stomp: start offset, launch speeds, and the edge rule that throws back the
    /// bomb that would leave the view.
    static constexpr f32 kBombOffsetX = 2.2f, kBombRaise = 0.2f, kBombSpeedX = 10.0f, kBombSpeedY = 24.0f;
    static constexpr f32 kEdgeDistance = 9.6f, kEdgeSpeedFactor = -2.0f, kEdgeSpeedY = 42.0f;
    static constexpr f32 kAltBombOffsetX = 4.4f, kAltBombRaise = 1.2f, kAltBombSpeedY = 32.0f;

    FlyingStomper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~FlyingStomper() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The launch velocity (x, y) of stomp bomb `index` (0 thrown right, 1 left) with the
    /// stomper at `x` and the camera at `cameraX`.
    static tbVector3 BombThrow(int32 index, f32 x, f32 cameraX);

    f32 GetDirection() const { return m_direction; }
    bool IsAltCampaign() const { return m_altCampaign; }
    bool IsSweating() const;

private:
    void Stomp();
    void ThrowBomb(const tbVector3& at, f32 vx, f32 vy, bool setWord);
    void FlipWhenBlocked();
    void SetSweat(bool on);
    void SetBodyVelocity(f32 x, f32 y);
    tbVector3 GetBodyVelocity() const;
    void SetGravityScale(f32 scale);

    f32 m_direction = 1.0f;
    tbParticleEffectComponent* m_sweat[kSweatCount] = {};
    bool m_altCampaign = false;
};
