#pragma once

#include "core/tbTypes.h"

/// One rule of the versus roulette: its text key (its description is "<key>_desc"), how often
/// the roulette draws it, and the count word the battle reads.
struct BattleRouletteRule {
    const char* key;
    f32 weight;
    int32 count;
};

namespace BattleRouletteRules {
constexpr int32 kRuleCount = 25;
/// Record 0 is no rule; the others by the table's order.
constexpr int32 kNoRule = 0;
enum Rule : int32 {
    kRule_SuddenDeath = 1,
    kRule_Giant,
    kRule_Speed,
    kRule_Omega,
    kRule_OneStock,
    kRule_BombsAway,
    kRule_Rirozudo,
    kRule_Clashmoor,
    kRule_UnendingShow,
    kRule_JustGems,
    kRule_JustBubbles,
    kRule_JustFairy,
    kRule_JustMagnet,
    kRule_Knockout,
    kRule_Hurricane,
    kRule_Bumkel,
    kRule_WinnerTakes,
    kRule_OneHit,
    kRule_Laser,
    kRule_Basket,
    kRule_Hawfel,
    kRule_Egg,
    kRule_Mirror,
    kRule_Hud,
    kRuleEnd
};
static_assert(kRuleEnd == kRuleCount, "a name for every rule");
constexpr int32 kCandidateCount = 4;

/// Record 0 for an index outside the table.
const BattleRouletteRule& Get(int32 rule);
bool IsRule(int32 rule);
}  // namespace BattleRouletteRules

extern const BattleRouletteRule g_battleRouletteRules[BattleRouletteRules::kRuleCount];
