#pragma once

#include "text/tbTextTag.h"

/// <w offsety=.. increment=.. speed=..>: the glyphs ride a sine wave that moves with time.
class tbTextTagWave : public tbTextTag {
public:
    /// Amplitude 0.15, 0.3 radians a glyph, 8 radians a second.
    tbTextTagWave();

    /// offsety, increment and speed: whole numbers.
    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    /// Moves the phase by speed x the text's step and starts the wave.
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    /// Stops the wave.
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    /// Radians the wave has moved since the tag was parsed.
    f32 GetPhase() const { return m_phase; }

private:
    f32 m_amplitude = 0.15f;
    f32 m_increment = 0.3f;
    f32 m_speed = 8.0f;
    f32 m_phase = 0.0f;
};
