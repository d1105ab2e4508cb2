#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// How cards move between the player, the opponents and the card shop, applied to a slot.
/// Cards 1 to 4 are basic: never lost, never held by an opponent, never offered for reclaim.
class CardCollectionRules {
public:
    static constexpr int32 kLastBasicCard = 4;
    static constexpr uint32 kMaxReclaimOffers = 180;
    static constexpr int32 kUniqueWonBackAchievement = 99;

    /// A reclaim offer: an opponent-held entry, or a lost card by id.
    struct Offer {
        int32 card;
        int32 npcEntry;  ///< the opponent-held entry, -1 for a lost card
    };

    static bool IsBasic(int32 card) { return card >= 1 && card <= kLastBasicCard; }
    /// The card data's unique flag; false for ids outside the loaded data.
    static bool IsUnique(int32 card);

    /// The player took card `card` from position `deckIndex` of battle `battle`'s opponent
    /// deck; `npcEntry` is the opponent-held entry dealt at that position, or -1.
    static void WinCard(SaveData& slot, int32 battle, int32 card, int32 deckIndex, int32 npcEntry);
    /// The opponent of `battle` took the card at position `deckIndex` of the player's deck.
    static void LoseCard(SaveData& slot, int32 battle, int32 card, int32 deckIndex);
    /// The shop's encounter cards: each met encounter whose card the slot never had counts as lost.
    static void AddEncounterCards(SaveData& slot);
    /// The reclaim offers in shop order; returns how many were written (at most `capacity`).
    static uint32 GetReclaimOffers(const SaveData& slot, Offer* out, uint32 capacity);
    static void BuyReclaim(SaveData& slot, const Offer& offer);
    /// Empties both lists, one copy per step; returns the copies handed back.
    static uint32 BuyReclaimAll(SaveData& slot);
    /// With the demo flag or an empty collection: the "starterDeck" record becomes the slot's
    /// deck and collection (every card with the grant-all flag); the basic cards go unlimited.
    static void GrantStarterDeck(SaveData& slot);
    /// A card of a group drawn by rarity (tier t weighs 5 - t, once above 3); with preferNew
    /// only cards the slot never had. 0 when none qualifies.
    static int32 PickRandomCard(const SaveData& slot, int32 group, bool preferNew);
    /// Every card type 1 to 148 in the collection unlocks the collection achievement.
    static void CheckFullCollection(SaveData& slot);
    /// The cards of a group the slot has or has had, as a share of the group's cards.
    static f32 GetOwnedShare(const SaveData& slot, int32 group);
    /// How many cards the group has, and how many of them the slot has or has had.
    static void CountGroup(const SaveData& slot, int32 group, int32* owned, int32* inGroup);
};
