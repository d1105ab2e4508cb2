#pragma once

#include "core/tbTypes.h"

class DialogueManager;

/// The trigger words with effects of their own: the painter's paintings and revisions, the
/// curio and armour donations, card matches started from dialogue and the end of the demo. Every
/// other word is for the caller that started the dialogue, which polls for it.
class DialogueTriggers {
public:
    static constexpr uint32 kPaintingBits[3] = {0x40u, 0x80u, 0x100u};
    static constexpr uint32 kPaintingPrices[3] = {1500u, 2500u, 3500u};
    static constexpr uint32 kRevisionPrice = 1000u;
    static constexpr uint32 kCurioPrice = 1000u;
    static constexpr uint32 kArmorPrice = 800u;
    static constexpr int32 kPaymentSound = 383;
    /// Card triggers are copied into a buffer of this size; longer ones are cut.
    static constexpr int32 kCardTriggerSize = 512;

    /// When the current line's trigger changed.
    static void HandleLineTrigger(DialogueManager& manager, const char* trigger);
    /// On the frame the dialogue ends, with the last page's trigger or the chosen answer's.
    static void HandleEndTrigger(DialogueManager& manager, const char* trigger);

    /// The revision bit a revision word records for a count of paintings owned; 0 for none.
    static uint32 GetRevisionBit(int32 paintingsOwned, bool second);
    /// The index of a card battle by name in the card data; -1 when it has none.
    static int32 FindCardBattle(const char* name);
    /// The first player's money (the slot's own without a player).
    static uint32 GetMoney();
    static void SpendMoney(uint32 amount);
};
