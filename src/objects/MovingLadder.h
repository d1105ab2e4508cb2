#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;
class TiledRectAnimSeq;
class tbPhysicsCharacterBox2D;

/// A climbable ladder that rides its spawn point's path: optionally a conveyor ladder whose
/// rungs scroll, optionally waiting for a player to grab it (then it wobbles and starts), and,
/// on a path that stops at its end, vanishing once it has stood at the end (or off screen) long
/// enough and coming back, blinking, at the path's start. Entity type 324.
class MovingLadder : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 324;
    static constexpr const char* kLadderBundle = "objects/movingLadder.anb";
    static constexpr const char* kConveyorBundle = "objects/conveyorLadder.anb";
    static constexpr uint32 kLadderCategory = kPhysCategory_Ladder;
    static constexpr uint32 kConveyorCategory = kPhysCategory_Ladder | kPhysCategory_Soft;
    static constexpr f32 kConveyorSpeed = 4.0f;
    /// Rung animation speed per unit of conveyor speed.
    static constexpr f32 kRungSpeedFactor = 1.0f / 1.2f;
    static constexpr f32 kGrabShakeSeconds = 0.6f;
    static constexpr f32 kShakeMagnitude = 11.0f;
    static constexpr f32 kShakeScale = 0.2f;
    /// The vanish clock: blinking from 2.0 s, gone at 3.5 s; off screen it runs ten times faster.
    static constexpr f32 kBlinkFrom = 2.0f;
    static constexpr f32 kVanishAt = 3.5f;
    static constexpr f32 kOffScreenRate = 10.0f;
    /// The respawn blink: 1.2 s, climbable again below 0.6 s.
    static constexpr f32 kRespawnBlink = 1.2f;
    static constexpr f32 kSolidAgainBelow = 0.6f;
    static constexpr f32 kOffScreenMargin = 2.0f;
    static constexpr int32 kGrabSounds[2] = {146, 346};

    /// (screen, spawn point, position, the spawn box's size in level pixels, the factory's last
    /// float, kept).
    MovingLadder(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                 f32 spawnValue);
    ~MovingLadder() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact&) override {}

    /// A player entered its ladder state on this ladder: a waiting ladder starts its wobble;
    /// in any case the ladder moves to the front of the screen's actors so that from the next
    /// frame on it moves before the players who climb it.
    void OnPlayerGrab();
    /// The body's box lies wholly outside the camera's view grown by 2 units.
    bool IsOffScreen() const;

    /// Whether the blink shows the tiles with `time` left.
    static bool IsBlinkVisible(f32 time);

    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    EntitySplineComponent* GetPath() const { return m_pathMover; }
    TiledRectAnimSeq* GetTiles() const { return m_tiles; }
    f32 GetConveyorSpeed() const { return m_conveyorSpeed; }
    bool IsWaiting() const { return m_waiting; }
    f32 GetGrabShakeTime() const { return m_grabShakeTime; }
    f32 GetVanishTime() const { return m_vanishTime; }
    f32 GetBlinkTime() const { return m_blinkTime; }
    bool StopsAtEnd() const { return m_stopsAtEnd; }
    bool AreTilesVisible() const;
    /// The factory's last float, kept as it came.
    f32 GetSpawnValue() const { return m_spawnValue; }

private:
    void SetTilesVisible(bool visible);
    void Vanish();
    uint32 Category() const { return m_isLadderArt ? kLadderCategory : kConveyorCategory; }

    EntitySplineComponent* m_pathMover = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_offsetY = false;
    bool m_offsetX = true;
    LightningFlashComponent m_lightning;
    TiledRectAnimSeq* m_tiles = nullptr;
    f32 m_spawnValue = 0.0f;
    f32 m_conveyorSpeed = 0.0f;
    bool m_isLadderArt = true;
    bool m_waiting = false;
    f32 m_grabShakeTime = 0.0f;
    tbSoundComponent m_sound;
    tbCameraShakeRandom m_shake;
    tbVector3 m_startPosition;
    tbVector3 m_shakeOffset;
    bool m_stopsAtEnd = false;
    f32 m_vanishTime = 0.0f;
    bool m_waitsForPlayer = false;
    f32 m_blinkTime = 0.0f;
    /// The screen frame of the last update: a grab in mid-frame moves the ladder to the front
    /// without skipping its update.
    uint64 m_updatedFrame = ~uint64(0);
};
