#include "core/tbUtf8Stream.h"

#include "core/tbAssert.h"
#include "core/tbUtf8.h"

tbUtf8Stream::tbUtf8Stream(const char* text, uint32 byteCount, uint32 codePointCount, SubstitutionHook hook) {
    Reset(text, byteCount, codePointCount, hook);
}

void tbUtf8Stream::Reset(const char* text, uint32 byteCount, uint32 codePointCount, SubstitutionHook hook) {
    *this = tbUtf8Stream();
    m_cursor = text;
    m_currentPosition = text;
    m_bytesLeft = text ? byteCount : 0;
    m_codePointsLeft = codePointCount;
    m_hook = hook;
}

uint32 tbUtf8Stream::Pull(const char*& position) {
    position = m_cursor;
    if (m_substitutionCursor) {
        const uint32 next = *m_substitutionCursor;
        if (next != 0) {
            ++m_substitutionCursor;
            return next;
        }
        m_substitutionStart = m_substitutionCursor = nullptr;
    }
    if (m_codePointsLeft == 0 || m_bytesLeft == 0) return 0;
    uint32 cp = tbUtf8::DecodeBounded(m_bytesLeft, m_cursor);
    // The count only limits the text; the end of the text is not offered to the hook.
    if (m_codePointsLeft != kUnlimited) --m_codePointsLeft;
    if (cp != 0 && m_hook) {
        // An empty list would be read past its terminator; it keeps the code point.
        const uint32* list = m_hook(cp);
        if (list && list[0] != 0) {
            m_substitutionStart = list;
            m_substitutionCursor = list + 1;
            cp = list[0];
        }
    }
    return cp;
}

uint32 tbUtf8Stream::Peek(uint32 n) {
    TB_ASSERT(n < 4, "look-ahead is at most 4 code points");
    if (n >= 4) return 0;
    while (m_ringCount <= n) {
        const uint32 slot = (m_ringStart + m_ringCount) & 3u;
        m_ring[slot] = Pull(m_ringPosition[slot]);
        ++m_ringCount;
    }
    return m_ring[(m_ringStart + n) & 3u];
}

void tbUtf8Stream::Advance() {
    m_previous = m_current;
    if (m_ringCount > 0) {
        // The look-ahead entry becomes current, code point and place together.
        m_current = m_ring[m_ringStart];
        m_currentPosition = m_ringPosition[m_ringStart];
        m_ringStart = (m_ringStart + 1) & 3u;
        --m_ringCount;
        return;
    }
    m_current = Pull(m_currentPosition);
}
