#pragma once

#include "core/tbTypes.h"

/// The versus set-up that lives for the whole run; here the stage-hazards option.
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
        /// The lives the slot starts a stock match with (0: the match is not played on stock).
        int32 stock = 0;
        /// Set for the slots that won the match.
        bool won = false;
    };
    /// Who steers the practice opponent (the fighter of slot 1) and what it does.
    enum PracticeControl : int32 { kPracticeControl_Computer = 0, kPracticeControl_SecondPlayer = 1 };
    enum PracticeBehaviour : int32 {
        kPracticeBehaviour_Idle = 0,
        kPracticeBehaviour_Jump = 1,
        kPracticeBehaviour_Moving = 2,
        kPracticeBehaviour_Attacking = 3,
    };
    struct PracticeOptions {
        int32 control = kPracticeControl_Computer;
        int32 behaviour = kPracticeBehaviour_Idle;
        bool infiniteHealth = false;
    };
    static PracticeOptions& GetPracticeOptions() { return s_practice; }
    /// The battle mode that shows no overhead displays.
    static constexpr int32 kBattleMode_NoDisplays = 4;
    /// The set-up's display byte: the fighters' overhead displays may show.
    static bool IsDisplayOn() { return s_displayOn; }
    static void SetDisplayOn(bool on) { s_displayOn = on; }
    /// The slot's stock of lives (0 for a bad slot).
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
    static int32 GetOverheadPalette(int32 index);
    static int32 GetWrapPalette(int32 index);
    static int32 GetBombPalette(int32 index);
    /// The team number when teams are in play, else the slot itself.
    static int32 GetTeamOrSlot(int32 index);
    static bool AreTeamsOn() { return s_teamsOn; }
    static void SetTeamsOn(bool on) { s_teamsOn = on; }
    /// The battle palette of a fighter 0 to 19; -1 for one without and for a bad index.
    static int32 GetCharacterPalette(int32 character);
    /// The versus mode's rival table, empty until the versus core supplies one.
    static const RivalRecord* GetRivalTable(int32* count);

private:
    static int32 s_hazardOption;
    static int32 s_mode;
    static int32 s_battleMode;
    static bool s_teamsOn;
    static bool s_displayOn;
    static PracticeOptions s_practice;
    static Slot s_slots[kSlotCount];
};

/// The hazards in force in the running match: 0 off, 1 on.
extern int32 g_battleHazards;
