#include "fighters/BattleAIMovementProfile.h"

#include "enemies/DirtProjectile.h"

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
    // The dark digger: his step and his dig's reach; his clod's two throws come from the clod.
    {5, 2, 5.0f},
    {5, 0, 2.5f},
    {5, 1, 2.0f},
    {5, 4, BattleAIMovementProfile::kSharedStep},
    // The diver: his anchor pull's speed and wait, and his slam's reach.
    {8, 24, 38.57143f},
    {8, 25, 0.0f},
    {8, 26, 0.2333333f},
    {8, 22, 27.2f},
    {8, 23, 1.0f},
    // The whip fighter's step.
    {12, 4, 7.2f},
    {12, 5, 2.0f},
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
    // The boomerang fighter: the shared step and his own travel constants.
    {13, 4, BattleAIMovementProfile::kSharedStep},
    {13, 24, 15.0f},
    {13, 25, 0.0f},
    {13, 26, 1.0f},
    {13, 2, 13.0f},
    {13, 0, 1.0f},
    {13, 1, 4.0f},
    // The floating sorceress: her two travel vectors.
    {11, 8, 40.0f},
    {11, 9, 0.0f},
    {11, 10, 1.5f},
    {11, 11, 40.0f},
    {11, 12, 40.0f},
    {11, 13, 1.5f},
    // The spade knight: his step and reach, and his dash's.
    {9, 0, 5.0f},
    {9, 1, 3.0f},
    {9, 2, 10.0f},
    {9, 4, 4.8f},
    {9, 5, 2.4f},
    {9, 6, -0.5f},
    // The alchemist girl: the shared step and the pair of throw vectors.
    {16, 4, BattleAIMovementProfile::kSharedStep},
    {16, 29, 3.0f},
    {16, 30, 9.0f},
    {16, 31, 3.0f},
    {16, 32, -9.0f},
};

constexpr int32 kBattleAIProfileDarkDigger = 5;
constexpr int32 kBattleAIProfileClodWord = 29;

}  // namespace

void BattleAIMovementProfile::Fill(int32 characterIndex) {
    for (f32& w : words) w = 0.0f;
    for (const BattleAIProfileWord& entry : kBattleAIProfileWords) {
        if (entry.characterIndex == characterIndex && entry.word >= 0 && entry.word < kWordCount)
            words[entry.word] = entry.value;
    }
    if (characterIndex == kBattleAIProfileDarkDigger) {
        f32 first[2] = {}, second[2] = {};
        DirtProjectile::GetBattleAIThrowParams(DirtProjectile::kKind_BattleDirt, first, second);
        const f32 clod[4] = {first[0], first[1], second[0], second[1]};
        for (int32 i = 0; i < 4; ++i) words[kBattleAIProfileClodWord + i] = clod[i];
    }
}
