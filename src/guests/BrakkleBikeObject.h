#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// An obstacle of the bike course. What each kind does to a bike is the bike's own rule; the
/// obstacle keeps its kind, length and half height, the byte a bike sets when it rides through
/// a kind that only counts in a jump, and the state of its course behaviour (1 is the phase in
/// which the course makes the bikes leap it). Its own movement and drawing are not built.
class BrakkleBikeObject : public tbActor {
public:
    static constexpr int32 kTypeKey = 209;
    enum Kind : int32 {
        kKind_Low = 0,
        kKind_Barrier = 1,
        kKind_Tall = 2,
        kKind_Post = 3,
        kKind_Refill = 4,
        kKind_Ramp = 5,
        kKind_LowRamp = 6,
    };
    static constexpr int32 kKindCount = 7;
    static constexpr f32 kDefaultHalfHeight = 0.4f;

    /// The spawn point's "KIND" (0 to 6; anything else is logged and made 0) and "LENGTH"; the
    /// extents' y the half height.
    BrakkleBikeObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);

    int32 GetKind() const { return m_kind; }
    void SetKind(int32 kind);
    int32 GetLength() const { return m_length; }
    void SetLength(int32 length) { m_length = length; }
    f32 GetHalfHeight() const { return m_halfHeight; }
    void SetHalfHeight(f32 half) { m_halfHeight = half; }
    bool IsTouched() const { return m_touched != 0; }
    void SetTouched(bool touched) { m_touched = touched ? 1 : 0; }
    int32 GetCourseState() const { return m_courseState; }
    void SetCourseState(int32 state) { m_courseState = state; }

private:
    int32 m_kind = kKind_Low;
    int32 m_length = 0;
    f32 m_halfHeight = kDefaultHalfHeight;
    uint8 m_touched = 0;
    int32 m_courseState = 0;
};
