#pragma once

#include "text/tbTextTag.h"

/// <s offsetx=.. offsety=..>: the glyphs jitter up to the amplitudes.
class tbTextTagShake : public tbTextTag {
public:
    /// Languages 5 and 6 jitter by 0.1 at the game's resolution and are sized from a larger target;
    /// the others are always sized from the target.
    tbTextTagShake();

    /// offsetx and offsety: whole numbers, world units.
    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    /// Starts the jitter; an auto-sized tag picks its amplitude from the target's width first.
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    /// Stops the jitter.
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    /// The jitter's reach in world units.
    f32 GetAmplitudeX() const { return m_x; }
    f32 GetAmplitudeY() const { return m_y; }
    /// True when Apply sizes the jitter from the target (larger below 500 pixels wide).
    bool IsAutoSized() const { return m_autoSize; }

private:
    f32 m_x;
    f32 m_y;
    bool m_autoSize;
};
