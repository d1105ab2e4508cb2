#pragma once

#include "core/tbTypes.h"
#include "effects/BikeCourseScroll.h"
#include "scene/tbActorRef.h"

class BrakkleBikeFloor;
class gkEnv;
class tbActor;

/// The manager of a running bike course, reachable through its instance while it lives. The
/// course's own running (its scroll of the camera, the obstacles it sends and the one it picks
/// to track) is not built: the manager keeps the scroll speeds and the tracked obstacle it is
/// given, and the riders and the thrown wreck pieces read them.
class BrakkleBikeManager : public BikeCourseScroll {
public:
    BrakkleBikeManager();
    ~BrakkleBikeManager() override;
    BrakkleBikeManager(const BrakkleBikeManager&) = delete;
    BrakkleBikeManager& operator=(const BrakkleBikeManager&) = delete;

    /// The running course's manager, or null.
    static BrakkleBikeManager* GetInstance() { return s_instance; }

    /// Lays the course out: a floor piece for every spawn point of the floor type and an
    /// obstacle for every one of the obstacle type, added to the screen. The number placed.
    static int32 PlaceCourse(gkEnv* screen);
    /// Spawn points of each type looked at.
    static constexpr uint8 kMaxPieces = 200;

    f32 GetScrollSpeed() const override { return m_scrollSpeed; }
    void SetScrollSpeed(f32 speed) { m_scrollSpeed = speed; }
    /// The speed a ramp leap is timed by while the scroll stands still.
    f32 GetIdleSpeed() const { return m_idleSpeed; }
    void SetIdleSpeed(f32 speed) { m_idleSpeed = speed; }
    /// The scroll speed, or the idle speed while the scroll is 0.
    f32 GetEffectiveSpeed() const { return m_scrollSpeed != 0.0f ? m_scrollSpeed : m_idleSpeed; }
    tbActor* GetTrackedObject() const { return m_tracked.Get(); }
    /// The course pieces move only while it is set.
    bool IsScrolling() const { return m_scrolling != 0; }
    void SetScrolling(bool on) { m_scrolling = on ? 1 : 0; }
    /// A floor piece was laid this frame.
    bool WasPieceSpawned() const { return m_pieceSpawned != 0; }
    void SetPieceSpawned(bool on) { m_pieceSpawned = on ? 1 : 0; }
    /// Floor pieces of the next gap still to lay.
    f32 GetGapCount() const { return m_gapCount; }
    void SetGapCount(f32 pieces) { m_gapCount = pieces; }
    /// The last take-off edge laid, or null once a later piece was not one.
    BrakkleBikeFloor* GetLastTakeOffPiece() const;
    void SetLastTakeOffPiece(BrakkleBikeFloor* piece);
    void SetTrackedObject(tbActor* obstacle) { m_tracked.Set(obstacle); }

private:
    static BrakkleBikeManager* s_instance;

    f32 m_scrollSpeed = 0.0f;
    f32 m_idleSpeed = 0.0f;
    tbActorRef m_tracked;
    uint8 m_scrolling = 0;
    uint8 m_pieceSpawned = 0;
    f32 m_gapCount = 0.0f;
    tbActorRef m_lastTakeOff;
};
