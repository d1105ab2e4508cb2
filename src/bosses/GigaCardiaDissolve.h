#pragma once

#include <vector>

#include "core/tbTypes.h"

/// The pixel dissolve of the card sorceress's defeat, over a picture the caller owns: in mode
/// 0 every row erodes from its right edge behind a glitter front, the bottom rows first and
/// fastest; in mode 1 the same fronts build the picture up from nothing. It keeps the
/// picture's pixels as they were when it started.
class GigaCardiaDissolve {
public:
    enum Mode : int32 { kMode_Dissolve = 0, kMode_Assemble = 1 };
    /// Seconds between ticks.
    static constexpr f32 kTick = 0.02f;

    bool IsStarted() const { return !m_saved.empty(); }
    int32 GetMode() const { return m_mode; }
    /// Keeps the picture (`pitch` bytes a row, `bytesPerPixel` a pixel) and lays out the fronts.
    void Start(const uint8* pixels, int32 width, int32 height, int32 pitch, int32 bytesPerPixel, int32 mode);
    /// One frame of `dt` seconds; true when a tick ran and `pixels` (laid out as at the start)
    /// changed.
    bool Step(uint8* pixels, f32 dt);
    void Free();

    int32 GetFrontA(int32 row) const { return m_columnA[size_t(row)]; }
    int32 GetFrontB(int32 row) const { return m_columnB[size_t(row)]; }
    f32 GetStartA(int32 row) const { return m_startA[size_t(row)]; }

private:
    void StepPixel(uint8* pixel, const uint8* kept, int32 i, int32 j);
    std::vector<uint8> m_saved, m_touched;
    std::vector<f32> m_startA, m_startB;
    std::vector<int32> m_columnA, m_columnB;
    f32 m_tickTimer = 0.0f, m_clock = 0.0f;
    int32 m_mode = kMode_Dissolve;
    int32 m_width = 0, m_height = 0, m_pitch = 0, m_bytes = 1;
};
