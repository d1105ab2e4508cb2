#include "towns/CardHouse.h"

#include "core/tbLogOnce.h"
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

const char* CardHouse::GetChampionBattleName(int32 house) {
    static bool s_told = false;
    tbLogOnce(s_told, "CardHouse: the card houses' requirement tables are not built; house %d has no champion battle\n",
              house);
    return nullptr;
}
