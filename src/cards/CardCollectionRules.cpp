#include "cards/CardCollectionRules.h"

#include "cards/CardDataManager.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "system/tbAchievements.h"

namespace {

struct EncounterCard {
    uint32 flag;
    int32 card;
};
constexpr int32 kDemoSessionFlag = 233;
constexpr int32 kGrantAllSessionFlag = 261;

constexpr EncounterCard kEncounterCards[] = {{0x2u, 55}, {0x800000u, 58}, {0x8000000u, 57}};

void AddCopy(SaveData& slot, int32 card) {
    const int32 count = slot.rCardsCollected[card];
    if (count >= 0) slot.SetCardCount(uint32(card), count + 1);
}

void AddLost(SaveData& slot, int32 card) {
    if (slot.rCardsLost[card] < SaveData::kCardCopyMax) ++slot.rCardsLost[card];
}

}  // namespace

bool CardCollectionRules::IsUnique(int32 card) {
    const CardRecord* record = g_cardData.IsLoaded() ? g_cardData.FindCard(card) : nullptr;
    return record && record->IsUnique();
}

void CardCollectionRules::WinCard(SaveData& slot, int32 battle, int32 card, int32 deckIndex, int32 npcEntry) {
    if (card <= 0 || card >= int32(SaveData::kCardCollectedMax)) return;
    AddCopy(slot, card);
    if (npcEntry >= 0) {
        slot.RemoveNPCOwnedCard(uint32(npcEntry));
        if (IsUnique(card) && tbAchievements::Exists())
            tbAchievements::GetInstance()->Unlock(kUniqueWonBackAchievement, 0.0f, false);
        return;
    }
    if (IsBasic(card)) return;
    slot.SetCardStolen(uint32(battle), uint32(deckIndex), true);
    if (IsUnique(card)) return;
    for (uint32 entry = 0; entry < SaveData::kCardNPCOwnedMax; ++entry) {
        if (slot.GetNPCOwnedCard(entry) == uint32(card) && slot.GetNPCOwnedBattle(entry) == uint32(battle)) {
            slot.RemoveNPCOwnedCard(entry);
            return;
        }
    }
}

void CardCollectionRules::LoseCard(SaveData& slot, int32 battle, int32 card, int32 deckIndex) {
    if (card > 0 && card < int32(SaveData::kCardCollectedMax) && !IsBasic(card)) {
        slot.AddNPCOwnedCard(uint32(battle), uint32(card));
        const int32 count = slot.rCardsCollected[card];
        if (count > 0) slot.SetCardCount(uint32(card), count - 1);
    }
    if (deckIndex >= 0 && deckIndex < int32(SaveData::kCardDeckSizeMax)) slot.rCardsDeck[deckIndex] = 0;
}

void CardCollectionRules::AddEncounterCards(SaveData& slot) {
    for (const EncounterCard& encounter : kEncounterCards) {
        if ((slot.uMapEncounterFlags & encounter.flag) != 0 && !slot.HasCard(uint32(encounter.card)))
            AddLost(slot, encounter.card);
    }
}

uint32 CardCollectionRules::GetReclaimOffers(const SaveData& slot, Offer* out, uint32 capacity) {
    uint32 count = 0;
    for (uint32 entry = 0; entry < SaveData::kCardNPCOwnedMax && count < capacity; ++entry) {
        const int32 card = int32(slot.GetNPCOwnedCard(entry));
        if (card == 0) break;
        if (!IsBasic(card)) out[count++] = {card, int32(entry)};
    }
    for (int32 card = kLastBasicCard + 1; card < int32(SaveData::kCardCollectedMax) && count < capacity; ++card) {
        if (slot.rCardsLost[card] > 0) out[count++] = {card, -1};
    }
    return count;
}

void CardCollectionRules::BuyReclaim(SaveData& slot, const Offer& offer) {
    if (offer.npcEntry >= 0) {
        slot.RemoveNPCOwnedCard(uint32(offer.npcEntry));
    } else if (offer.card > 0 && offer.card < int32(SaveData::kCardCollectedMax) && slot.rCardsLost[offer.card] > 0) {
        --slot.rCardsLost[offer.card];
    }
    if (offer.card > 0 && offer.card < int32(SaveData::kCardCollectedMax)) AddCopy(slot, offer.card);
}

uint32 CardCollectionRules::BuyReclaimAll(SaveData& slot) {
    uint32 given = 0;
    uint32 entry = 0;
    while (entry < SaveData::kCardNPCOwnedMax && slot.GetNPCOwnedCard(entry) != 0) {
        const int32 card = int32(slot.GetNPCOwnedCard(entry));
        if (IsBasic(card)) {
            ++entry;
            continue;
        }
        BuyReclaim(slot, {card, int32(entry)});
        ++given;
    }
    for (int32 card = kLastBasicCard + 1; card < int32(SaveData::kCardCollectedMax); ++card) {
        while (slot.rCardsLost[card] > 0) {
            BuyReclaim(slot, {card, -1});
            ++given;
        }
    }
    return given;
}

void CardCollectionRules::CountGroup(const SaveData& slot, int32 group, int32* owned, int32* inGroup) {
    *owned = *inGroup = 0;
    for (int32 card = 1; card < g_cardData.GetCardCount() && card < int32(SaveData::kCardCollectedMax); ++card) {
        if (g_cardData.GetCard(card).group != group) continue;
        ++*inGroup;
        *owned += slot.HasCard(uint32(card)) ? 1 : 0;
    }
}

f32 CardCollectionRules::GetOwnedShare(const SaveData& slot, int32 group) {
    int32 inGroup = 0, owned = 0;
    CountGroup(slot, group, &owned, &inGroup);
    return inGroup ? f32(owned) / f32(inGroup) : 0.0f;
}

void CardCollectionRules::GrantStarterDeck(SaveData& slot) {
    if (!g_cardData.IsLoaded()) return;
    bool empty = true;
    for (int32 count : slot.rCardsCollected) empty = empty && count == 0;
    if (!g_sessionManager.IsFlagSet(kDemoSessionFlag) && !empty) return;
    const int32 deckIndex = g_cardData.FindDeckIndex("starterDeck");
    if (deckIndex >= 0) {
        const CardDeckRecord& deck = g_cardData.GetDeck(deckIndex);
        for (int32 slotIndex = 0; slotIndex < kCardDeckSize; ++slotIndex) {
            const int32 card = deck.cards[slotIndex];
            slot.rCardsDeck[slotIndex] = uint32(card > 0 ? card : 0);
            if (card > 0 && card < int32(SaveData::kCardCollectedMax)) AddCopy(slot, card);
        }
    }
    if (g_sessionManager.IsFlagSet(kGrantAllSessionFlag)) {
        for (int32 card = 1; card < g_cardData.GetCardCount() - 1 && card < int32(SaveData::kCardCollectedMax); ++card)
            slot.SetCardCount(uint32(card), g_cardData.GetCard(card).IsUnique() ? 1 : SaveData::kCardCopyMax);
    }
    for (int32 card = 1; card <= kLastBasicCard; ++card) slot.rCardsCollected[card] = SaveData::kCardUnlimited;
}

void CardCollectionRules::CheckFullCollection(SaveData& slot) {
    // A count set to itself runs the slot's own collection check.
    for (uint32 card = 1; card < SaveData::kCardCollectedMax; ++card) {
        const int32 count = slot.rCardsCollected[card];
        if (count > 0) {
            slot.SetCardCount(card, count);
            return;
        }
    }
}

int32 CardCollectionRules::PickRandomCard(const SaveData& slot, int32 group, bool preferNew) {
    if (!g_cardData.IsLoaded()) return 0;
    int32 total = 0;
    auto weight = [&](int32 card) {
        const CardRecord& record = g_cardData.GetCard(card);
        if (record.group != group || (preferNew && slot.HasCard(uint32(card)))) return 0;
        return record.tier > 3 ? 1 : 5 - (record.tier < 0 ? 0 : record.tier);
    };
    const int32 count = g_cardData.GetCardCount() < int32(SaveData::kCardCollectedMax)
                            ? g_cardData.GetCardCount()
                            : int32(SaveData::kCardCollectedMax);
    for (int32 card = 1; card < count; ++card) total += weight(card);
    if (total == 0) return 0;
    int32 roll = int32(tbRandom::Next() % uint32(total));
    for (int32 card = 1; card < count; ++card) {
        roll -= weight(card);
        if (roll < 0) return card;
    }
    return 0;
}
