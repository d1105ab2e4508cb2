#include "framework/SaveData.h"

#include <cstring>

#include "core/tbAssert.h"
#include "system/tbAchievements.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"

namespace {

constexpr uint32 kSongScrollCount = 47;
constexpr int32 kSaveDataMealTickets = 6;
constexpr uint32 kNpcOwnedPairs = 30;
constexpr uint32 kDefaultHealthUpgradeTotal = 6;
constexpr uint32 kStageCollectableMask = (1u << 30) - 1;
constexpr uint32 kPotionCapacity = 5;
constexpr uint32 kLargePotionCapacity = 10;
constexpr uint64 kHighestStageMaskOutsideZova = uint64(1) << 24;
constexpr uint32 kLastCollectedCard = 148;
constexpr int32 kAllCardsAchievement = 90;

uint32 CountBits(uint64 bits, uint32 first, uint32 last) {
    const uint64 width = uint64(last - first + 1);
    const uint64 mask = width >= 64 ? ~uint64(0) : ((uint64(1) << width) - 1);
    return uint32(__builtin_popcountll((bits >> first) & mask));
}

uint32 HealthUpgradeTotal(uint32 heroType) {
    const SaveHooks& hooks = SaveHooks::Get();
    return hooks.getHealthUpgradeTotal ? hooks.getHealthUpgradeTotal(heroType) : kDefaultHealthUpgradeTotal;
}

uint32 Min(uint32 a, uint32 b) { return a < b ? a : b; }

}  // namespace

void SaveData::StartNewGamePlus() {
    if (uGameCompleteCount < kMaxGameCompleteCount) ++uGameCompleteCount;
    uTowerFlags &= 0x1FFFFu;

    const bool zova = uPlayerType == kPlayerType_Zova;
    bool keepRirozudoBit = false;
    uint32 keptDialogue = 0;
    if (zova) {
        keepRirozudoBit = (rRirozudoFlags[0] & 8u) != 0;
        uHubFlags &= 0x3FE0u;
        keptDialogue = uDialogueFlags & 0x20000000u;
        if (uCoinCollectablesTurnedIn >= 135) keptDialogue |= 1u;
        uDialogueFlags = 0;
        if (uBrakklePayout >= 3) {
            uHubFlags &= 0x20u;
            uPlayerUpgrades &= ~0x800u;
            uBrakklePayout = 0;
        }
        uMealTicketCollected &= ~0x1000u;
        uMealTicketTurnedIn &= ~0x1000u;
    } else {
        uDialogueFlags &= 0x10840701u;
        uHubFlags = 0;
    }

    Reset(true);

    if (zova) {
        if (keepRirozudoBit) rRirozudoFlags[0] |= 8u;
        uDialogueFlags |= keptDialogue;
    }
}

bool SaveData::HasProgressFlags(uint64 mask) const {
    const uint32 low = uint32(mask), high = uint32(mask >> 32);
    return (uint32(uProgressFlags) & low) == low && (uint32(uProgressFlags >> 32) & high) == high;
}

bool SaveData::HasAnyProgressFlag(uint32 maskLow, uint32 maskHigh) const {
    const uint64 mask = (uint64(maskHigh) << 32) | maskLow;
    return ((uProgressFlags | uProgressSecretFlags) & mask) != 0;
}

bool SaveData::HasCardBattleWon(int32 index) const {
    if (index < 0 || index > 63) return false;
    return (rCardBattleWon & (uint64(1) << index)) != 0;
}

bool SaveData::AllProgressBitsSet() const {
    const uint32 mask = uPlayerType == 1 ? 0x1FFu : 0xFu;
    return (uGhostRoomsCleared & mask) == mask;
}

bool SaveData::AreFirstGhostRoomsCleared() const {
    if (uPlayerType == 1) return AllProgressBitsSet();
    return (uGhostRoomsCleared & 0x1Fu) == 0x1Fu;
}

int32 SaveData::FirstMissingProgressBit() const {
    for (int32 bit = 0; bit < 64; ++bit) {
        if ((uProgressFlags & (uint64(1) << bit)) == 0) return bit;
    }
    return 64;
}

uint32 SaveData::CountProgressFlags(uint64 mask, uint64 extra) const {
    return uint32(__builtin_popcountll(mask & (uProgressFlags | extra)));
}

bool SaveData::HasSongScroll(int32 index) const {
    return index >= 0 && index < int32(kSongScrollCount) && ((uSongScrollsCollected >> index) & 1u) != 0;
}

int32 SaveData::FirstSongScrollToTurnIn() const {
    for (int32 i = 0; i < int32(kSongScrollCount); ++i) {
        if (HasSongScroll(i) && !((uSongScrollsTurnedIn >> i) & 1u)) return i;
    }
    return int32(kSongScrollCount);
}

int32 SaveData::FirstPendingMealTicket() const {
    for (int32 i = 0; i < kSaveDataMealTickets; ++i) {
        const uint32 bit = 1u << i;
        if ((uMealTicketCollected & bit) && !(uMealTicketTurnedIn & bit)) return i;
    }
    return kSaveDataMealTickets;
}

uint32 SaveData::CountSongScrollsToTurnIn() const {
    return CountBits(uSongScrollsCollected & ~uSongScrollsTurnedIn, 0, kSongScrollCount - 1);
}

uint32 SaveData::CountStageCollectables() const {
    uint32 count = 0;
    for (uint32 word : rStageCollectables) count += uint32(__builtin_popcount(word));
    if (uPlayerType == kPlayerType_Zova && (rRirozudoFlags[0] & 8u)) ++count;
    return count;
}

uint32 SaveData::CountStageCollectablesIn(int32 stageIndex) const {
    if (stageIndex < 0 || stageIndex >= kStageCount) return 0;
    return uint32(__builtin_popcount(rStageCollectables[stageIndex] & kStageCollectableMask));
}

bool SaveData::HasAnyStageCollectable() const {
    for (uint32 word : rStageCollectables) {
        if (word & kStageCollectableMask) return true;
    }
    return uPlayerType == kPlayerType_Zova && (rRirozudoFlags[0] & 8u) != 0;
}

bool SaveData::HasChalice() const { return (uSubWeaponCollected & ((uint64(1) << 11) | (uint64(1) << 12))) != 0; }

uint32 SaveData::GetMaxPotions() const {
    return uPlayerType == kPlayerType_Zova || uMealsToServe != 0 ? kLargePotionCapacity : kPotionCapacity;
}

uint32 SaveData::CountSongScrollsCollected() const { return CountBits(uSongScrollsCollected, 0, kSongScrollCount - 1); }

uint32 SaveData::CountSongScrollsTurnedIn() const { return CountBits(uSongScrollsTurnedIn, 0, kSongScrollCount - 1); }

void SaveData::UpgradeRelic(int32 slot) {
    if (slot < 0 || slot >= int32(TB_ARRAY_SIZE(rSubWeaponUpgradeLevel))) return;
    if (rSubWeaponUpgradeLevel[slot] < 1) ++rSubWeaponUpgradeLevel[slot];
}

int32 SaveData::GetStageIndex(uint64 stageBit) {
    if (stageBit == 0) return -1;
    // The whole mask is bounded, not its lowest bit: a mask that reaches past the last stage of
    // the other campaigns names no stage there even when it also holds a lower bit.
    if (stageBit > kHighestStageMaskOutsideZova && !IsZovaCampaign()) return -1;
    return __builtin_ctzll(stageBit);
}

bool SaveData::HasCampaignFlags(uint64 mask) const { return (mask & ~uint64(uMapEncounterFlags)) == 0; }

bool SaveData::HasCollectedBit(uint32 stage, uint32 bit) const {
    if (stage >= uint32(kStageCount) || bit > 31) return false;
    return (rStageCollectables[stage] & (1u << bit)) != 0;
}

void SaveData::SetCardBattleWon(uint32 index) {
    TB_ASSERT(index < 64, "index < 64");
    if (index >= 64) return;
    rCardBattleWon |= (uint64(1) << index) | SaveManager::GetLinkedCardBattles(index);
}

void SaveData::SetCardCount(uint32 cardType, int32 count) {
    TB_ASSERT(cardType < kCardCollectedMax, "cardType < kCardCollectedMax");
    if (cardType >= kCardCollectedMax) return;
    int32& entry = rCardsCollected[cardType];
    if (entry == kCardUnlimited) return;
    entry = count < 0 ? 0 : (count > kCardCopyMax ? kCardCopyMax : count);
    for (uint32 card = 1; card <= kLastCollectedCard; ++card) {
        if (rCardsCollected[card] == 0) return;
    }
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kAllCardsAchievement, 0.0f, false);
}

uint32 SaveData::CountCollectedCards() const {
    uint32 count = 0;
    for (int32 entry : rCardsCollected) count += entry != 0 ? 1 : 0;
    return count;
}

bool g_cardNoticePending = false;

int32 SaveData::CountCardsToFind() const {
    static_assert(kLastCardId < kCardCount, "card ids index the collection arrays");
    int32 missing = 0;
    for (int32 id = 1; id <= kLastCardId; ++id) {
        if (rCardsCollected[id] != 0 || rCardsLost[id] > 0) continue;
        bool held = false;
        for (uint32 pair = 0; pair < kCardNPCOwnedMax && !held; ++pair) {
            const uint32 owned = rCardNPCOwns[pair * 2];
            if (owned == 0) break;
            held = owned == uint32(id);
        }
        if (!held) ++missing;
    }
    return missing;
}

void SaveData::AddNPCOwnedCard(uint32 rCardBattleIndex, uint32 cardType) {
    TB_ASSERT(rCardBattleIndex < kCardBattleMax, "rCardBattleIndex < kCardBattleMax");
    TB_ASSERT(cardType < kCardCollectedMax, "cardType < kCardCollectedMax");
    uint32 entry = 0;
    while (entry < kCardNPCOwnedMax && rCardNPCOwns[entry * 2] != 0) ++entry;
    if (entry == kCardNPCOwnedMax) {
        const uint32 oldest = rCardNPCOwns[0];
        TB_ASSERT(oldest < kCardCollectedMax, "cardType < kCardCollectedMax");
        if (oldest < kCardCollectedMax && rCardsLost[oldest] < kCardCopyMax) ++rCardsLost[oldest];
        std::memmove(&rCardNPCOwns[0], &rCardNPCOwns[2], sizeof(uint32) * 2 * (kCardNPCOwnedMax - 1));
        entry = kCardNPCOwnedMax - 1;
    }
    rCardNPCOwns[entry * 2] = cardType;
    rCardNPCOwns[entry * 2 + 1] = rCardBattleIndex;
}

void SaveData::RemoveNPCOwnedCard(uint32 index) {
    for (uint32 entry = index; entry + 1 < kCardNPCOwnedMax; ++entry) {
        rCardNPCOwns[entry * 2] = rCardNPCOwns[entry * 2 + 2];
        rCardNPCOwns[entry * 2 + 1] = rCardNPCOwns[entry * 2 + 3];
        if (rCardNPCOwns[entry * 2] == 0) break;
    }
    rCardNPCOwns[(kCardNPCOwnedMax - 1) * 2] = 0;
    rCardNPCOwns[(kCardNPCOwnedMax - 1) * 2 + 1] = 0;
}

void SaveData::SetCardStolen(uint32 rCardBattleIndex, uint32 deckIndex, bool stolen) {
    TB_ASSERT(rCardBattleIndex < kCardBattleMax, "rCardBattleIndex < kCardBattleMax");
    TB_ASSERT(deckIndex < kCardDeckSizeMax, "deckIndex < kCardDeckSizeMax");
    if (stolen) {
        rCardStolen[rCardBattleIndex] |= 1u << deckIndex;
    } else {
        rCardStolen[rCardBattleIndex] &= ~(1u << deckIndex);
    }
}

bool SaveData::IsCardStolen(uint32 rCardBattleIndex, uint32 deckIndex) const {
    TB_ASSERT(rCardBattleIndex < kCardBattleMax, "rCardBattleIndex < kCardBattleMax");
    TB_ASSERT(deckIndex < kCardDeckSizeMax, "deckIndex < kCardDeckSizeMax");
    return (rCardStolen[rCardBattleIndex] & (1u << deckIndex)) != 0;
}

void SaveData::AddCheatCard(int32 cheatCard) {
    for (int32& entry : rCardsCheat) {
        if (entry == 0) {
            entry = cheatCard;
            return;
        }
    }
}

namespace {

uint64* ChallengeWord(uint32 playerType, uint64 slot) {
    uint64* words[kPlayerTypeCount][2] = {
        {&g_saveRecord.uChallengeGKFlags, &g_saveRecord.uChallengeGKFlags2},
        {&g_saveRecord.uChallengeDVKFlags, &g_saveRecord.uChallengeDVKFlags2},
        {&g_saveRecord.uChallengeDDVKFlags, &g_saveRecord.uChallengeDDVKFlags2},
        {&g_saveRecord.uChallengeZVKFlags, &g_saveRecord.uChallengeZVKFlags2},
    };
    TB_ASSERT(playerType < kPlayerTypeCount, "playerType < kPlayerTypeCount");
    if (playerType >= kPlayerTypeCount) return nullptr;
    return words[playerType][slot >= 64 ? 1 : 0];
}

}  // namespace

void SaveData::SetChallengeFlag(bool set, uint32 playerType, uint64 slot) {
    TB_ASSERT(slot < kChallengeSlotMax, "slot < 128");
    if (slot >= kChallengeSlotMax) return;
    uint64* word = ChallengeWord(playerType, slot);
    if (!word) return;
    const uint64 bit = uint64(1) << (slot % 64);
    *word = set ? (*word | bit) : (*word & ~bit);
}

bool SaveData::HasChallengeFlag(uint32 playerType, uint64 slot) {
    TB_ASSERT(slot < kChallengeSlotMax, "slot < 128");
    if (slot >= kChallengeSlotMax) return false;
    const uint64* word = ChallengeWord(playerType, slot);
    return word && (*word & (uint64(1) << (slot % 64))) != 0;
}

bool SaveData::HasCard(uint32 card) const {
    if (card >= uint32(kCardCount)) return false;
    if (rCardsCollected[card] != 0 || rCardsLost[card] > 0) return true;
    for (uint32 pair = 0; pair < kNpcOwnedPairs; ++pair) {
        const uint32 owned = rCardNPCOwns[pair * 2];
        if (owned == 0) break;
        if (owned == card) return true;
    }
    return false;
}

bool SaveData::HasSeenAllCards() const {
    for (uint32 card = 1; card <= kLastCollectedCard; ++card) {
        if (!HasCard(card)) return false;
    }
    return true;
}

f32 SaveData::GetCardCompletion() const {
    constexpr uint32 kLastCard = 148;
    uint32 count = 0;
    for (uint32 card = 1; card <= kLastCard; ++card) {
        if (HasCard(card)) ++count;
    }
    return f32(count) / f32(kLastCard);
}

bool SaveData::IsZovaCampaign() { return SaveManager::GetSaveSlot().uPlayerType == kPlayerType_Zova; }

bool SaveData::UsesRelicInputForCampaign() {
    const uint32 type = SaveManager::GetSaveSlot().uPlayerType;
    return type < 32 && (g_saveRecord.uRelicInputType & (1u << type)) != 0;
}

uint32 SaveData::CountSubWeaponsLow() const { return CountBits(uSubWeaponCollected, 1, 12); }

uint32 SaveData::CountSubWeaponsHigh() const { return CountBits(uSubWeaponCollected, 13, 24); }

uint32 SaveData::CountHeirlooms() const { return CountBits(uSubWeaponCollected, 25, 34); }

uint32 SaveData::SumSubWeaponLevelsHigh() const {
    uint32 sum = 0;
    for (uint32 i = 13; i <= 24; ++i) {
        if (uSubWeaponCollected & (uint64(1) << i)) sum += rSubWeaponUpgradeLevel[i];
    }
    return sum;
}

f32 SaveData::GetCompletion() const {
    const uint32 armour = CountBits(uArmorCollected & 0xFFu, 0, uPlayerType == kPlayerType_Devedid ? 6 : 5);
    const uint32 scrolls = CountBits(uSongScrollsCollected, 0, kSongScrollCount - 1);
    uint32 points = 0;
    uint32 total = 0;
    switch (uPlayerType) {
        case kPlayerType_Devove: {
            const uint32 alchemy = uint32(DevoveItemTable::CountCollected(*this));
            points = armour + CountSubWeaponsLow() + alchemy + uPlayerMagicUpgrade + uPlayerHealthUpgrade +
                     Min(CountStageCollectables(), 420) + Min(scrolls, 41);
            total = 515;
            break;
        }
        case kPlayerType_Devedid: {
            const uint32 upgrades = uPlayerUpgrades & 1u;
            points = armour + upgrades + SumSubWeaponLevelsHigh() + CountSubWeaponsHigh() + uPlayerMagicUpgrade +
                     uPlayerHealthUpgrade + Min(CountStageCollectables(), 100);
            total = 140;
            break;
        }
        case kPlayerType_Zova: {
            const uint32 upgrades = CountBits(uPlayerUpgrades, 0, 9);
            const uint32 heirlooms = CountBits(uSubWeaponCollected, 25, 34);
            const uint32 coins = Min(CountStageCollectables(), 135);
            const uint32 healthTotal = HealthUpgradeTotal(kPlayerType_Zova);
            points = armour + upgrades + heirlooms + uPlayerMagicUpgrade + uPlayerHealthUpgrade + coins;
            total = 168 + healthTotal;
            tbLog("======================Zova Item Totals=====================================\n");
            tbLog("Coins: %i / %i\n", int32(coins), 135);
            tbLog("Heirlooms: %i / %i\n", int32(heirlooms), 10);
            tbLog("Health: %i / %i\n", int32(uPlayerHealthUpgrade), int32(healthTotal));
            tbLog("Magic: %i / %i\n", int32(uPlayerMagicUpgrade), 7);
            tbLog("Armor: %i / %i\n", int32(armour), 6);
            tbLog("Upgrades: %i / %i\n", int32(upgrades), 10);
            tbLog("Collection Points: %i / %i \n", int32(points), int32(total));
            tbLog("%f\n", f64(f32(points) / f32(total)) * 100.0);
            tbLog("===========================================================================\n");
            break;
        }
        default: {
            const uint32 upgrades = CountBits(uPlayerUpgrades & 0xFFu, 0, 2);
            const uint32 meals = CountBits(uMealTicketCollected, 0, 5);
            points =
                armour + upgrades + scrolls + CountSubWeaponsLow() + uPlayerMagicUpgrade + uPlayerHealthUpgrade + meals;
            // A fresh slot owns its starting armour and nothing else.
            if (points == 1) points = 0;
            total = 80 + HealthUpgradeTotal(kPlayerType_Gorvin);
            break;
        }
    }
    return f32(points) / f32(total);
}

bool SaveData::IsSubWeaponCollected(int32 index) const {
    return index >= 0 && index < kCollectableRelicCount && ((uSubWeaponCollected >> index) & 1u) != 0;
}

bool SaveData::IsSubWeaponTurnedIn(int32 index) const {
    return index >= 0 && index < kTurnInRelicCount && ((uSubWeaponTurnedIn >> index) & 1u) != 0;
}

int32 SaveData::CountEmptyChalices() const {
    return (rChaliceContents[0] == 0 ? 1 : 0) + (rChaliceContents[1] == 0 ? 1 : 0);
}

namespace {

bool IsRirozudoSlot(int32 group, int32 bit) {
    if (group < 0 || group >= SaveData::kRirozudoGroup_Count) {
        TB_ASSERT_TEXT("nGroup < kRirozudoGroup_Count", "treasure group %d", group);
        return false;
    }
    if (bit < 0 || bit >= SaveData::kRirozudoBitCount) {
        tbLog("SaveData: treasure bit %d of group %d is outside the record's 32 bits\n", bit, group);
        return false;
    }
    return true;
}

}  // namespace

void SaveData::SetRirozudoFlag(int32 group, int32 bit) {
    if (IsRirozudoSlot(group, bit)) rRirozudoFlags[group] |= 1u << bit;
}

bool SaveData::IsRirozudoFlagSet(int32 group, int32 bit) const {
    return IsRirozudoSlot(group, bit) && ((rRirozudoFlags[group] >> bit) & 1u) != 0;
}
