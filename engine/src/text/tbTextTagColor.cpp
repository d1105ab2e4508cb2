#include "text/tbTextTagColor.h"

#include "text/tbRenderObjectFont.h"
#include "text/tbTextFormatter.h"

namespace {

const tbTextTagAttribute kColorAttributes[] = {{"color", 0}, {"c", 0}, {"cn", 1}, {"", -1}};

int32 HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

tbTextTagColor::tbTextTagColor() : tbTextTag(kType_Color) { m_attributes = kColorAttributes; }

void tbTextTagColor::SetAttribute(int32 index, const char* value, int32 valueLength) {
    if (index == 0) {
        uint32 rgb = 0;
        for (int32 i = 0; i < valueLength && i < 6; ++i) {
            const int32 d = HexDigit(value[i]);
            if (d < 0) break;
            rgb = (rgb << 4) | (uint32)d;
        }
        // Written red, green, blue; stored with red in the lowest byte.
        const uint32 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        m_colour = (m_colour & 0xFF000000u) | r | (g << 8) | (b << 16);
    } else if (index == 1) {
        uint32 named = 0;
        if (tbTextFormatter::FindNamedColor(value, valueLength, &named)) m_colour = named;
    }
}

void tbTextTagColor::Apply(tbRenderObjectFont* renderObject, int32, int32) {
    m_saved = renderObject->GetCurrentColor();
    m_colour = (m_colour & 0x00FFFFFFu) | (m_saved & 0xFF000000u);
    const uint32 shown = m_overrideOn ? ((m_overrideColour & 0x00FFFFFFu) | (m_saved & 0xFF000000u)) : m_colour;
    renderObject->SetCurrentColor(shown);
}

void tbTextTagColor::Restore(tbRenderObjectFont* renderObject, int32) { renderObject->SetCurrentColor(m_saved); }
