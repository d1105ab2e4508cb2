#include "towns/CardHouse.h"

#include "framework/GameStateTable.h"

namespace {
constexpr int32 kCardHouseLevels[] = {GAMESTATE_ZVK_WORLD1_CARD_1, GAMESTATE_ZVK_WORLD2_CARD_1,
                                      GAMESTATE_ZVK_WORLD3_CARD_1, GAMESTATE_ZVK_WORLD4_CARD_1};
}  // namespace

bool CardHouse::IsCardHouseLevel(int32 levelId) {
    for (int32 level : kCardHouseLevels) {
        if (level == levelId) return true;
    }
    return false;
}
