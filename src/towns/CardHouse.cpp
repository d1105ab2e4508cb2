#include "towns/CardHouse.h"

#include "core/tbLogOnce.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/DialogueTriggers.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"

namespace {

constexpr uint64 kCardHouseByName = CardRequirement::kByName;
/// The champion opens once the three regulars are beaten.
constexpr uint64 kChampionPrerequisites = 0x7;

struct CardHouseRow {
    int32 gameState;
    const char* defeatedKey;
    /// The house's last card puzzle; null where the house has none.
    const char* finalPuzzle;
    CardRequirement list[CardHouse::kRequirementCount];
};

const CardHouseRow kCardHouses[CardHouse::kHouseCount] = {
    {GAMESTATE_ZVK_WORLD1_CARD_1,
     "NPC_w1_defeated_01",
     "hontatPuzzle3",
     {{0, "boy", kCardHouseByName, 0, 0},
      {0, "fiposk", kCardHouseByName, 0, 0},
      {0, "horseAdventurer", kCardHouseByName, 0, 0},
      {0, "fenmok", kCardHouseByName, kChampionPrerequisites, 0}}},
    {GAMESTATE_ZVK_WORLD2_CARD_1,
     "NPC_w2_defeated_01",
     "lumbenPuzzle3",
     {{0, "smiths", kCardHouseByName, 0, 0},
      {0, "mospom", kCardHouseByName, 0, 0},
      {0, "moleMinion", kCardHouseByName, 0, 0},
      {0, "vudi", kCardHouseByName, kChampionPrerequisites, 0}}},
    {GAMESTATE_ZVK_WORLD3_CARD_1,
     "NPC_w3_defeated_01",
     "togetherPuzzle3",
     {{0, "lashet", kCardHouseByName, 0, 0},
      {0, "nusink", kCardHouseByName, 0, 0},
      {0, "hampuf", kCardHouseByName, 0, 0},
      {0, "dogs", kCardHouseByName, kChampionPrerequisites, 0}}},
    {GAMESTATE_ZVK_WORLD4_CARD_1,
     "NPC_w4_defeated_01",
     nullptr,
     {{0, "tilmal", kCardHouseByName, 0, 0},
      {0, "red", kCardHouseByName, 0, 0},
      {0, "tospel", kCardHouseByName, 0, 0},
      {0, "zavodo", kCardHouseByName, kChampionPrerequisites, 0}}},
};

/// The fly-by of the ending that shows a card house reads the second house's list.
constexpr int32 kCardHouseFlybyState = GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE;

const CardHouseRow* CardHouseFind(int32 gameState) {
    if (gameState == kCardHouseFlybyState) return &kCardHouses[1];
    for (const CardHouseRow& row : kCardHouses) {
        if (row.gameState == gameState) return &row;
    }
    return nullptr;
}

}  // namespace

const CardRequirement* CardHouse::GetRequirementList(int32 gameState, int32* outCount) {
    const CardHouseRow* row = CardHouseFind(gameState);
    if (outCount) *outCount = row ? kRequirementCount : 0;
    return row ? row->list : kCardHouses[0].list;
}

const CardRequirement* CardHouse::GetRequirementsForLevel(int32* outCount) {
    return GetRequirementList(tbGameFlow::GetState(), outCount);
}

bool CardHouse::IsCardHouseLevel() { return IsCardHouseLevel(tbGameFlow::GetState()); }

bool CardHouse::IsCardHouseLevel(int32 gameState) {
    return gameState != kCardHouseFlybyState && CardHouseFind(gameState);
}

int32 CardHouse::GetHouseState(int32 houseIndex) {
    return houseIndex >= 0 && houseIndex < kHouseCount ? kCardHouses[houseIndex].gameState : -1;
}

const char* CardHouse::GetDefeatedDialogueKey() {
    const int32 state = tbGameFlow::GetState();
    const CardHouseRow* row = state == kCardHouseFlybyState ? nullptr : CardHouseFind(state);
    return row ? row->defeatedKey : kCardHouses[0].defeatedKey;
}

const char* CardHouse::GetChampionName(int32 houseIndex) {
    if (houseIndex < 0 || houseIndex >= kHouseCount) {
        tbLog("CardHouse: there is no card house %d; it has no champion\n", houseIndex);
        return nullptr;
    }
    return kCardHouses[houseIndex].list[kChampionIndex].name;
}

bool CardHouse::IsFinalPuzzleSolved() {
    const int32 state = tbGameFlow::GetState();
    const CardHouseRow* row = state == kCardHouseFlybyState ? nullptr : CardHouseFind(state);
    if (!row || !row->finalPuzzle) return false;
    return SaveManager::GetSaveSlot().HasCardBattleWon(DialogueTriggers::FindCardBattle(row->finalPuzzle));
}

int32 CardHouse::CountChampionsDefeated() {
    int32 count = 0;
    for (const CardHouseRow& row : kCardHouses)
        count += CardProgress::IsRequirementMet(row.list[kChampionIndex]) ? 1 : 0;
    return count;
}

bool CardHouse::AreAllChampionsDefeated() { return CountChampionsDefeated() == kHouseCount; }

bool CardHouse::IsAnyRequirementMet(int32 gameState) {
    int32 count = 0;
    const CardRequirement* list = GetRequirementList(gameState, &count);
    for (int32 i = 0; i < count; ++i) {
        if (CardProgress::IsRequirementMet(list[i])) return true;
    }
    return false;
}

bool CardHouse::IsChampionDefeated(int32 gameState) {
    int32 count = 0;
    const CardRequirement* list = GetRequirementList(gameState, &count);
    return count > 0 && CardProgress::IsRequirementMet(list[count - 1]);
}
