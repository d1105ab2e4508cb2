#include "framework/StageItemTotals.h"

#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"

namespace {

constexpr int32 kNoStage = -1;

/// The stage of each song scroll bit, first campaign and reaper; the alchemist differs in
/// bit 12 only (the hall of laurels' third scroll instead of the village's fourth).
constexpr int32 kScrollStages[StageItemTotals::kSongScrollBitCount] = {
    kNoStage,
    kNoStage,
    kNoStage,
    kNoStage,
    kNoStage,
    kNoStage,
    GAMESTATE_VILLAGE,
    GAMESTATE_VILLAGE,  // 6, 7
    GAMESTATE_ARMORER,
    GAMESTATE_ARMORER,        // 8, 9
    GAMESTATE_VEVAVUZU_ZOVA,  // 10
    GAMESTATE_VILLAGE,
    GAMESTATE_VILLAGE,  // 11, 12
    kNoStage,           // 13
    GAMESTATE_HALL_OF_LAURELS,
    GAMESTATE_HALL_OF_LAURELS,  // 14, 15
    GAMESTATE_RELIC_2,
    GAMESTATE_RELIC_3,
    GAMESTATE_RELIC_1,         // 16, 17, 18
    GAMESTATE_TOWER_OF_END_1,  // 19
    GAMESTATE_PLAINS,
    GAMESTATE_PLAINS,          // 20, 21
    GAMESTATE_TOWER_OF_END_3,  // 22
    GAMESTATE_VUVAVARUV,
    GAMESTATE_VUVAVARUV,  // 23, 24
    GAMESTATE_DEATH_VILLAGE,
    GAMESTATE_DEATH_VILLAGE,  // 25, 26
    GAMESTATE_BRASS_NARWHAL,
    GAMESTATE_BRASS_NARWHAL,  // 27, 28
    GAMESTATE_ALCHEMY_LAB,
    GAMESTATE_ALCHEMY_LAB,  // 29, 30
    GAMESTATE_CINDER_CITADEL,
    GAMESTATE_CINDER_CITADEL,  // 31, 32
    GAMESTATE_GEARWORK_SPIRE,
    GAMESTATE_GEARWORK_SPIRE,
    GAMESTATE_GEARWORK_SPIRE,  // 33 to 35
    GAMESTATE_DERELICT_FRIGATE,
    GAMESTATE_DERELICT_FRIGATE,  // 36, 37
    GAMESTATE_SKY_GALLEON,
    GAMESTATE_SKY_GALLEON,     // 38, 39
    GAMESTATE_TOWER_OF_END_1,  // 40
    GAMESTATE_TOWER_OF_END_3,  // 41
    GAMESTATE_TOWER_OF_END_4,
    GAMESTATE_TOWER_OF_END_4,
    GAMESTATE_TOWER_OF_END_4,
    GAMESTATE_TOWER_OF_END_4,
    GAMESTATE_TOWER_OF_END_4,  // 42 to 46
};
constexpr int32 kDevoveMovedBit = 12;

bool Within(int32 v, int32 lo, int32 hi) { return v >= lo && v <= hi; }

}  // namespace

namespace StageItemTotals {

int32 GetSongScrollStage(int32 bit, uint32 heroType) {
    if (bit < 0 || bit >= kSongScrollBitCount) return kNoStage;
    if (bit == kDevoveMovedBit && heroType == kPlayerType_Devove) return GAMESTATE_HALL_OF_LAURELS;
    return kScrollStages[bit];
}

}  // namespace StageItemTotals

int32 GetStageDevoveCoinTotal(int32 gameState) {
    if (Within(gameState, GAMESTATE_PLAINS, GAMESTATE_TOWER_OF_END_3)) return 30;
    if (gameState == GAMESTATE_VILLAGE) return 4;
    if (gameState == GAMESTATE_ARMORER) return 6;
    if (gameState == GAMESTATE_HALL_OF_LAURELS || Within(gameState, GAMESTATE_RELIC_1, GAMESTATE_RELIC_3)) return 20;
    return 0;
}

int32 GetStageSkullTotal(int32 gameState) {
    if (Within(gameState, GAMESTATE_PLAINS, GAMESTATE_SKY_GALLEON)) return 10;
    if (gameState == GAMESTATE_TOWER_OF_END_1) return 5;
    if (gameState == GAMESTATE_TOWER_OF_END_4) return 2;
    if (gameState == GAMESTATE_TOWER_HUB) return 3;
    return 0;
}

int32 GetStageZovaCoinTotal(int32 gameState) {
    switch (gameState) {
        case 36:
        case 55:
        case 68:
        case 78:  // the card houses
            return 5;
        case GAMESTATE_ZVK_AIRSHIP:
        case 114: return 18;
        case GAMESTATE_ZVK_HOUSE: return 1;
        case 33:
        case 34:
        case 35:
        case 52:
        case 53:
        case 54:
        case 67:
        case 105:
        case 113: return 0;
        default: return gkEnv::GetLevelProgressMask(gameState) != 0 ? 3 : 0;
    }
}

int32 LowestSetBitIndex(uint64 mask) { return mask == 0 ? 64 : __builtin_ctzll(mask); }
