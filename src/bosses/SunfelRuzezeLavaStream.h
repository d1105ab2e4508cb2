#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// The sunfel boss's lava column. Switched on it shows its segments where it is placed; its
/// attack is not built, so it burns nothing.
class SunfelRuzezeLavaStream : public tbActor {
public:
    static constexpr const char* kBundle = "enemies/sunfelRuzeze.anb";
    static constexpr const char* kSequence = "lavaStream";
    static constexpr int32 kMaxSegments = 8;
    /// How far apart the segments stand, upward from the stream's place.
    static constexpr f32 kSegmentHeight = 1.6f;

    /// `segments` 1 to 8 (clamped); `flag` is kept for the attack.
    SunfelRuzezeLavaStream(tbEnv* env, int32 flag, int32 segments);

    void SetActive(bool on);
    bool IsActive() const { return m_active != 0; }
    int32 GetSegmentCount() const { return m_segmentCount; }
    int32 GetFlag() const { return m_flag; }
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < m_segmentCount) ? m_segments[i] : nullptr; }

private:
    tbAnimComponent* m_segments[kMaxSegments] = {};
    int32 m_segmentCount = 0;
    int32 m_flag = 0;
    uint8 m_active = 0;
};
