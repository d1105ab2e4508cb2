#pragma once

#include "core/tbTypes.h"

/// One row of the speaker table, read when the dialogue tables load. The texts point into the
/// table and live as long as it is loaded; absent cells are null.
struct DialogueSpeaker {
    static constexpr int32 kDefaultVoiceEvent = 466;

    /// The hash the table keeps for the "Speaker" cell.
    uint32 keyHash = 0;
    const char* key = nullptr;
    const char* portrait = nullptr;
    /// The portrait shown in the king campaign, when the row has one.
    const char* portraitZova = nullptr;
    /// The name shown: the base, swap or neutral name as the body swap asks.
    const char* displayName = nullptr;
    const char* baseName = nullptr;
    const char* swapName = nullptr;
    const char* neutralName = nullptr;
    const char* anim = nullptr;
    int32 voiceEvent = kDefaultVoiceEvent;
    const char* palette = nullptr;
    /// The hash of the hero prefix this row speaks for, 0 for every hero.
    uint32 wildcardHash = 0;

    /// The king portrait in the king campaign when the row has one, else the portrait.
    const char* GetPortrait() const;
    /// GetPortrait, in its Japanese variant when the session is Japanese.
    const char* GetPortraitLocalized() const;
    /// The portrait as the hero's portrait query chooses it.
    const char* GetPortraitVariant(bool bodySwapName, bool japanese) const;
};
