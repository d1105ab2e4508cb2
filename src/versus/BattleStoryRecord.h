#pragma once

#include "core/tbTypes.h"

/// The versus story run in progress: which fighter plays it and how hard, the nine stages of its
/// map (each with its main opponent, extra fighters, arena and what was already shown), the lives
/// left, the two human slots and, per stage, what the fights cost (deaths, KOs, seconds) for the
/// credits' statistics.
///
/// Which opponents a run meets is our own run table: for the player's fighter c the stages take
/// the other fighters in entry order from c on, skipping c and its rival; stage 2 is the rival
/// (and the rival scene), stage 5 brings an ally and a second foe, and stage 8 has no main
/// opponent: the boss (the player's own fighter in the giant mirror) is fought there.
class BattleStoryRecord {
public:
    static constexpr int32 kStageCount = 9;
    static constexpr int32 kPastLastStage = 9;
    static constexpr int32 kDifficultyCount = 3;
    static constexpr int32 kExtraMax = 4;
    static constexpr int32 kHumanMax = 2;
    static constexpr int32 kRivalStage = 2;
    static constexpr int32 kAllyStage = 5;
    static constexpr int32 kBossStage = 8;
    static constexpr int32 kFighterCount = 20;

    struct Extra {
        int32 character = -1;
        /// An ally joins the players' side.
        bool ally = false;
    };
    struct Stage {
        /// Negative: the stage has no main opponent (the boss is fought there).
        int32 opponent = -1;
        Extra extras[kExtraMax];
        int32 extraCount = 0;
        /// The arena's index in the battle stage table.
        int32 arena = 0;
        /// The arena's map name key; its description key adds "_desc".
        const char* nameKey = nullptr;
        bool prepared = false;
        bool dialogueShown = false;
        /// The stage plays the rival scene whoever its opponent is.
        bool sceneFlag = false;
        uint32 deaths = 0;
        uint32 kos = 0;
        f32 seconds = 0.0f;
    };
    struct Human {
        int32 character = -1;
        bool computer = false;
        bool wonLast = false;
        /// The kind of the last hit that hurt this human's fighter in the fight being played
        /// (-1 none); the game over lays the fighter down by it.
        int32 lastDamageKind = -1;
    };

    /// Null for a stage outside 0 to 8.
    static Stage* GetStage(int32 index);
    static f32 GetTotalSeconds();

    /// A new run for fighter `character` (0 to 19) at `difficulty` (0 easy, 1 medium, 2 hard:
    /// 9, 5 or 4 lives): stage 0, every stage laid out from the run table and unprepared.
    static void StartRun(int32 character, int32 difficulty);
    /// Lays out stage `index` from the run table (an index outside 0 to 8 is clamped) and marks
    /// it prepared.
    static void PrepareStage(int32 index);
    /// The result of the fight just played: the two human slots' won words, and the fight's
    /// deaths, KOs and time added to the current stage.
    static void RecordResult(const bool won[kHumanMax], uint32 deaths, uint32 kos, f32 seconds);
    /// One stage further (at most past the last one).
    static void AdvanceStage();
    /// One life less (never below 0); the life-lost flag is set.
    static void LoseLife();
    /// Where the run goes after a fight of it: the ending after the last stage is won, the game
    /// over after a loss with no life left, else back to the map.
    static int32 GetStateAfterFight(bool won);
    /// Any human slot won the last fight.
    static bool WonLast();

    /// The run table: stage `stage`'s main opponent for fighter `character`, -1 for none.
    static int32 GetTableOpponent(int32 character, int32 stage);
    /// The fighter's rival: its neighbour in the entry pairs (0 and 1, 2 and 3, ...).
    static int32 GetRival(int32 character);
    /// The lives a run starts with at that difficulty (medium for one outside 0 to 2).
    static int32 GetStartLives(int32 difficulty);
    /// What the story levels ask of the run: its scene and step (the player's fighter; -1 and 0
    /// while no run is going) and the fighter's name (empty while none).
    static int32 GetStoryScene();
    static int32 GetAdventureStep();
    static const char* GetAdventureName();
    static bool IsRunning() { return s_running; }
    /// The current stage, clamped to 0 to 8.
    static int32 GetCurrentStageClamped();

    static int32 s_stageIndex;
    static int32 s_lives;
    /// The fighter the run is played with, 0 to 19; any other value is no fighter.
    static int32 s_character;
    static int32 s_idleVariant;
    static int32 s_rival;
    /// The run's boss fighter; negative: none.
    static int32 s_boss;
    /// 0, 1 or 2: which look of the progression map.
    static int32 s_mapVariant;
    /// 0 easy, 1 medium, 2 hard.
    static int32 s_difficulty;
    /// The screen took one of the run's lives.
    static bool s_attemptLost;
    /// The run's introduction and rival dialogue key.
    static const char* GetDialogueKey() { return s_dialogueKey; }
    static Human s_humans[kHumanMax];

    /// Back to the empty record.
    static void Reset();

private:
    static Stage s_stages[kStageCount];
    static bool s_running;
    static char s_dialogueKey[40];
};
