#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The guest hero's computer-driven bike of the course (one at a time, reachable through its
/// instance). Its riding is not built: it keeps its place, its course state and the heights the
/// players' bikes compare against, and says so once in the log.
class BrakkleBike : public tbActor {
public:
    static constexpr int32 kTypeKey = 210;
    /// The course states in which the guest bike leaps the tracked obstacle.
    static constexpr int32 kState_Leap = 23;
    static constexpr int32 kState_LeapLand = 24;
    static constexpr f32 kSpawnOffsetX = 12.8f;
    static constexpr f32 kSpawnOffsetY = 1.6f;
    /// An unflagged spawn point stands this much above the floor line.
    static constexpr f32 kUnflaggedDrop = 0.8f;
    static constexpr f32 kDefaultHalfHeight = 0.4266667f;

    BrakkleBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BrakkleBike() override;

    /// The guest bike of the course, or null.
    static BrakkleBike* GetInstance() { return s_instance; }
    /// A guest bike beside the screen's "bike" spawn point, added to the screen; null (logged)
    /// without that point.
    static BrakkleBike* Create(tbEnv* env);
    /// The draw depth of a point of the course: 5 at the top of the game camera's view down to 1
    /// at its bottom (3 without a camera).
    static f32 GetDepthAt(tbEnv* env, f32 x, f32 y, f32 z);

    int32 GetCourseState() const { return m_courseState; }
    void SetCourseState(int32 state) { m_courseState = state; }
    bool IsLeaping() const { return m_courseState == kState_Leap || m_courseState == kState_LeapLand; }
    f32 GetHalfHeight() const { return m_halfHeight; }
    f32 GetOffsetY() const { return m_offsetY; }
    /// The sprite's height above its resting height.
    f32 GetHeightAboveBase() const { return m_spriteOffsetY - m_baseHeight; }
    void SetSpriteOffsetY(f32 y) { m_spriteOffsetY = y; }

private:
    static BrakkleBike* s_instance;

    int32 m_courseState = 0;
    f32 m_halfHeight = kDefaultHalfHeight;
    f32 m_offsetY = -1.6f;
    f32 m_spriteOffsetY = 0.0f;
    f32 m_baseHeight = 0.0f;
};
