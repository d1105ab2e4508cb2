#pragma once

#include "core/tbTypes.h"

struct SaveRecord;

/// The versus set-up that lives for the whole run: the options a player picks on the set-up
/// screen (`Options`, the ones the save keeps copied there by StoreOptionsInSave and back by
/// LoadSavedOptions), the eight slots (`Slot`: who plays, with what look, on which team, and what
/// each won), the practice options and the story's line-up. A match only reads it to set itself
/// up and writes back its winners and places. What the running match counts (the lives each slot
/// plays on, gems, knock-outs) is the match's own: the battle manager deals and moves it and keeps
/// it in the match's results (BattleResults); the queries here that name such a count read it
/// there, so that every plate, mark and tally shows one number.
class BattleSettings {
public:
    /// "battle_option_hazard": off, on, or one of the two picked when a match starts.
    enum HazardOption : int32 { kHazards_Off = 0, kHazards_On = 1, kHazards_Random = 2 };

    /// The set-up value; a value outside 0..2 counts as on.
    static void SetHazardOption(int32 option);
    static int32 GetHazardOption() { return s_hazardOption; }
    /// At the start of a match: the hazards in force (`g_battleHazards`) from the option.
    static void ResolveHazards();
    static bool AreHazardsOn();

    /// The battle modes, named "Multiplayer", "Practice", "Targets" and "Story".
    static constexpr int32 kModeCount = 4;
    static constexpr int32 kSlotCount = 8;
    /// The developer menu sets up the first four slots only.
    static constexpr int32 kDevMenuSlotCount = 4;
    /// Fighters 0 to 19; -1 is no fighter.
    static constexpr int32 kCharacterCount = 20;
    static constexpr int32 kNoCharacter = -1;
    static constexpr int32 kMaxComputerLevel = 9;
    static constexpr int32 kTeamCount = 3;
    static constexpr int32 kColorCount = 8;
    /// One rival record of the versus mode: a slot, its fighter, its bonus field and up to five
    /// candidate fighters (kNoCandidate = none).
    static constexpr int32 kRivalCandidates = 5;
    static constexpr int32 kNoCandidate = 20;
    struct RivalRecord {
        int32 kind;
        int32 fighter;
        int32 bonus;
        int32 candidates[kRivalCandidates];
    };

    /// Whose a slot is: a player's own, one the battle filled itself for a fight (a story
    /// opponent or ally), or one the giant mirror took for its captive and its clones.
    enum SlotAttribute : int32 { kSlotAttribute_Own = 0, kSlotAttribute_Filled = 1, kSlotAttribute_Mirror = 2 };
    /// A player slot of the set-up: fighter, computer level (0 human), team, colour index and the
    /// two handicaps (0 down to -3).
    struct Slot {
        int32 character = kNoCharacter;
        int32 computerLevel = 0;
        int32 team = 0;
        int32 color = 0;
        int32 healthAdjustment = 0;
        int32 secondAdjustment = 0;
        /// The adventure battle's two bytes of a computer opponent: it deals double damage, and
        /// its hits knock back harder.
        bool adventureDoubleDamage = false;
        bool adventureStrongKnockback = false;
        /// Set for the slots that won the match.
        bool won = false;
        /// 0 a chosen fighter, 1 random (entry 20), 2 random from all (entry 21).
        int32 randomKind = 0;
        /// The palette choice (-1 the fighter's first) and the four palette entry words.
        int32 palette = -1;
        int32 paletteEntries[4] = {-1, -1, -1, -1};
        /// The saved input layout the slot plays with, -1 the standard bindings.
        int32 inputLayout = -1;
        /// Whose the slot is (SlotAttribute): the setup screen clears one the battle filled.
        int32 temporary = 0;
        int32 controllerFlag = 0;
        /// Placing of the last match: -1 none, 0 first...
        int32 lastPlacement = -1;
        int32 lastStoryPlacing = -1;
        int32 winCount = 0;
        int32 autoBalanceLevel = 0;
        /// The victory lines the slot's fighter has been given; kept with the win count.
        int32 quoteCounter = 0;
        /// The tally's result entry of the slot, -1 none.
        int32 resultEntry = -1;
        /// The fighter the slot held before its last change, and the fighter a match plays.
        int32 previousCharacter = kNoCharacter;
        int32 activeCharacter = kNoCharacter;
        /// The controller channel recorded when the setup screen closed (-1 none).
        int32 channel = -1;
        /// The costume table row the slot's fighter wears (0 its usual look).
        int32 costume = 0;
    };
    /// Who steers the practice opponent (the fighter of slot 1) and what it does.
    enum PracticeControl : int32 { kPracticeControl_Computer = 0, kPracticeControl_SecondPlayer = 1 };
    enum PracticeBehaviour : int32 {
        kPracticeBehaviour_Idle = 0,
        kPracticeBehaviour_Jump = 1,
        kPracticeBehaviour_Moving = 2,
        kPracticeBehaviour_Attacking = 3,
    };
    enum PracticeParry : int32 { kPracticeParry_Default = 0, kPracticeParry_Always = 1, kPracticeParry_Never = 2 };
    static constexpr int32 kPracticeItemSlots = 4;
    struct PracticeOptions {
        int32 control = kPracticeControl_Computer;
        int32 behaviour = kPracticeBehaviour_Idle;
        bool infiniteHealth = false;
        /// The opponent's difficulty (shown from 1; its computer level is one more).
        int32 difficulty = 5;
        int32 parry = kPracticeParry_Default;
        /// The fighters chosen for the player (slot 0) and the opponent (slot 1); they become
        /// active when the practice menu closes.
        int32 chosen[2] = {kNoCharacter, kNoCharacter};
        /// The items queued to spawn in front of the player when the menu closes (-1 empty).
        int32 itemSlots[kPracticeItemSlots] = {-1, -1, -1, -1};
    };
    static PracticeOptions& GetPracticeOptions() { return s_practice; }
    /// The adventure battle's opponent line-up: the current group of opponents, each beaten or
    /// skipped once dealt with, and the index of the next one to bring on.
    static constexpr int32 kLineUpGroupMax = 8;
    struct OpponentEntry {
        int32 character = kNoCharacter;
        bool beaten = false;
        bool skipped = false;
        /// An ally of the players: it comes on with them, on their side, and never takes an
        /// opponent's turn.
        bool ally = false;
    };
    struct OpponentGroup {
        OpponentEntry entries[kLineUpGroupMax];
        int32 count = 0;
        int32 current = 0;
    };
    static OpponentGroup* GetCurrentOpponentGroup() { return &s_lineUp; }
    /// The adventure battle with an opponent (not an ally) of the current group still to come.
    static bool HasOpponentsLeft();
    /// The battle mode that shows no overhead displays.
    static constexpr int32 kBattleMode_NoDisplays = 4;
    /// The set-up's display byte: the fighters' overhead displays may show.
    static bool IsDisplayOn() { return s_displayOn; }
    static void SetDisplayOn(bool on) { s_displayOn = on; }
    /// The lives the slot plays the running (or the last) match on: the match's own count
    /// (BattleManager::GetLifeCount); 0 without a stock and for a bad slot, below 0 unlimited.
    static int32 GetStockCount(int32 index);
    static bool HasSlotWon(int32 index);
    /// The second word of the set-up: 0 normal, 3 practice (set by the practice mode).
    static constexpr int32 kBattleMode_Practice = 3;
    static int32 GetBattleMode() { return s_battleMode; }
    static void SetBattleMode(int32 mode) { s_battleMode = mode; }
    /// 0 or a handicap down to -3; 0 for a bad index.
    static int32 GetHealthAdjustment(int32 index);
    static int32 GetSecondAdjustment(int32 index);
    /// Clamped to 0 down to -3.
    static void SetAdjustments(int32 index, int32 health, int32 second);

    static int32 GetMode() { return s_mode; }
    /// Wraps into 0 to 3 and applies the mode.
    static void SetMode(int32 mode);
    static const char* GetModeName(int32 mode);
    /// Null for an index outside 0 to 7.
    static Slot* GetSlot(int32 index);
    /// The versus screens count eight slots.
    static constexpr int32 kVersusSlotCount = kSlotCount;
    /// Whether slot 0 to 7 has a fighter; with `computerPlayers` false a computer's slot does not count.
    static bool IsSlotPlaying(int32 index, bool computerPlayers);
    /// The versus treasure types: the gems (11, 12, 137), the money bag (89) and the gem holder
    /// (302).
    static bool IsRirozudoType(int32 typeKey);
    /// The slots with a character (counting computer players only when asked).
    static int32 CountPlayingSlots(bool computerPlayers);
    /// The story's lead and partner among the first two slots: the lead is the first of them a
    /// person plays (slot 0 when neither is), the partner the other when a person plays it too
    /// (else -1). Returns the lead's index.
    static int32 SelectStoryPlayers(int32* partner = nullptr);
    /// Every controller channel takes the default action map again.
    static void ResetControllers();
    /// -1 to 19; anything else is no fighter.
    static void SetSlotCharacter(int32 index, int32 character);
    static void SetSlotComputerLevel(int32 index, int32 level);
    static void SetSlotTeam(int32 index, int32 team);
    static void NextColor(int32 index);
    /// The set-up's second per-slot step; without the versus core it only keeps the slot's
    /// values in range.
    static void StepSlot(int32 index);
    static void ApplyTeams();
    /// Mode 0, no fighters, human slots, team 0 and each slot its own colour.
    static void Reset();
    /// The slot's colour from the versus colour table: its team's while teams are in play, else
    /// its own (entry 0 for a bad index).
    static uint32 GetPlayerColor(int32 index);
    /// The slot's second colour (outlines and tints of what its fighter throws), from the second
    /// table by the same entry.
    static uint32 GetPlayerColor2(int32 index);
    /// The entry of both colour tables that a slot uses.
    static int32 GetColorIndex(int32 index);
    /// The slot takes part in the battle: it holds a fighter. False for a bad index.
    static bool IsPlayerActive(int32 index);
    /// The slot's palettes by team or slot (0 to 7): its fighter, its overhead displays, its
    /// screen-wrap streak and its bombs.
    static int32 GetTeamPalette(int32 index);
    /// The overhead and wrap palettes of a slot the giant mirror holds on its stage are the
    /// mirror's own.
    static int32 GetOverheadPalette(int32 index);
    static int32 GetWrapPalette(int32 index);
    static constexpr int32 kMirrorOverheadPalette = 1359, kMirrorWrapPalette = 1088;
    /// The slot is the giant mirror's (its captive or a clone) on the mirror's own stage.
    static bool IsMirrorSlot(int32 index);
    static int32 GetBombPalette(int32 index);
    /// The team number when teams are in play, else the slot itself.
    static int32 GetTeamOrSlot(int32 index);
    static bool AreTeamsOn() { return s_teamsOn; }
    static void SetTeamsOn(bool on) { s_teamsOn = on; }
    /// The battle palette of a fighter 0 to 19; -1 for one without and for a bad index.
    static int32 GetCharacterPalette(int32 character);
    /// The versus mode's rival table: a slot per fighter, its rival the story run's.
    static const RivalRecord* GetRivalTable(int32* count);
    /// Zeroes every slot's match statistics (the story screen and the match call it).
    static void ClearMatchStats();

    // ---- the versus set-up of the setup screen -------------------------------------------

    /// The battle kinds (GetMode): versus, practice, targets, story.
    enum Kind : int32 { kKind_Versus = 0, kKind_Practice = 1, kKind_Targets = 2, kKind_Story = 3 };
    /// The game modes (GetBattleMode).
    enum GameMode : int32 {
        kGameMode_Treasure = 0,
        kGameMode_Survival = 1,
        kGameMode_Roulette = 2,
        kGameMode_Targets = 4,
    };
    enum LeaderRule : int32 {
        kLeader_First = 0,
        kLeader_Loser = 1,
        kLeader_Winner = 2,
        kLeader_Random = 3,
        kLeader_Turns = 4,
    };
    /// Character entries: the fighters, then random and random from all; the grid holds 64.
    static constexpr int32 kRandomEntry = 20;
    static constexpr int32 kRandomAllEntry = 21;
    static constexpr int32 kDefaultEntryCount = 22;
    static constexpr int32 kCharacterEntryMax = 64;
    /// Availability list words.
    static constexpr int32 kAvailable = 1, kShownLocked = -1, kNotShown = 0;
    static constexpr int32 kJoinSlotCount = 4;
    static constexpr int32 kPaletteChoices = 4;
    static constexpr int32 kRouletteRuleCount = 25;
    static constexpr int32 kRecentStageMax = 4;
    static constexpr int32 kCheatWords = 13;
    static constexpr int32 kPracticeWords = 6;
    static constexpr int32 kPracticeEntries = 12;
    enum StoryDifficulty : int32 { kStory_Easy = 0, kStory_Medium = 1, kStory_Hard = 2 };

    /// The match rules of the options page and what the setup screen keeps between visits.
    struct Options {
        int32 stock = 5;
        /// Minutes; 0 the stage's default, -1 unlimited.
        f32 timeLimit = 0.0f;
        int32 suddenDeath = 1;
        /// 0 the stage's default; 30, 31, 32 factors 0.5, 1.5, 2; else a count.
        int32 gems = 0;
        int32 itemFrequency = 2;
        bool itemsOn = true;
        uint32 itemEnableMask = 0xFFFFFFFFu;
        uint32 itemAvailableMask = 0xFFFFFFFFu;
        bool autoBalance = false;
        int32 leaderRule = kLeader_First;
        int32 leaderTurn = -1;
        bool teamShuffle = false;
        bool teamPageOpen = false;
        uint32 cheats[kCheatWords] = {};
        int32 quickStartPlayer = -1;
        int32 practiceWords[kPracticeWords] = {};
        int32 practiceEntries[kPracticeEntries] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        int32 storyDifficulty = kStory_Medium;
        int32 selectedStage = 0;
        int32 recentStages[kRecentStageMax] = {-1, -1, -1, -1};
        int32 recentStageCount = 0;
        int32 rouletteRule = 0;
        int32 rouletteUses[kRouletteRuleCount] = {};
        int32 setupReturn = 0;
        bool noSave = false;
        /// The fighter the targets intro shows.
        int32 targetsFighter = kNoCharacter;
    };
    static Options& GetOptions() { return s_options; }

    /// Option defaults: cheats cleared, time 0, mode 0, gems 0, leader rule 0, auto-balance off,
    /// hazards on.
    static void ResetOptions();
    /// A fresh visit: the options, the recently played stages and their count.
    static void ResetForVisit();
    /// Copies the options kept in the save into the record (not while a roulette rule is set or
    /// another kind than versus runs).
    static void LoadSavedOptions();
    /// In the versus kind, copies changed options into the save; with `save` (and no no-save
    /// byte) asks for a save. True when something changed.
    static bool StoreOptionsInSave(bool save);
    /// Requests a save of the options and unlock marks unless the no-save byte is set.
    static void SaveIfAllowed();

    /// Character -1, palettes -1, computer level 0, team words and placements cleared; with
    /// `keepWins` the win count and auto-balance level stay.
    static void ClearSlot(int32 index, bool keepWins);
    /// Reads the character entries and fills the availability list: an entry whose "Enable" cell
    /// is 0 is not shown, one that an unlock entry still closes is shown locked.
    static void LoadCharacterEntries();
    static void ReleaseCharacterTables();
    static int32 GetCharacterEntryCount() { return s_entryCount; }
    /// 1 selectable, -1 shown locked, 0 not shown (also for an index outside the table).
    static int32 GetCharacterAvailability(int32 entry);
    static void SetCharacterAvailability(int32 entry, int32 value);
    /// Replaces a random choice (entries 20 and 21, or a kept random kind) by a real fighter:
    /// random picks among the selectable fighters, random from all among every shown one.
    /// With `final` the pick is also the slot's active character.
    static void ResolveRandomCharacter(int32 index, bool final);
    /// The slot's fighter (entry 0 to 19) with the icon bundle, palette index and anim speed the
    /// menus draw it with; false (outputs untouched) without a fighter.
    static bool SetPlayerCharacterData(int32 index, const char** iconBundle, int32* paletteIndex, f32* animSpeed,
                                       bool confirmed);
    /// The costume the slot's fighter wears: 0 (its usual look) always takes; a costume only
    /// when it fits the slot's fighter (false, nothing changed, otherwise).
    static bool SetSlotCostume(int32 index, int32 costume);
    static int32 GetSlotCostume(int32 index);
    /// The alternate palette value of the costume the slot's fighter wears; 0 for none, for a
    /// costume of another fighter (the slot changed fighters since) and for a bad index.
    static int32 GetSlotAltPalette(int32 index);
    /// The alternate palette value of a costume table row (0 outside the table).
    static int32 GetCostumeValue(int32 costume);
    /// The slot wears the costume: its alternate palette value is the costume's own, not 0.
    static bool IsSlotWearing(int32 index, int32 costume);
    /// The text key of a costume's name ("" outside the table).
    static const char* GetCostumeNameKey(int32 costume);
    /// The slot's large fighter art ("Portrait" of its entry); null without a character.
    static const char* GetSlotArtBundle(int32 index);
    /// The speaker key of a character entry (its "Speaker" cell); null when none.
    static const char* GetCharacterSpeaker(int32 character);
    /// A fighter's victory lines are the dialogue rows "battle_victory_%02d_%d" of its character
    /// and 0 to kVictoryLineMax - 1.
    static constexpr int32 kVictoryLineMax = 4;
    static constexpr const char* kVictoryLineKey = "battle_victory_%02d_%d";
    /// A random victory line of the slot's fighter among those the loaded dialogue table holds;
    /// null without a fighter or a line. A line given counts in the slot's quote counter.
    static const char* PickVictoryLine(int32 index);
    /// The name the character entry's speaker goes by in the loaded speaker table; null when the
    /// entry, its speaker or the name is missing.
    static const char* GetCharacterName(int32 character);
    /// The palette choices of the slot's fighter: count and second-dimension variants.
    static void GetPaletteCounts(int32 index, int32 character, int32* count, int32* variants, bool teamPlay);
    static int32 GetSlotPaletteIndex(int32 index);
    /// The palette the slot's fighter is drawn in during a match: its palette choice, moved on to
    /// the next choice no lower slot with the same fighter holds, so that two players of one
    /// fighter never look alike; -1 for an empty slot and a fighter without palettes.
    static int32 GetMatchPaletteIndex(int32 index);
    /// Re-derives the slot's palette (the first free one when another slot with the same fighter
    /// holds it); asserts that the slot has a fighter.
    static void RefreshSlotPalette(int32 index, bool confirmed);
    /// Steps the palette choice by -1 or +1, wrapping, skipping choices another slot with the same
    /// fighter holds; false when it came back to where it started.
    static bool StepPalette(int32 index, int32 step, bool keepVariant);
    static bool StepPaletteVariant(int32 index, int32 step);
    /// "healthP1".."healthP4" by the slot's colour.
    static const char* GetHealthIconName(int32 index);
    static int32 GetHealthHandicap(int32 index) { return GetHealthAdjustment(index); }
    static int32 GetGemHandicap(int32 index) { return GetSecondAdjustment(index); }
    static int32 GetSlotHudPalette(int32 index) { return GetOverheadPalette(index); }

    /// Teams are on and the playing slots do not all share one team.
    static bool AreTeamsActive();
    /// The slot's box shows team colours: teams in force, and in the targets and story kinds a
    /// slot with a fighter needs a team word.
    static bool IsSlotInTeamPlay(int32 index);
    /// With team shuffle on and three or four fighters, deals random teams.
    static void ShuffleTeams();
    static bool IsRouletteActive();
    /// Back in the roulette mode after a match: as `EnterRouletteMode`. The stock and time stay
    /// the player's (the greyed rows show them); a roulette match plays its rule's own.
    static void ResetForRoulette();
    /// Saves the per-slot team words; `EnterRouletteMode` restores them, sets the roulette mode,
    /// clears the rule and every slot's team.
    static void SaveTeamWords();
    static void EnterRouletteMode();
    /// Every slot with a fighter re-derives its palette (its team's while teams are in force).
    static void ApplyTeamPalettes();
    /// The roulette rules: the draw weight (rule 4 only while a flat colosseum stage is
    /// available; 0 for no rule and outside the table), the use count (0 outside the table) and
    /// the text key ("" outside the table).
    static f32 GetRouletteRuleWeight(int32 rule);
    static int32 GetRouletteRuleUses(int32 rule);
    static const char* GetRouletteRuleKey(int32 rule);
    /// Stores `rule` as the match's roulette rule (0 for anything outside 1-24) and applies it.
    static void SetRouletteRule(int32 rule);
    /// Applies the stored roulette rule to the set-up (BattleRouletteEffects), after what the
    /// rule before it changed went back; the manager applies the rest while its match runs.
    static void ApplyRouletteRule();
    /// The items: both the enable and the availability bit of the id are set.
    static bool IsItemEnabled(int32 itemId);
    static void SetItemEnabled(int32 itemId, bool on);
    /// The cheat bit set, numbered like the session's modifier flags (0 to 415).
    static constexpr int32 kCheatBitCount = kCheatWords * 32;
    static bool IsCheatSet(int32 bit);
    static void SetCheat(int32 bit, bool on);
    static bool IsAnyCheatSet();
    static void ClearCheats();
    /// The target high scores by target index (a fighter, or 20 for several players): this
    /// session's, or the save's. 0 outside 0-20.
    static constexpr int32 kTargetScoreCount = 21;
    static uint32 GetTargetHighScore(int32 index, bool saved);
    static void SetTargetHighScore(int32 index, bool saved, uint32 value);
    /// The game state the unlock reveal returns to; the screens that end a versus session set it
    /// before they change to the reveal.
    static int32 GetUnlockShowReturnState() { return s_unlockShowReturnState; }
    static void SetUnlockShowReturnState(int32 state) { s_unlockShowReturnState = state; }
    /// The first slot with a fighter and no computer level; 0 when none.
    static int32 GetFirstHumanSlot();

    /// Stage table index of a game state, -1 for none.
    static int32 FindStageByState(int32 state);
    /// 1 when the stage may be played (not locked), else 0.
    static int32 GetStageStatus(int32 stage);
    /// Re-reads the stage status list from the unlocks.
    static void RefreshStageStatus();
    /// A random available stage other than the random record, away from the recently played
    /// ones when it can; filters as the stage records' bytes (0 any). -1 when none qualifies.
    static int32 PickRandomStage(int32 filterA, int32 filterB);
    /// Remembers a played stage in the recently played list.
    static void RecordPlayedStage(int32 stage);
    static void MarkNewCharactersSeen(uint64 mask);
    static void MarkNewStagesSeen(uint64 mask);

    /// Remembers the four join slots' controller channels, and binds them again.
    static void RecordPlayerChannels();
    static void RestoreControllers();
    /// Ends the story bookkeeping when the setup screen closes in the story kind.
    static void CloseStoryProgress();
    /// The fixed options of demo mode.
    static void SetDemoOptions();

private:
    static Options s_options;
    static uint32 s_sessionTargetScores[kTargetScoreCount];
    static int32 s_availability[kCharacterEntryMax];
    static int32 s_characterIds[kCharacterEntryMax];
    static int32 s_entryCount;
    static int32 s_savedTeams[kSlotCount];
    static bool s_savedTeamsValid;

    static int32 s_hazardOption;
    static int32 s_mode;
    static int32 s_battleMode;
    static int32 s_unlockShowReturnState;
    static bool s_teamsOn;
    static bool s_displayOn;
    static PracticeOptions s_practice;
    static OpponentGroup s_lineUp;
    static Slot s_slots[kSlotCount];
};

/// The hazards in force in the running match: 0 off, 1 on.
extern int32 g_battleHazards;
