#pragma once

#include "text/tbTextTag.h"

/// <a offsety=.. speed=..>: neighbouring glyphs bounce up and down in turn.
class tbTextTagAlternate : public tbTextTag {
public:
    /// A wave-type tag: a bounce of 0.05 at speed 1.2.
    tbTextTagAlternate();

    /// offsety and speed: whole numbers.
    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    /// Moves the phase by speed x the text's step and starts the bounce.
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    /// Stops the bounce.
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

private:
    f32 m_amplitude = 0.05f;
    f32 m_speed = 1.2f;
    f32 m_phase = 0.0f;
};
