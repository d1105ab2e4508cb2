#pragma once

#include "core/tbTypes.h"

class DialogueCardMatch;

/// What the dialogue and its triggers and placeholders take from the areas above the framework:
/// the card data, card matches, the versus set-up, the king's stage table and the first
/// player's money. The game installs them at start; one left null answers as a game without
/// that part: no card battles, no versus portraits, no king stages, the slot's own money.
struct DialogueHooks {
    /// The fighter of a versus slot as the dialogue shows it.
    struct VersusSpeaker {
        const char* portrait = nullptr;
        int32 paletteIndex = -1;
        /// The two speaker keys (as hashes) the fighter's lines are written under; the first is
        /// its own.
        uint32 keyHashes[2] = {0, 0};
    };

    /// The name of the card battle at an index of the card data; null past the last one.
    const char* (*getCardBattleName)(int32 index) = nullptr;
    /// A new match of a card battle; null when none can be made.
    DialogueCardMatch* (*createCardMatch)(int32 battleIndex, const char* battleName) = nullptr;
    /// False when the slot has no fighter.
    bool (*getVersusSpeaker)(int32 slot, VersusSpeaker* out) = nullptr;
    /// The king campaign's completed and counted stages.
    void (*getKingStageCounts)(int32* completed, int32* counted) = nullptr;
    /// The first player's money, and spending it with a falling number shown.
    uint32 (*getMoney)() = nullptr;
    void (*spendMoney)(uint32 amount) = nullptr;

    static DialogueHooks& Get();
};
