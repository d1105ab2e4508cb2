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
/// Record 0 is no rule.
constexpr int32 kNoRule = 0;
constexpr int32 kRule_Omega = 4;
constexpr int32 kRule_Hud = 24;
constexpr int32 kCandidateCount = 4;

/// Record 0 for an index outside the table.
const BattleRouletteRule& Get(int32 rule);
bool IsRule(int32 rule);
}  // namespace BattleRouletteRules

extern const BattleRouletteRule g_battleRouletteRules[BattleRouletteRules::kRuleCount];
