#include "versus/BattleRouletteRules.h"

const BattleRouletteRule g_battleRouletteRules[BattleRouletteRules::kRuleCount] = {
    {"", 0.0f, 0},
    {"battle_roulette_suddendeath", 1.0f, 4},
    {"battle_roulette_giant", 0.5f, 6},
    {"battle_roulette_speed", 0.5f, 4},
    {"battle_roulette_omega", 1.5f, 4},
    {"battle_roulette_onestock", 1.0f, 4},
    {"battle_roulette_bombsaway", 1.0f, 4},
    {"battle_roulette_rirozudo", 6.0f, 1},
    {"battle_roulette_clashmoor", 4.0f, 3},
    {"battle_roulette_unending_show", 1.0f, 4},
    {"battle_roulette_justgems", 1.5f, 3},
    {"battle_roulette_justbubbles", 1.0f, 4},
    {"battle_roulette_justfairy", 1.0f, 8},
    {"battle_roulette_justmagnet", 1.0f, 5},
    {"battle_roulette_knockout", 1.0f, 6},
    {"battle_roulette_hurricane", 1.0f, 6},
    {"battle_roulette_bumkel", 1.0f, 5},
    {"battle_roulette_winnertakes", 1.0f, 4},
    {"battle_roulette_onehit", 1.0f, 4},
    {"battle_roulette_laser", 1.0f, 6},
    {"battle_roulette_basket", 1.0f, 6},
    {"battle_roulette_hawfel", 1.0f, 4},
    {"battle_roulette_egg", 1.0f, 4},
    {"battle_roulette_mirror", 1.0f, 5},
    {"battle_roulette_hud", 1.0f, 5},
};

bool BattleRouletteRules::IsRule(int32 rule) { return rule > kNoRule && rule < kRuleCount; }

const BattleRouletteRule& BattleRouletteRules::Get(int32 rule) {
    return g_battleRouletteRules[(rule >= 0 && rule < kRuleCount) ? rule : kNoRule];
}
