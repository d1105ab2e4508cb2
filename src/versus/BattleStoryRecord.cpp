#include "versus/BattleStoryRecord.h"

#include <algorithm>
#include <cstdio>

#include "framework/GameStateTable.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"

namespace {

constexpr int32 kStoryStartLives[BattleStoryRecord::kDifficultyCount] = {9, 5, 4};
// Where a stage's opponent comes from in the run's list of the other fighters (entry order from
// the player's fighter on, without it and its rival); -1 where the stage takes none from it.
constexpr int32 kStoryOpponentPick[BattleStoryRecord::kStageCount] = {0, 1, -1, 2, 3, 4, 7, 8, -1};
constexpr int32 kStoryAllyPick = 5;
constexpr int32 kStoryFoePick = 6;

bool StoryRecordFighter(int32 character) { return character >= 0 && character < BattleStoryRecord::kFighterCount; }

/// The other fighters of a run in entry order from `character` on.
int32 StoryRecordOther(int32 character, int32 pick) {
    const int32 rival = BattleStoryRecord::GetRival(character);
    int32 seen = 0;
    for (int32 step = 1; step < BattleStoryRecord::kFighterCount; ++step) {
        const int32 other = (character + step) % BattleStoryRecord::kFighterCount;
        if (other == rival) continue;
        if (seen++ == pick) return other;
    }
    return -1;
}

/// Arena of stage `stage` for the fighter: the final fight is in the giant mirror, the others
/// walk the stages the story may play, from a place of the fighter's own.
int32 StoryRecordArena(int32 character, int32 stage) {
    if (stage == BattleStoryRecord::kBossStage) {
        for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
            if (BattleStageTable::GetStage(i).state == GAMESTATE_BATTLE_GIGA_MIRROR) return i;
        }
    }
    int32 usable[BattleStageTable::kStageCount];
    int32 n = 0;
    for (int32 i = 1; i < BattleStageTable::kStageCount; ++i) {
        const BattleStage& s = BattleStageTable::GetStage(i);
        if (s.filterB && s.battleData) usable[n++] = i;
    }
    if (n == 0) return 0;
    return usable[(std::max(character, 0) * 3 + stage) % n];
}

}  // namespace

BattleStoryRecord::Stage BattleStoryRecord::s_stages[BattleStoryRecord::kStageCount];
BattleStoryRecord::Human BattleStoryRecord::s_humans[BattleStoryRecord::kHumanMax];
char BattleStoryRecord::s_dialogueKey[40] = "";
int32 BattleStoryRecord::s_stageIndex = 0;
int32 BattleStoryRecord::s_lives = 0;
int32 BattleStoryRecord::s_character = 0;
int32 BattleStoryRecord::s_idleVariant = 0;
int32 BattleStoryRecord::s_rival = -1;
int32 BattleStoryRecord::s_boss = -1;
int32 BattleStoryRecord::s_mapVariant = 0;
int32 BattleStoryRecord::s_difficulty = 0;
bool BattleStoryRecord::s_attemptLost = false;
bool BattleStoryRecord::s_running = false;

BattleStoryRecord::Stage* BattleStoryRecord::GetStage(int32 index) {
    return index >= 0 && index < kStageCount ? &s_stages[index] : nullptr;
}

f32 BattleStoryRecord::GetTotalSeconds() {
    f32 total = 0.0f;
    for (const Stage& stage : s_stages) total += stage.seconds;
    return total;
}

int32 BattleStoryRecord::GetRival(int32 character) { return StoryRecordFighter(character) ? (character ^ 1) : -1; }

int32 BattleStoryRecord::GetStartLives(int32 difficulty) {
    return kStoryStartLives[difficulty >= 0 && difficulty < kDifficultyCount ? difficulty : 1];
}

int32 BattleStoryRecord::GetTableOpponent(int32 character, int32 stage) {
    if (!StoryRecordFighter(character) || stage < 0 || stage >= kStageCount) return -1;
    if (stage == kRivalStage) return GetRival(character);
    const int32 pick = kStoryOpponentPick[stage];
    return pick < 0 ? -1 : StoryRecordOther(character, pick);
}

int32 BattleStoryRecord::GetStoryScene() { return s_running ? s_character : -1; }

int32 BattleStoryRecord::GetAdventureStep() { return s_running ? s_character : 0; }

const char* BattleStoryRecord::GetAdventureName() {
    const char* name = s_running ? BattleSettings::GetCharacterSpeaker(s_character) : nullptr;
    return name ? name : "";
}

int32 BattleStoryRecord::GetCurrentStageClamped() { return std::clamp(s_stageIndex, 0, kStageCount - 1); }

void BattleStoryRecord::StartRun(int32 character, int32 difficulty) {
    const Human humans[kHumanMax] = {s_humans[0], s_humans[1]};
    Reset();
    for (int32 i = 0; i < kHumanMax; ++i) {
        s_humans[i] = humans[i];
        s_humans[i].wonLast = false;
        s_humans[i].lastDamageKind = -1;
    }
    s_character = StoryRecordFighter(character) ? character : 0;
    s_difficulty = std::clamp(difficulty, 0, kDifficultyCount - 1);
    s_lives = GetStartLives(difficulty);
    s_rival = GetRival(s_character);
    s_boss = s_character;
    s_mapVariant = s_character % 3;
    s_idleVariant = s_character % 3;
    s_running = true;
    std::snprintf(s_dialogueKey, sizeof(s_dialogueKey), "battle_story_rival_%02i", int(s_character));
    for (int32 i = 0; i < kStageCount; ++i) PrepareStage(i);
    // Laid out, but each is prepared again as it comes.
    for (Stage& stage : s_stages) stage.prepared = false;
    PrepareStage(0);
}

void BattleStoryRecord::PrepareStage(int32 index) {
    Stage& stage = s_stages[std::clamp(index, 0, kStageCount - 1)];
    const int32 i = int32(&stage - s_stages);
    const Stage kept = stage;
    stage = Stage();
    stage.deaths = kept.deaths;
    stage.kos = kept.kos;
    stage.seconds = kept.seconds;
    stage.dialogueShown = kept.dialogueShown;
    stage.opponent = GetTableOpponent(s_character, i);
    if (i == kAllyStage) {
        stage.extras[0] = {StoryRecordOther(s_character, kStoryAllyPick), true};
        stage.extras[1] = {StoryRecordOther(s_character, kStoryFoePick), false};
        stage.extraCount = 2;
    }
    stage.arena = StoryRecordArena(s_character, i);
    stage.nameKey = BattleStageTable::GetStage(stage.arena).nameKey;
    stage.prepared = true;
}

void BattleStoryRecord::RecordResult(const bool won[kHumanMax], uint32 deaths, uint32 kos, f32 seconds) {
    for (int32 i = 0; i < kHumanMax; ++i) {
        s_humans[i].wonLast = won && won[i];
        // The fight is over; the next one starts unhurt.
        s_humans[i].lastDamageKind = -1;
    }
    Stage& stage = s_stages[GetCurrentStageClamped()];
    stage.deaths += deaths;
    stage.kos += kos;
    if (seconds > 0.0f) stage.seconds += seconds;
}

void BattleStoryRecord::AdvanceStage() { s_stageIndex = std::min(s_stageIndex + 1, kPastLastStage); }

void BattleStoryRecord::LoseLife() {
    s_lives = std::max(s_lives - 1, 0);
    s_attemptLost = true;
}

int32 BattleStoryRecord::GetStateAfterFight(bool won) {
    if (won) return s_stageIndex >= kBossStage ? GAMESTATE_BATTLE_STORY_OUTRO : GAMESTATE_BATTLE_ADVENTURE;
    return s_lives <= 0 ? GAMESTATE_BATTLE_GAMEOVER : GAMESTATE_BATTLE_ADVENTURE;
}

bool BattleStoryRecord::WonLast() {
    for (const Human& human : s_humans) {
        if (human.character >= 0 && !human.computer && human.wonLast) return true;
    }
    return false;
}

void BattleStoryRecord::Reset() {
    for (Stage& stage : s_stages) stage = Stage();
    for (Human& human : s_humans) human = Human();
    s_dialogueKey[0] = '\0';
    s_stageIndex = 0;
    s_lives = 0;
    s_character = 0;
    s_idleVariant = 0;
    s_rival = -1;
    s_boss = -1;
    s_mapVariant = 0;
    s_difficulty = 0;
    s_attemptLost = false;
    s_running = false;
}
