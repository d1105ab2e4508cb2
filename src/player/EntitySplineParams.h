#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbSplineFormat;

/// The path timing an owner hands its spline component: the owner's constructor fills the
/// defaults and may overwrite some before the component is built; the spawn keys then win.
struct EntitySplineParams {
    /// Start from the point at the OFFSET fraction instead of the owner's position.
    uint8 m_startAtOffset = 0;
    /// 0 stop at the end, 1 restart from the start, 2 turn around at each end.
    int32 m_loopMode = 1;
    /// Seconds for one pass, the waits at both ends included.
    f32 m_time = 6.0f;
    f32 m_waitTime = 0.0f;
    /// Added to the pass time read from TIME (not to one worked out from TIME_SPEED).
    f32 m_extraTime = 0.0f;
    /// Camera shake seconds on arriving back at the start and at the end.
    f32 m_startShake = 0.0f;
    f32 m_endShake = 0.0f;
    tbVector3 m_offset;
    /// The path, unless the spawn point names one.
    const tbSplineFormat* m_spline = nullptr;
};
