#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class EntitySplineComponent;
class tbGameCamera;
class tbPhysicsCharacterBox2D;
struct tbSpawnMarker;

/// Takes the camera away from the heroes and moves it through the level by itself: at a set
/// velocity that level markers change, after waits, with screen walls that keep the heroes in
/// the moving view, a ceiling above it and a pit line below it that take heroes who leave it,
/// and safe markers where a fallen hero comes back. While it scrolls it is `g_autoScroll`.
class AutoScroll : public tbActor, public gkEnvAutoScroll {
public:
    static constexpr int32 kTypeKey = 105;
    static constexpr int32 kMaxMarkers = 16;
    static constexpr f32 kDefaultVelocityX = 5.0f;
    static constexpr f32 kSafeMarkerLift = 1.40075f;
    /// Session flag under which the pit line follows the view by movement.
    static constexpr int32 kMovingPitFlag = 170;

    struct Marker {
        tbVector3 position;
        tbVector3 velocity;
        f32 waitTime;
    };

    AutoScroll(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~AutoScroll() override;

    void Update(float dt) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    // gkEnvAutoScroll.
    tbVector3 GetScrollVelocity() const override { return m_velocity; }
    bool IsRightWallActive() const override { return m_rightWallActive && m_wallsEnabled; }
    bool IsLeftWallActive() const override { return m_leftWallActive && m_wallsEnabled; }
    tbVector3 GetSafePosition(f32 x, f32 y, f32 z) const override;

    const tbVector3& GetTargetVelocity() const { return m_targetVelocity; }
    f32 GetWaitTime() const { return m_waitTime; }
    bool IsWaiting() const { return m_waiting; }
    int32 GetMarkerIndex() const { return m_markerIndex; }
    int32 GetMarkerCount() const { return m_markerCount; }
    const Marker& GetMarker(int32 index) const { return m_markers[index]; }
    int32 GetSafeMarkerCount() const { return m_safeMarkerCount; }
    bool HasCeiling() const { return m_ceiling; }
    bool HasPit() const { return m_pit; }
    bool IsFinished() const { return m_finished; }
    tbPhysicsCharacterBox2D* GetCeilingBody() const { return m_pCeilingBody; }
    tbPhysicsCharacterBox2D* GetPitBody() const { return m_pPitBody; }
    /// The heroes handed over at the ceiling or pit line so far.
    int32 GetLeftViewCount() const { return m_leftViewCount; }
    /// The path the scroll follows (null when the spawn point names none).
    EntitySplineComponent* GetPath() const { return m_pPath; }

    // A set piece that drives the scroll itself (the angler fish's chase).
    /// While inactive the scroll leaves the camera alone.
    void SetActive(bool on) { m_active = on; }
    bool IsActive() const { return m_active; }
    /// The velocity the view moves at, in place of the configured one, until cleared.
    void SetCurrentVelocity(const tbVector3& velocity) {
        m_currentVelocity = velocity;
        m_hasCurrentVelocity = true;
    }
    const tbVector3& GetCurrentVelocity() const { return m_hasCurrentVelocity ? m_currentVelocity : m_targetVelocity; }
    void SetSafeSide(f32 side) { m_safeSide = side; }
    f32 GetSafeSide() const { return m_safeSide; }
    /// Stops moving the view (the walls and markers stay).
    void Halt() { m_halted = true; }
    bool IsHalted() const { return m_halted; }
    /// Ends the scroll: the camera follows the heroes again and the scroll removes itself.
    void RequestFinish() { m_finishRequested = true; }

private:
    /// The view follows the scroller along its path, paused while the scroll waits.
    void FollowPath(f32 dt, tbGameCamera* camera);

    void ReadMarkers(tbSpawnPoint* point);
    void UpdateTowerEvent(f32 dt, tbGameCamera* camera);
    void UpdateWaits(f32 dt, tbGameCamera* camera);
    void UpdateWallsAndMarkers(f32 dt, tbGameCamera* camera, const tbVector3& next);
    void MoveLine(tbPhysicsCharacterBox2D* body, const tbVector3& target, f32 dt, bool setThere);
    void SendOutOfView(tbActor* hero, bool onLadder);
    bool IsBattleTowerDescent() const;
    void VanishGemsBelow(f32 line);
    void HandOverLeavers(tbGameCamera* camera);

    f32 m_safeSide = 0.0f;
    bool m_undoShake = false;
    bool m_towerEventDone = false;
    const char* m_crushName = nullptr;
    tbActor* m_pCrushActor = nullptr;
    int32 m_markerIndex = 0;
    int32 m_markerCount = 0;
    f32 m_waitTime = 0.0f;
    Marker m_markers[kMaxMarkers] = {};
    const tbSpawnMarker* m_safeMarkers[kMaxMarkers] = {};
    int32 m_safeMarkerCount = 0;
    bool m_rightWallActive = true;
    bool m_leftWallActive = true;
    tbVector3 m_velocity;
    tbVector3 m_targetVelocity{kDefaultVelocityX, 0.0f, 0.0f};
    bool m_pit = false;
    bool m_towerLayersHidden = false;
    tbPhysicsCharacterBox2D* m_pPitBody = nullptr;
    bool m_stayHigh = false;
    bool m_firstUpdate = true;
    bool m_finished = false;
    bool m_exitLeft = false;
    bool m_waitIntro = false;
    bool m_waitMovingRoom = false;
    bool m_waitBigBug = false;
    f32 m_safeAbove = 0.0f;
    bool m_safeScreen = false;
    bool m_ceiling = false;
    bool m_wallsEnabled = true;
    tbPhysicsCharacterBox2D* m_pCeilingBody = nullptr;
    tbVector3 m_lastPosition;
    f32 m_ceilingOffset = 9.6f;
    bool m_battleCeiling = false;
    int32 m_updateCount = 0;
    bool m_waiting = false;
    tbVector3 m_spawnPosition;
    int32 m_leftViewCount = 0;
    EntitySplineComponent* m_pPath = nullptr;
    bool m_active = true;
    bool m_hasCurrentVelocity = false;
    tbVector3 m_currentVelocity;
    bool m_halted = false;
    bool m_finishRequested = false;
};
