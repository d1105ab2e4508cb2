#include "fighters/BattleAISkills.h"

#include <algorithm>

namespace {

/// The levels' skills, measured against each other in seeded matches: a brain that reacts
/// sooner wins far more than one that aims or parries better, and caution costs a brain more
/// than it saves, so the reaction and pace columns open the gaps between levels (level 1 slower
/// than a beginner's figures), the others follow, and only levels 8 and 9 are cautious at all.
/// Level 9 is fixed, so the odd levels below it are spaced for two levels up to beat two down
/// in three matches of four or more: level 1 thinks and swings seldom (a beginner), level 3
/// aims, parries and paces below a straight line, and level 7 reacts well below level 9 but
/// parries more than its other knobs would say and takes every opening (the stream reader made
/// level 5 strong enough to need that gap). From level 5 a brain guards the ledge, seeing
/// an opponent go off the arena as quickly as level 9 whatever its reaction. The even levels
/// lie halfway between their neighbours.
constexpr BattleAISkills kLevelSkills[9] = {
    // reaction, guard, aim, parry, choice, caution, stance, openings, pace, general, exchange, stream
    {-1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.2f, 0.0f, 0.0f, 0.0f},               // 1
    {-0.825f, 0.0f, 0.04f, 0.04f, 0.125f, 0.0f, 0.04f, 0.04f, -0.75f, 0.125f, 0.06f, 0.0f},   // 2
    {-0.15f, 0.0f, 0.08f, 0.08f, 0.25f, 0.0f, 0.08f, 0.08f, -0.3f, 0.25f, 0.12f, 0.0f},       // 3
    {0.015f, 0.0f, 0.14f, 0.14f, 0.375f, 0.0f, 0.14f, 0.14f, 0.05f, 0.375f, 0.16f, 0.5f},     // 4
    {0.18f, 1.0f, 0.2f, 0.2f, 0.5f, 0.0f, 0.2f, 0.2f, 0.4f, 0.5f, 0.2f, 1.0f},                // 5
    {0.315f, 1.0f, 0.375f, 0.45f, 0.625f, 0.0f, 0.375f, 0.6f, 0.575f, 0.625f, 0.375f, 1.0f},  // 6
    {0.5f, 1.0f, 0.55f, 0.7f, 0.75f, 0.0f, 0.55f, 1.0f, 0.75f, 0.75f, 0.55f, 1.0f},           // 7
    {0.725f, 1.0f, 0.775f, 0.85f, 0.875f, 0.5f, 0.775f, 1.0f, 0.875f, 0.875f, 0.775f, 1.0f},  // 8
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},                 // 9
};

}  // namespace

const BattleAISkills& BattleAISkills::ForLevel(int32 level) { return kLevelSkills[std::clamp(level, 1, 9) - 1]; }
