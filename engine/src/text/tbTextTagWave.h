#pragma once

#include "text/tbTextTag.h"

/// <w offsety=.. increment=.. speed=..>: the glyphs ride a sine wave that moves with time.
class tbTextTagWave : public tbTextTag {
public:
    tbTextTagWave();

    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    f32 GetPhase() const { return m_phase; }

private:
    f32 m_amplitude = 0.15f;
    f32 m_increment = 0.3f;
    f32 m_speed = 8.0f;
    f32 m_phase = 0.0f;
};
