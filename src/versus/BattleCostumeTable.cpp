#include "versus/BattleCostumeTable.h"

namespace {

constexpr int32 kBattleCostumeReaper = 2, kBattleCostumeKing = 3, kBattleCostumeAnchorKnight = 18;

// Rows 1 to 3, 5 and 6 are kept free so that the named rows keep the numbers the fighters and
// the result screens look them up by; no fighter wears them.
const BattleCostume kBattleCostumes[BattleCostumeTable::kCostumeCount] = {
    {"None", -1, 0, ""},
    {"", -1, 0, ""},
    {"", -1, 0, ""},
    {"", -1, 0, ""},
    {"DevedidJ", kBattleCostumeReaper, 4, "battle_costume_ddvk_js"},
    {"", -1, 0, ""},
    {"", -1, 0, ""},
    {"ZovaCrown", kBattleCostumeKing, 7, "battle_costume_zvk_crown"},
    {"Dragon", kBattleCostumeAnchorKnight, 8, "battle_costume_ga_dragon"},
};

}  // namespace

const BattleCostume& BattleCostumeTable::Get(int32 costume) {
    return kBattleCostumes[(costume >= 0 && costume < kCostumeCount) ? costume : kNoCostume];
}

bool BattleCostumeTable::IsWearable(int32 costume) {
    return costume > kNoCostume && costume < kCostumeCount && kBattleCostumes[costume].character >= 0 &&
           kBattleCostumes[costume].altPalette != 0;
}

bool BattleCostumeTable::Fits(int32 costume, int32 character) {
    return IsWearable(costume) && kBattleCostumes[costume].character == character;
}
