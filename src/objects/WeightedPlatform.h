#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"

class EntitySplineComponent;
class TiledRectAnimSeq;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// A floating platform decorated with bones along its top: it holds its place under one body,
/// sinks ever faster while two or more stand on it and floats back up when they leave. It can
/// glide sideways ("VEL_X", bouncing off walls unless "NOBOUNCE") or ride a path, and with
/// "WAIT_FOR_PLAYER" it keeps still until a player first lands on it. Entity type 127.
class WeightedPlatform : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 127;
    static constexpr const char* kBundle = "objects/weightedPlatform.anb";
    static constexpr int32 kMaxRiders = 16;
    static constexpr int32 kLookCount = 3;
    static constexpr f32 kTopSpeed = 4.0f;
    /// Sinking and floating accelerate by this much a second.
    static constexpr f32 kAcceleration = 7.5f;
    static constexpr f32 kArrivalShake = 0.4f;
    static constexpr f32 kShakeJitter = 0.2f;
    static constexpr int32 kLookSounds[kLookCount] = {442, 444, 441};
    static constexpr int32 kSurfaceSound = 443;

    /// (screen, spawn point, position, the spawn box's size in level pixels).
    WeightedPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~WeightedPlatform() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;

    /// The look for a rider count and offset: 0 none (or one while sunk), 1 one rider, 2 more.
    static int32 LookFor(int32 riders, f32 offset);
    /// One frame of the weight: the new vertical velocity of the offset (top speed `topSpeed`).
    static f32 SinkVelocity(f32 velocity, f32 dt, f32 topSpeed);
    static f32 FloatVelocity(f32 velocity, f32 dt, f32 topSpeed);
    /// A skeleton out of play (hidden, waiting to leave or jumping in) does not weigh on it.
    static bool IsTypeBusy(const tbActor* actor);

    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    f32 GetOffset() const { return m_offset; }
    f32 GetRestOffset() const { return m_restOffset; }
    f32 GetVelocity() const { return m_velocity; }
    f32 GetTopSpeed() const { return m_topSpeed; }
    f32 GetVelX() const { return m_velX; }
    int32 GetLook() const { return m_look; }
    int32 GetRiderCount() const { return m_riderCount; }
    bool IsActive() const { return m_active != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    const tbShape& GetRect() const { return m_rect; }
    f32 GetStartVelX() const { return m_startVelX; }
    TiledRectAnimSeq* GetLookTiles(int32 i) const { return (i >= 0 && i < kLookCount) ? m_looks[i] : nullptr; }

private:
    void SetLook(int32 look);
    bool IsBlocked() const;

    uint8 m_pressed = 0;
    tbPhysicsComponentBox2D* m_riders[kMaxRiders] = {};
    int32 m_riderCount = 0;
    EntitySplineComponent* m_spline = nullptr;
    tbShape m_rect;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    TiledRectAnimSeq* m_looks[kLookCount] = {};
    int32 m_look = 0;
    f32 m_offset = 0.0f;
    f32 m_prevOffset = 0.0f;
    f32 m_restOffset = 0.0f;
    f32 m_topSpeed = kTopSpeed;
    f32 m_velocity = 0.0f;
    LightningFlashComponent m_lightning;
    f32 m_velX = 0.0f;
    f32 m_startVelX = 0.0f;
    tbSoundComponent m_sound;
    uint8 m_waitForPlayer = 0;
    uint8 m_active = 1;
    uint8 m_moving = 0;
    uint8 m_bounce = 1;
    uint8 m_playerArrived = 0;
    f32 m_shakeTime = 0.0f;
    tbVector3 m_artOffset;
    bool m_hasPath = false;
};
