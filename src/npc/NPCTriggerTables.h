#pragma once

#include "core/tbTypes.h"

/// The data the dialogue's trigger words of the NPCs consult: the trigger rows in the order
/// they are compared, the three card puzzles, the meal tickets and the lumben's lines.
namespace NPCTriggerTables {

/// What a trigger row does; the component acts on it.
enum Trigger : int32 {
    kTrigger_None = 0,
    // Rows of a trigger that becomes current.
    kTrigger_MuseumOpened,
    kTrigger_OpenMuseum,
    kTrigger_BrakklePay,
    kTrigger_FixCatapult,
    kTrigger_TilmalWill,
    kTrigger_Stuffed,
    kTrigger_DoeStory,
    kTrigger_TilmalStock,
    kTrigger_HasCurio,
    kTrigger_ResearchCoin,
    kTrigger_ResearchCoinZidev,
    kTrigger_PotionGame,
    kTrigger_Anim1,
    kTrigger_Anim2,
    kTrigger_AnimIdle,
    kTrigger_ZovaSlain,
    kTrigger_CardiaInit,
    kTrigger_FairySummon,
    kTrigger_MissDefeatCheck,
    kTrigger_BoyDefeatCheck,
    kTrigger_FancyPayOff,
    kTrigger_Banter,
    kTrigger_SPOpen,
    kTrigger_SPArena,
    kTrigger_SPRecord,
    kTrigger_FancyArmor,
    kTrigger_What,
    kTrigger_Why,
    kTrigger_Chalice,
    kTrigger_HatTip,
    kTrigger_TKAlive,
    kTrigger_Idle,
    kTrigger_Hunch,
    kTrigger_FaceRooster,
    kTrigger_FaceBard,
    kTrigger_Pandemonium,
    kTrigger_Revision,
    kTrigger_LumbenPuzzle,
    kTrigger_HontatPuzzle,
    kTrigger_TogetherPuzzle,
    kTrigger_UpgradeShop,
    kTrigger_CardAdvice,
    kTrigger_Pay,
    kTrigger_MeritPay,
    kTrigger_TilmalLocations,
    // Rows of a trigger that stops being current.
    kTrigger_ChaliceShop,
    kTrigger_BrakklePayEnd,
    kTrigger_LumbenPuzzleNext,
    kTrigger_HontatPuzzleNext,
    kTrigger_TogetherPuzzleNext,
    kTrigger_ZidevCurse,
    kTrigger_ZidevHateTip,
    kTrigger_ZidevTip,
    kTrigger_ZovaPose,
    kTrigger_SPArenaEnd,
    kTrigger_GuardTip,
    kTrigger_GiveCard,
    kTrigger_CardiaTrophy,
    kTrigger_SPBattle,
    kTrigger_SPView,
    kTrigger_SPEnabled,
    kTrigger_ZareGauntlets,
    kTrigger_ZareGauntletsOff,
};

struct TriggerRow {
    const char* text;
    Trigger trigger;
    /// The text only begins the trigger word (a card name follows).
    bool prefix;
};

/// The row of the first matching text, compared byte for byte; kTrigger_None for no match.
Trigger FindBeginTrigger(const char* text);
Trigger FindEndTrigger(const char* text);

struct Puzzle {
    const char* battles[3];
    /// Said for one, two and three battles won.
    const char* lines[3];
};
enum PuzzleIndex : int32 { kPuzzle_Lumben = 0, kPuzzle_Hontat = 1, kPuzzle_Together = 2, kPuzzleCount = 3 };
extern const Puzzle kPuzzles[kPuzzleCount];

/// A meal ticket: its bit of uMealTicketCollected and the stage (game state) where it lies.
struct MealTicket {
    int32 bit;
    int32 stage;
};
constexpr int32 kMealTicketCount = 9;
extern const MealTicket kMealTickets[kMealTicketCount];

/// The lumben's answers to "what" (bits of uLumbenLinesHeard) and "why" (uLumbenLinesHeard2).
constexpr int32 kWhatLineCount = 11;
constexpr int32 kWhyLineCount = 9;
extern const char* const kWhatLines[kWhatLineCount];
extern const char* const kWhyLines[kWhyLineCount];

}  // namespace NPCTriggerTables
