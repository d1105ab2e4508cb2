#pragma once

#include "core/tbTypes.h"

/// The process-wide flag word the king's scenes share: bit 0 is raised by a won card match's
/// closing sequence while the king comes back from it; bit 2 is the crew-intro bit.
class CardWinReturnFlag {
public:
    static constexpr uint32 kBit_WinReturn = 1u << 0;
    static constexpr uint32 kBit_CrewIntro = 1u << 2;

    static uint32 GetWord() { return s_word; }
    static bool IsRaised() { return (s_word & kBit_WinReturn) != 0; }
    static void Set(uint32 bit, bool on) { s_word = on ? (s_word | bit) : (s_word & ~bit); }
    static void Clear() { s_word = 0; }

private:
    static uint32 s_word;
};
