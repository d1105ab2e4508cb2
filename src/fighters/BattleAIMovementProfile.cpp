#include "fighters/BattleAIMovementProfile.h"

namespace {

/// One word of one fighter's profile.
struct BattleAIProfileWord {
    int32 characterIndex;
    int32 word;
    f32 value;
};

// Each fighter class's travel constants, by character index. A word listed with 0 is one the
// class sets to 0 on purpose.
constexpr BattleAIProfileWord kBattleAIProfileWords[] = {
    // The digging fighter: his step, and the charge slash's reach and flare time.
    {0, 4, BattleAIMovementProfile::kSharedStep},
    {0, 24, 20.0f},
    {0, 25, 0.0f},
    {0, 26, 1.1f},
    // The shield fighter: his bash's reach and the shield's throw.
    {4, 8, 0.29761907f},
    {4, 9, 0.0f},
    {4, 10, 0.7f},
    {4, 27, 10.416f},
    // The alchemist: his bomb's two throws, and his burst's reach.
    {1, 14, 4.5f},
    {1, 15, -10.0f},
    {1, 16, 5.0f},
    {1, 17, -10.0f},
    {1, 18, 0.96f},
    {1, 28, 6.5f},
    // The reaper.
    {2, 4, BattleAIMovementProfile::kSharedStep},
    // The claw fighter: its slide's reach and rise.
    {7, 0, 2.0f},
    {7, 1, 3.0f},
    {7, 2, 8.0f},
    {7, 3, -2.5f},
    {7, 4, 3.36f},
    // The rapier fighter: his lunge's reach, rise and charge, and his fan's reach.
    {6, 24, 4.3f},
    {6, 25, 10.4f},
    {6, 26, 0.25f},
    {6, 27, 17.6f},
};

}  // namespace

void BattleAIMovementProfile::Fill(int32 characterIndex) {
    for (f32& w : words) w = 0.0f;
    for (const BattleAIProfileWord& entry : kBattleAIProfileWords) {
        if (entry.characterIndex == characterIndex && entry.word >= 0 && entry.word < kWordCount)
            words[entry.word] = entry.value;
    }
}
