#include "towns/CardHouse.h"

#include "app/tbGameFlow.h"
#include "framework/CardDataHooks.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"

namespace {

constexpr int32 kCardHouseLevels[] = {GAMESTATE_ZVK_WORLD1_CARD_1, GAMESTATE_ZVK_WORLD2_CARD_1,
                                      GAMESTATE_ZVK_WORLD3_CARD_1, GAMESTATE_ZVK_WORLD4_CARD_1};
/// The ending fly-by over the second house answers with that house's list.
constexpr int32 kCardHouseFlyBy = 327;
constexpr uint64 kCardHouseByName = CardRequirement::kLookUpByName;
constexpr uint64 kCardHouseRegulars = 0x7;

constexpr CardRequirement Regular(const char* name) { return {0, name, kCardHouseByName, 0, 0}; }
constexpr CardRequirement Champion(const char* name, uint64 prerequisites) {
    return {0, name, kCardHouseByName, prerequisites, 0};
}

// Three regulars, then the champion. The first house's champion takes on the king at once, so a
// new player meets the card game there; in the later houses the three regulars open the champion.
constexpr CardRequirement kCardHouseLists[CardHouse::kHouseCount][CardHouse::kRequirementsPerHouse] = {
    {Regular("boy"), Regular("fiposk"), Regular("horseAdventurer"), Champion("fenmok", 0)},
    {Regular("smiths"), Regular("mospom"), Regular("moleMinion"), Champion("vudi", kCardHouseRegulars)},
    {Regular("lashet"), Regular("nusink"), Regular("hampuf"), Champion("dogs", kCardHouseRegulars)},
    {Regular("tilmal"), Regular("red"), Regular("tospel"), Champion("zavodo", kCardHouseRegulars)},
};

int32 CardHouseIndex(int32 gameState) {
    if (gameState == kCardHouseFlyBy) return 1;
    for (int32 i = 0; i < CardHouse::kHouseCount; ++i) {
        if (kCardHouseLevels[i] == gameState) return i;
    }
    return -1;
}

int64 CardHouseFindBattle(const char* name) {
    const CardDataHooks& cards = CardDataHooks::Get();
    return (cards.findBattle && name) ? int64(cards.findBattle(name)) : -1;
}

}  // namespace

bool CardHouse::IsCardHouseLevel(int32 levelId) {
    for (int32 level : kCardHouseLevels) {
        if (level == levelId) return true;
    }
    return false;
}

const char* CardHouse::GetChampionBattleName(int32 house) {
    if (house < 0 || house >= kHouseCount) return nullptr;
    return kCardHouseLists[house][kRequirementsPerHouse - 1].name;
}

const CardRequirement* CardHouse::GetRequirementList(int32 gameState, int32* outCount) {
    const int32 house = CardHouseIndex(gameState);
    if (outCount) *outCount = house < 0 ? 0 : kRequirementsPerHouse;
    return kCardHouseLists[house < 0 ? 0 : house];
}

const CardRequirement* CardHouse::GetRequirementsForLevel(int32* outCount) {
    return GetRequirementList(tbGameFlow::GetState(), outCount);
}

int32 CardHouse::CountChampionsDefeated() {
    int32 count = 0;
    for (const auto& list : kCardHouseLists) {
        if (CardProgress::IsRequirementMet(list[kRequirementsPerHouse - 1])) ++count;
    }
    return count;
}

bool CardProgress::IsRequirementMet(const CardRequirement& record) {
    if (record.battle == 0) return false;
    const bool byName = record.battle == kCardHouseByName;
    if (record.kind != 0) {
        const uint64 mask = byName ? uint64(CardHouseFindBattle(record.name)) : record.battle;
        return (g_saveSlot.uProgressFlags & mask) == mask;
    }
    const int64 index = byName ? CardHouseFindBattle(record.name) : int64(uint32(record.battle));
    // An unknown battle (-1) or one past the slot's 64 win bits is not won.
    if (index < 0 || index > 63) return false;
    return (g_saveSlot.rCardBattleWon & (uint64(1) << index)) != 0;
}

bool CardProgress::AreAllRequirementsMet(const CardRequirement* list, int32 count, int32 index) {
    if (!list || index < 0 || index >= count) return false;
    const CardRequirement& record = list[index];
    for (int32 i = 0; i < count && i < 64; ++i) {
        if ((record.prerequisites & (uint64(1) << i)) && !IsRequirementMet(list[i])) return false;
    }
    return (g_saveSlot.uProgressFlags & record.progressMask) == record.progressMask;
}
