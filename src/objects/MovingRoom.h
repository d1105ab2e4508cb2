#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "framework/gkMovingRoomMotion.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;
class tbEnv;
class tbLayerManager;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;
class tbSplineComponent;
struct tbSpawnMarker;

/// A moving part of a level (an elevator the heroes ride): up to six drawn tile layers and up to
/// six collision layers with all their bodies travel along the spawn point's path, or straight
/// up or down at "VEL_Y". It can wait for a player to touch it or wait a fixed time, shakes as it
/// starts and (with "SHAKE_END") as its path ends, can stay unseen and not solid until the
/// camera reaches it ("ZOVA_EXP"), and offers safe respawn points to a hero riding it.
/// Entity type 117. Riders and blocks read its offset, velocity and motion flags.
class MovingRoom : public tbActor, public gkMovingRoomMotion {
public:
    static constexpr int32 kTypeKey = 117;
    static constexpr int32 kMaxLayers = 6;
    static constexpr int32 kMaxSafeMarkers = 64;
    static constexpr f32 kShakeSeconds = 0.6f;
    static constexpr f32 kShakeMagnitude = 8.0f;
    static constexpr f32 kShakeScale = 0.2f;
    static constexpr f32 kCameraShakeMagnitude = 3.0f;
    static constexpr f32 kCameraShakeSeconds = 0.8f;
    static constexpr f32 kAppearSeconds = 2.0f;
    static constexpr f32 kAppearDrop = 3.2f;
    /// A safe point is looked for this share of the view's height above the asked point and
    /// stands this far above its marker.
    static constexpr f32 kSafeLookAhead = 0.9f;
    static constexpr f32 kSafeLift = 1.4007499f;
    static constexpr int32 kStartSounds[2] = {146, 346};

    /// A room the level places: (screen, spawn point, position, the spawn box's size in pixels).
    MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    /// A room whose offset a caller sets (SetOffset): it reads no keys and moves no layers.
    MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~MovingRoom() override;

    bool IsMoving() const { return m_moving != 0; }
    void SetMoving(bool moving) { m_moving = moving ? 1 : 0; }
    /// Non-zero while the room travels: the squared length of its last change.
    f32 GetMotion() const { return m_motion; }
    void SetMotion(f32 motion) { m_motion = motion; }
    /// Set while the room stands at a stop (waiting, or its path ended).
    bool IsHalted() const { return m_halted != 0; }
    void SetHalted(bool halted) { m_halted = halted ? 1 : 0; }

    void Update(float dt) override;

    /// How far the room has moved from where the level placed it.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    tbVector3 GetRoomOffset() const override { return m_offset; }
    tbVector3 GetRoomVelocity() const override { return m_velocity; }
    /// The offset of the update before the last.
    const tbVector3& GetLastOffset() const { return m_lastOffset; }

    /// The path follower's end callback.
    static void OnPathEvent(bool flag, void* room);
    /// The safe marker nearest the point looked ahead of `point` (a point above its marker), or
    /// the point itself without markers.
    tbVector3 FindSafePoint(const tbVector3& point) const;
    /// The nearest of `markers` to `point` looked ahead by `viewHeight`, lifted; `point` when
    /// there are none.
    static tbVector3 NearestSafePoint(const std::vector<tbVector3>& markers, const tbVector3& point, f32 viewHeight);

    /// The first moving room of the screen, or null.
    static MovingRoom* Find(tbEnv* env);
    /// The room whose start shake ended while its path went on; null when none rides.
    static MovingRoom* GetCurrent() { return s_current; }

    int32 GetLayerIndex(int32 i) const { return (i >= 0 && i < kMaxLayers) ? m_iLayerIndex[i] : -1; }
    int32 GetCollisionLayerIndex(int32 i) const { return (i >= 0 && i < kMaxLayers) ? m_collisionLayerIndex[i] : -1; }
    EntitySplineComponent* GetPath() const { return m_pathMover; }
    f32 GetShakeTime() const { return m_shakeTime; }
    f32 GetWaitTime() const { return m_waitTime; }
    bool IsTriggered() const { return m_triggered != 0; }
    bool IsHiddenUntilSeen() const { return m_hiddenUntilSeen != 0; }
    bool IsAppearing() const { return m_appearing != 0; }
    bool HasPathEnded() const { return m_pathEnded != 0; }
    int32 GetSafeMarkerCount() const { return m_safeMarkerCount; }

private:
    void ReadLayers(tbSpawnPoint* spawnPoint);
    void StartShake(bool withCamera);
    /// Calls fn(room, body, layer slot, index) for every body of the room's collision layers.
    template <typename Fn>
    void ForEachBody(Fn fn);
    void UpdateDriven(float dt);
    /// Steps the shake and returns this frame's offset of it; the shake's end sets the path going.
    tbVector3 UpdateShake(float dt, tbSplineComponent* mover);
    void UpdateWait(float dt, tbLayerManager* layers);
    /// A room hidden until seen shows its layers and turns its bodies solid.
    void Appear(tbLayerManager* layers);
    /// Carries the room's bodies by this frame's change; true where a player touches one.
    bool MoveBodies(const tbVector3& change, float dt, bool moving);
    bool CameraSees() const;

    tbVector3 m_origin;
    int32 m_iLayerIndex[kMaxLayers] = {-1, -1, -1, -1, -1, -1};
    EntitySplineComponent* m_pathMover = nullptr;
    tbVector3 m_offset;
    tbVector3 m_lastOffset;
    tbVector3 m_velocity;
    int32 m_collisionLayerIndex[kMaxLayers] = {-1, -1, -1, -1, -1, -1};
    std::vector<tbVector3> m_bodyHome[kMaxLayers];
    uint8 m_waitForPlayer = 0;
    uint8 m_triggered = 0;
    uint8 m_shakeOnEnd = 0;
    uint8 m_pathEnded = 0;
    f32 m_waitTime = 0.0f;
    f32 m_shakeTime = 0.0f;
    tbCameraShakeRandom m_shake;
    tbSoundComponent m_sound;
    tbVector3 m_startPosition;
    f32 m_velY = 0.0f;
    f32 m_hackOffset = 0.0f;
    f32 m_distanceY = 0.0f;
    uint8 m_resetOnEnd = 0;
    int32 m_resetCount = -1;
    const tbSpawnMarker* m_safeMarkers[kMaxSafeMarkers] = {};
    int32 m_safeMarkerCount = 0;
    uint8 m_hiddenUntilSeen = 0;
    uint8 m_appearing = 0;
    tbTween m_appearTween;
    uint8 m_shakeEndDone = 0;
    /// The room is driven by SetOffset rather than by its own path.
    bool m_driven = false;
    uint8 m_moving = 0;
    f32 m_motion = 0.0f;
    uint8 m_halted = 0;
    tbVector3 m_updatedOffset;

    static MovingRoom* s_current;
};
