#include "versus/BattleArcadeRecord.h"

BattleArcadeRecord::Stage BattleArcadeRecord::s_stages[BattleArcadeRecord::kStageCount];
int32 BattleArcadeRecord::s_character = 0;
int32 BattleArcadeRecord::s_difficulty = 0;
bool BattleArcadeRecord::s_attemptLost = false;

BattleArcadeRecord::Stage* BattleArcadeRecord::GetStage(int32 index) {
    return index >= 0 && index < kStageCount ? &s_stages[index] : nullptr;
}

f32 BattleArcadeRecord::GetTotalSeconds() {
    f32 total = 0.0f;
    for (const Stage& stage : s_stages) total += stage.seconds;
    return total;
}

const char* BattleArcadeRecord::GetSpeakerKey(int32 fighter) {
    (void)fighter;
    return nullptr;
}

void BattleArcadeRecord::Reset() {
    for (Stage& stage : s_stages) stage = Stage();
    s_character = 0;
    s_difficulty = 0;
    s_attemptLost = false;
}
