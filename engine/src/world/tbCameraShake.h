#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A camera effect in the game camera's shake list; the camera reads its offset each frame
/// and deletes it once its time has run out (never while it is endless).
class tbCameraShake {
public:
    tbCameraShake();
    /// Unlinks from the camera's list.
    virtual ~tbCameraShake();
    tbCameraShake(const tbCameraShake&) = delete;
    tbCameraShake& operator=(const tbCameraShake&) = delete;

    /// Counts the time left down by dt and sets this frame's offset.
    virtual void Update(f32 dt) = 0;

    /// Negative: endless.
    void SetDuration(f32 seconds);
    /// Seconds left; the camera deletes the shake at 0 unless it is endless.
    f32 GetTimeLeft() const { return m_timeLeft; }
    bool IsEndless() const { return m_endless != 0; }
    void SetMagnitude(f32 magnitude) { m_magnitude = magnitude; }
    f32 GetMagnitude() const { return m_magnitude; }
    /// The view offset of this frame, in world units.
    const tbVector3& GetOffset() const { return m_offset; }
    tbListNode& GetNode() { return m_node; }

protected:
    uint8 m_endless = 0;
    f32 m_magnitude = 1.0f;
    f32 m_timeLeft = 1.0f;
    tbVector3 m_offset;
    tbListNode m_node;
};
