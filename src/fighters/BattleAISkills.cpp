#include "fighters/BattleAISkills.h"

#include <algorithm>

namespace {

/// The levels' skills, measured against each other in seeded matches: a brain that reacts
/// sooner wins far more than one that aims or parries better, and caution costs a brain more
/// than it saves, so the reaction and pace columns open the gaps between levels (level 1 slower
/// than a beginner's figures), the others follow, and only levels 8 and 9 are cautious at all.
/// The even levels lie halfway between their neighbours.
constexpr BattleAISkills kLevelSkills[9] = {
    // reaction, aim, parry, choice, caution, stance, openings, pace, general, exchange
    {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.8f, 0.0f, 0.0f},                 // 1
    {-0.475f, 0.06f, 0.06f, 0.125f, 0.0f, 0.06f, 0.06f, -0.325f, 0.125f, 0.06f},    // 2
    {0.05f, 0.12f, 0.12f, 0.25f, 0.0f, 0.12f, 0.12f, 0.15f, 0.25f, 0.12f},          // 3
    {0.275f, 0.16f, 0.16f, 0.375f, 0.0f, 0.16f, 0.16f, 0.275f, 0.375f, 0.16f},      // 4
    {0.5f, 0.2f, 0.2f, 0.5f, 0.0f, 0.2f, 0.2f, 0.4f, 0.5f, 0.2f},                   // 5
    {0.59f, 0.375f, 0.375f, 0.625f, 0.0f, 0.375f, 0.375f, 0.575f, 0.625f, 0.375f},  // 6
    {0.68f, 0.55f, 0.55f, 0.75f, 0.0f, 0.55f, 0.55f, 0.75f, 0.75f, 0.55f},          // 7
    {0.84f, 0.775f, 0.775f, 0.875f, 0.5f, 0.775f, 0.775f, 0.875f, 0.875f, 0.775f},  // 8
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},                   // 9
};

}  // namespace

const BattleAISkills& BattleAISkills::ForLevel(int32 level) { return kLevelSkills[std::clamp(level, 1, 9) - 1]; }
