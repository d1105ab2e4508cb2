#pragma once

#include "text/tbTextTag.h"

/// <s offsetx=.. offsety=..>: the glyphs jitter up to the amplitudes.
class tbTextTagShake : public tbTextTag {
public:
    tbTextTagShake();

    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    f32 GetAmplitudeX() const { return m_x; }
    f32 GetAmplitudeY() const { return m_y; }
    bool IsAutoSized() const { return m_autoSize; }

private:
    f32 m_x;
    f32 m_y;
    bool m_autoSize;
};
