#pragma once

#include "core/tbTypes.h"
#include "cutscenes/ActorCameraTarget.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CinemaEvent;
class EntitySplineComponent;

/// The actor of an ending level: it moves along its spawn point's path while the game camera
/// follows it, builds the hero's scene for the level (an owned component), and once its path
/// has ended and its stop time has run out goes on to the next level of the hero's ending.
/// A scene may stop the path, start the stop countdown itself or keep the path's end from
/// starting it. In the hub levels the same spawn point builds nothing: the controller removes
/// itself at once.
class CameraController : public tbActor {
public:
    static constexpr int32 kTypeKey = 166;
    /// Seconds between the path's end and the change of level, unless "STOPTIME" says.
    static constexpr f32 kDefaultStopTime = 4.0f;

    /// A change of game state: the state, the fade kinds and times, and the hold at the cover.
    struct Change {
        int32 state;
        int32 fadeOut, fadeIn;
        f32 fadeOutTime, fadeInTime, hold;
        /// Asked with the game flow's stepwise change.
        bool stepwise;
        /// The world's start-pause byte is cleared first, so that the level plays on under the
        /// fade.
        bool releaseHold;
    };

    CameraController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CameraController() override;

    void Update(float dt) override;

    // What the scenes use.
    /// While set, the stop time counts down; at its end the level changes.
    void SetStopFlag(bool on) { m_stopFlag = on ? 1 : 0; }
    bool IsStopFlagSet() const { return m_stopFlag != 0; }
    /// While set, the end of the path sets the stop flag.
    void SetAutoStop(bool on) { m_autoStop = on ? 1 : 0; }
    bool IsAutoStop() const { return m_autoStop != 0; }
    /// The controller stays where it is from now on.
    void StopPath();
    bool IsPathStopped() const;
    EntitySplineComponent* GetPath() const { return m_path; }

    CinemaEvent* GetScene() const { return m_scene; }
    f32 GetStopTime() const { return m_stopTime; }
    f32 GetStartTime() const { return m_startTime; }
    bool IsRemoved() const { return m_removed != 0; }

    /// Where the ending of `hero` goes on from `state` once a level's stop time has run out.
    static Change NextChange(int32 state, uint32 hero);

private:
    /// The path's mover ended a run: an arrival at its far end starts the stop countdown
    /// while the auto-stop flag is set.
    static void OnPathEnd(bool reachedEnd, void* controller);

    EntitySplineComponent* m_path = nullptr;
    CinemaEvent* m_scene = nullptr;
    ActorCameraTarget m_cameraTarget;
    f32 m_stopTime = kDefaultStopTime;
    f32 m_startTime = 0.0f;
    uint8 m_stopFlag = 0;
    uint8 m_autoStop = 1;
    uint8 m_removed = 0;
    uint8 m_changeAsked = 0;
};
