#pragma once

#include "text/tbTextTag.h"

/// <f c=RRGGBB> or <f cn=name>: tints the text up to its closing tag; the alpha of the
/// colour in force is kept.
class tbTextTagColor : public tbTextTag {
public:
    /// Black until an attribute names a colour.
    tbTextTagColor();

    /// c (or color): up to six hex digits, red first; cn: a name of the named-colour table (an
    /// unknown name keeps the colour).
    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    /// Tints the glyphs after the tag, keeping the alpha of the colour in force.
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    /// Puts back the colour in force before the tag.
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    /// The tag's colour, red in the lowest byte.
    uint32 GetColor() const { return m_colour; }
    /// While on, the run is drawn in the override colour instead of the tag's own.
    void SetOverride(uint32 colour, bool on) {
        m_overrideColour = colour;
        m_overrideOn = on;
    }
    uint32 GetOverrideColor() const { return m_overrideColour; }
    bool IsOverrideOn() const { return m_overrideOn; }

private:
    uint32 m_colour = 0xFF000000u;
    uint32 m_saved = 0xFFFFFFFFu;
    uint32 m_overrideColour = 0xFFFFFFFFu;
    bool m_overrideOn = false;
};
