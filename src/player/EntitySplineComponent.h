#pragma once

#include "core/tbTypes.h"
#include "player/EntitySplineParams.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class EntitySplineController;
class tbActor;
class tbEnv;
class tbSpawnPoint;
class tbSplineComponent;
class tbSplineFormat;

/// Moves its owner along a level path read from the owner's spawn keys: on the path mover's
/// own clock, on a clock scaled by a valve the player turns, or where a spline controller
/// places it. Without a path it stays inert.
class EntitySplineComponent : public tbComponent {
    TB_COMPONENT_TYPE(EntitySplineComponent)

public:
    /// The sound and the shake magnitudes of an arrival.
    static constexpr int32 kArrivalSound = 162;
    static constexpr f32 kStartShakeMagnitude = 3.0f;
    static constexpr f32 kEndShakeMagnitude = 4.0f;
    /// A valve opened wider than this holds a VALVESTOP mover.
    static constexpr f32 kValveStopOpening = 0.6f;
    /// A VALVEREVERSE mover slower than this runs back.
    static constexpr f32 kValveReverseStep = 0.001f;

    EntitySplineComponent();
    EntitySplineComponent(tbActor* owner, const EntitySplineParams& params);
    ~EntitySplineComponent() override;

    void Init(tbActor* owner, const EntitySplineParams& params);
    void Update(float dt) override;

    /// The mover's spline, null without a mover.
    const tbSplineFormat* GetSpline() const;
    tbSplineComponent* GetMover() const { return m_mover; }
    EntitySplineController* GetController() const { return m_controller; }
    int32 GetConnection() const { return m_connection; }
    tbActor* GetValve() const { return m_valve; }

    void SetFrozen(bool on) { m_frozen = on ? 1 : 0; }
    bool IsFrozen() const { return m_frozen != 0; }
    /// Raised while the controller warns of a coming move.
    bool IsControllerWarning() const { return m_controllerWarning != 0; }
    /// The first controller placement, which teleports under SNAP_START, is still to come.
    bool IsSnapPending() const { return m_snapPending != 0; }
    f32 GetPassTime() const { return m_passTime; }
    f32 GetValveReverseTime() const { return m_valveReverseTime; }
    bool IsValveStop() const { return m_valveStop != 0; }
    f32 GetStartShake() const { return m_startShake; }
    f32 GetEndShake() const { return m_endShake; }

    /// An arrival: the arrival sound and a camera shake of the env's camera.
    static void PlayArrival(tbSoundComponent& sound, tbEnv* env, f32 magnitude, f32 seconds);

    /// The mover's end callback: reachedEnd false when it came back to the start.
    static void OnPathEnd(bool reachedEnd, void* component);

private:
    struct PathKeys;
    // The steps of Init.
    /// Drops any mover and clears what a previous path left.
    void ResetState(tbActor* owner, const EntitySplineParams& params);
    /// Reads the path's keys from its spawn point over the params' defaults.
    void ReadPathKeys(const tbSpawnPoint* point, PathKeys& k);
    /// Makes the path mover with the travel time, start and easing the keys give.
    void StartMover(tbActor* owner, const tbSplineFormat* spline, const PathKeys& k, const EntitySplineParams& params,
                    const tbSpawnPoint* point);
    void UpdateController(f32 dt);
    /// The mover's own step under the valve.
    f32 UpdateValve(f32 dt);
    tbEnv* OwnerEnv() const;

    tbSplineComponent* m_mover = nullptr;
    f32 m_startShake = 0.0f;
    f32 m_endShake = 0.0f;
    tbActor* m_owner = nullptr;
    tbActor* m_valve = nullptr;
    const char* m_valveName = nullptr;
    EntitySplineController* m_controller = nullptr;
    int32 m_connection = 0;
    const char* m_controllerName = nullptr;
    uint8 m_valveStop = 0;
    f32 m_valveReverseTime = 0.0f;
    f32 m_passTime = 0.0f;
    uint8 m_frozen = 0;
    tbSoundComponent m_sound;
    const char* m_pathName = nullptr;
    f32 m_timeSpeed = 0.0f;
    uint8 m_hasTimeOffset = 0;
    uint8 m_controllerWarning = 0;
    uint8 m_snapPending = 1;
};
