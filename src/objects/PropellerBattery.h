#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class EntitySplineComponent;
class WindSource;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbPhysicsCharacterBox2D;

/// A solid fan block that blows a stream of wind up, right, down or left. The stream reaches a
/// set number of tiles but is cut short by the first wall in its way; the fan may blow on a
/// timer on the screen clock and ride a named platform. Entity type 40.
class PropellerBattery : public tbActor {
public:
    static constexpr int32 kTypeKey = 40;
    static constexpr const char* kBundle = "objects/propellerBattery.anb";
    enum Direction : int32 { kDir_Up = 0, kDir_Right = 1, kDir_Down = 2, kDir_Left = 3 };
    static constexpr f32 kDefaultLength = 6.0f;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kLengthBias = -0.4f;
    static constexpr f32 kQuickLengthBias = -1.8f;
    /// The two rays that find walls run this far to either side of the stream's middle.
    static constexpr f32 kRaySpread = 0.25f;
    static constexpr uint32 kObstacleMask = 0x8007;

    /// One direction's row: where the stream points, how the art turns, where the fan stands.
    struct DirectionRow {
        tbVector3 wind;
        f32 artAngle;
        tbVector3 pivotOffset;
        tbVector3 actorOffset;
        f32 maxSpeed;
        f32 strength;
        f32 artShiftX;
    };
    static const DirectionRow& GetDirectionRow(int32 direction);
    /// The direction a spawn rotation (radians) names: about -pi/2 right, about +pi/2 left, 0 up,
    /// anything else down.
    static int32 DirectionOf(f32 rotation);

    PropellerBattery(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation);
    ~PropellerBattery() override;

    void Update(float dt) override;

    /// The box the wind fills: the fan's own box stretched by the stream's length.
    void GetWindBox(tbShape& out) const;
    void SetDirection(int32 direction);
    void UpdateTiming();

    int32 GetDirection() const { return m_direction; }
    f32 GetLength() const { return m_length; }
    f32 GetFullLength() const { return m_fullLength; }
    bool IsQuick() const { return m_quick != 0; }
    bool IsBlowing() const;
    /// Rays cast for walls since the fan was built (none while it has no stream).
    int32 GetRayCount() const { return m_rays; }
    WindSource* GetWind() const { return m_wind; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbActor* GetPlatform() const { return m_platform.Get(); }
    tbParticleEffectComponent* GetParticles() const { return m_particles; }

private:
    void CreateParticles();
    void FollowPlatform(f32 dt);
    void FindObstacle();
    f32 VelocityCap() const;

    tbVector3 m_pivot;
    f32 m_timeOff = 0.0f;
    f32 m_timeOn = 0.0f;
    f32 m_timeOffset = 0.0f;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    EntitySplineComponent* m_path = nullptr;
    f32 m_length = 0.0f;
    f32 m_fullLength = 0.0f;
    f32 m_halfWidth = 0.0f;
    f32 m_halfHeight = 0.0f;
    WindSource* m_wind = nullptr;
    tbParticleEffectComponent* m_particles = nullptr;
    int32 m_direction = kDir_Up;
    f32 m_lengthBias = kLengthBias;
    f32 m_velCap = 0.0f;
    tbVector3 m_platformOffset;
    tbActorRef m_platform;
    const char* m_platformName = nullptr;
    uint8 m_platformFound = 0;
    uint8 m_quick = 0;
    int32 m_rays = 0;
};
