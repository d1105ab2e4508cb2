#pragma once

#include "tbTextTag.h"

/// <f c=RRGGBB> or <f cn=name>: tints the text up to its closing tag; the alpha of the
/// colour in force is kept.
class tbTextTagColor : public tbTextTag {
public:
    tbTextTagColor();

    void SetAttribute(int32 index, const char* value, int32 valueLength) override;
    void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line) override;
    void Restore(tbRenderObjectFont* renderObject, int32 characterIndex) override;

    uint32 GetColor() const { return m_colour; }

private:
    uint32 m_colour = 0xFF000000u;
    uint32 m_saved = 0xFFFFFFFFu;
};
