#pragma once

#include "core/tbTypes.h"

/// The text formatter's reader: decodes code points one at a time with up to four of look-
/// ahead, and lets a hook replace a code point by a zero-terminated list of code points.
class tbUtf8Stream {
public:
    /// Returns the replacement list for a code point, or null to keep it.
    typedef const uint32* (*SubstitutionHook)(uint32 codePoint);

    static constexpr uint32 kUnlimited = 0xFFFFFFFFu;

    tbUtf8Stream() = default;
    /// Reads at most byteCount bytes and codePointCount code points of text.
    tbUtf8Stream(const char* text, uint32 byteCount, uint32 codePointCount = kUnlimited,
                 SubstitutionHook hook = nullptr);

    /// Starts over on new text, forgetting all look-ahead; a null text reads as empty.
    void Reset(const char* text, uint32 byteCount, uint32 codePointCount = kUnlimited, SubstitutionHook hook = nullptr);

    /// The n-th code point ahead of the current one (n from 0 to 3); 0 past the end.
    uint32 Peek(uint32 n);
    /// Moves to the next code point: the first one looked ahead, else a fresh one.
    void Advance();

    /// The code point Advance moved to (Previous: the one before it); 0 past the end.
    uint32 GetCurrent() const { return m_current; }
    uint32 GetPrevious() const { return m_previous; }
    /// Where the current code point starts in the text (for a substituted code point, the
    /// place of the text code point it replaces, or the reading position after it).
    const char* GetCurrentPosition() const { return m_currentPosition; }

private:
    /// The next code point from an active substitution list or the text.
    uint32 Pull(const char*& position);

    const char* m_cursor = nullptr;
    uint32 m_codePointsLeft = 0;
    uint32 m_bytesLeft = 0;
    uint32 m_current = 0;
    const char* m_currentPosition = nullptr;
    uint32 m_previous = 0;
    uint32 m_ring[4] = {};
    const char* m_ringPosition[4] = {};
    uint32 m_ringStart = 0;
    uint32 m_ringCount = 0;
    SubstitutionHook m_hook = nullptr;
    const uint32* m_substitutionStart = nullptr;
    const uint32* m_substitutionCursor = nullptr;
};
