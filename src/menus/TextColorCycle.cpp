#include "menus/TextColorCycle.h"

#include "text/tbTextComponent.h"

const uint32 TextColorCycle::kDefaultColors[kDefaultColorCount] = {0xFF001488u, 0xFF007CACu, 0xFF00B8F8u};

TextColorCycle::TextColorCycle(tbTextComponent* text) : m_pText(text) {
    if (text) Update(0.0f);
}

TextColorCycle::~TextColorCycle() {
    if (m_bOwnsColors) delete[] m_pColors;
}

void TextColorCycle::Update(float dt) {
    if (!m_bEnabled || !m_pText) return;
    m_timer -= dt;
    if (m_timer <= 0.0f && m_colorCount > 0) {
        m_timer = m_stepTime;
        const int32 last = m_colorCount - 1;
        if (m_bLoop) {
            m_index = m_index + 1 >= m_colorCount ? 0 : uint8(m_index + 1);
        } else if (m_bRising) {
            if (m_index + 1 >= m_colorCount) {
                m_index = uint8(last);
                m_bRising = false;
                m_timer = m_holdLast * m_holdScale;
            } else {
                ++m_index;
            }
        } else {
            // Never below the first colour, whatever the table's length.
            if (m_index > last) m_index = uint8(last);
            if (m_index > 0) --m_index;
            if (m_index == 0) {
                m_bRising = true;
                m_timer = m_holdFirst * m_holdScale;
            }
        }
    }
    // The table holds m_colorCount colours from m_colorOffset on; nothing outside is read.
    const int32 at = int32(m_index) + m_colorOffset;
    const bool inTable =
        int32(m_index) < m_colorCount && at >= 0 && (m_pColors != kDefaultColors || at < kDefaultColorCount);
    if (m_pColors && inTable) m_pText->SetColor(m_pColors[at]);
}
