#include "npc/NPCTriggerTables.h"

#include <cstring>

#include "core/tbTypes.h"

namespace NPCTriggerTables {

namespace {

constexpr TriggerRow kBeginRows[] = {
    {"TriggerMuseumOpened", kTrigger_MuseumOpened, false},
    {"TriggerOpenMuseum", kTrigger_OpenMuseum, false},
    {"TriggerBrakklePay", kTrigger_BrakklePay, false},
    {"TriggerFixCatapult", kTrigger_FixCatapult, false},
    {"TriggerTilmalWill", kTrigger_TilmalWill, false},
    {"TriggerStuffed", kTrigger_Stuffed, false},
    {"TriggerDoeStory", kTrigger_DoeStory, false},
    {"TriggerTilmalStock", kTrigger_TilmalStock, false},
    {"TriggerHasCurio", kTrigger_HasCurio, false},
    {"researchCoin", kTrigger_ResearchCoin, false},
    {"researchCoinZidev", kTrigger_ResearchCoinZidev, false},
    {"TriggerPotionGame", kTrigger_PotionGame, false},
    {"TriggerAnim1", kTrigger_Anim1, false},
    {"TriggerAnim2", kTrigger_Anim2, false},
    {"TriggerAnimIdle", kTrigger_AnimIdle, false},
    {"TriggerZovaSlain", kTrigger_ZovaSlain, false},
    {"TriggerCardiaInit", kTrigger_CardiaInit, false},
    {"TriggerFairySummon", kTrigger_FairySummon, false},
    {"TriggerMissDefeatCheck", kTrigger_MissDefeatCheck, false},
    {"TriggerBoyDefeatCheck", kTrigger_BoyDefeatCheck, false},
    {"fancyPayOff", kTrigger_FancyPayOff, false},
    {"TriggerBanter", kTrigger_Banter, false},
    {"SPOpen", kTrigger_SPOpen, false},
    {"SPArena", kTrigger_SPArena, false},
    {"SPRecord", kTrigger_SPRecord, false},
    {"TriggerFancyArmor", kTrigger_FancyArmor, false},
    {"TriggerWhat", kTrigger_What, false},
    {"TriggerWhy", kTrigger_Why, false},
    {"TriggerChalice", kTrigger_Chalice, false},
    {"TriggerHatTip", kTrigger_HatTip, false},
    {"TriggerTKAlive", kTrigger_TKAlive, false},
    {"TriggerIdle", kTrigger_Idle, false},
    {"TriggerHunch", kTrigger_Hunch, false},
    {"faceRooster", kTrigger_FaceRooster, false},
    {"faceBard", kTrigger_FaceBard, false},
    {"TriggerPandemonium", kTrigger_Pandemonium, false},
    {"TriggerRevision", kTrigger_Revision, false},
    {"TriggerLumbenPuzzle", kTrigger_LumbenPuzzle, false},
    {"TriggerHontatPuzzle", kTrigger_HontatPuzzle, false},
    {"TriggerTogetherPuzzle", kTrigger_TogetherPuzzle, false},
    {"TriggerUpgradeShop", kTrigger_UpgradeShop, false},
    {"TriggerCardAdvice", kTrigger_CardAdvice, false},
    {"TriggerPay", kTrigger_Pay, false},
    {"TriggerMeritPay", kTrigger_MeritPay, false},
    {"TriggerTilmalLocations", kTrigger_TilmalLocations, false},
};

constexpr TriggerRow kEndRows[] = {
    {"TriggerChaliceShop", kTrigger_ChaliceShop, false},
    {"TriggerBrakklePay", kTrigger_BrakklePayEnd, false},
    {"TriggerLumbenPuzzleNext", kTrigger_LumbenPuzzleNext, false},
    {"TriggerHontatPuzzleNext", kTrigger_HontatPuzzleNext, false},
    {"TriggerTogetherPuzzleNext", kTrigger_TogetherPuzzleNext, false},
    {"TriggerZidevCurse", kTrigger_ZidevCurse, false},
    {"TriggerZidevHateTip", kTrigger_ZidevHateTip, false},
    {"TriggerZidevTip", kTrigger_ZidevTip, false},
    {"TriggerZovaPose", kTrigger_ZovaPose, false},
    {"SPArena", kTrigger_SPArenaEnd, false},
    {"TriggerGuardTip", kTrigger_GuardTip, false},
    {"TriggerGiveCard_", kTrigger_GiveCard, true},
    {"TriggerCardiaTrophy", kTrigger_CardiaTrophy, false},
    {"SPBattle", kTrigger_SPBattle, false},
    {"SPView", kTrigger_SPView, false},
    {"SPEnabled", kTrigger_SPEnabled, false},
    {"TriggerZareGuantlets", kTrigger_ZareGauntlets, false},
    {"TriggerZareGuantletsOff", kTrigger_ZareGauntletsOff, false},
};

template <size_t N>
Trigger FindTriggerRow(const TriggerRow (&rows)[N], const char* text) {
    if (!text) return kTrigger_None;
    for (const TriggerRow& row : rows) {
        const bool match =
            row.prefix ? std::strncmp(text, row.text, std::strlen(row.text)) == 0 : std::strcmp(text, row.text) == 0;
        if (match) return row.trigger;
    }
    return kTrigger_None;
}

}  // namespace

Trigger FindBeginTrigger(const char* text) { return FindTriggerRow(kBeginRows, text); }
Trigger FindEndTrigger(const char* text) { return FindTriggerRow(kEndRows, text); }

const Puzzle kPuzzles[kPuzzleCount] = {
    {{"lumbenPuzzle1", "lumbenPuzzle2", "lumbenPuzzle3"},
     {"NPC_lumbenPuzzle2_01", "NPC_lumbenPuzzle3_01", "NPC_lumbenPuzzle_winAllDone"}},
    {{"hontatPuzzle1", "hontatPuzzle2", "hontatPuzzle3"},
     {"NPC_hontatPuzzle2_01", "NPC_hontatPuzzle3_01", "NPC_hontatPuzzle_winAllDone"}},
    {{"togetherPuzzle1", "togetherPuzzle2", "togetherPuzzle3"},
     {"NPC_togetherPuzzle2_01", "NPC_togetherPuzzle3_01", "NPC_togetherPuzzle_winAllDone"}},
};

const MealTicket kMealTickets[kMealTicketCount] = {{0, 13}, {1, 14}, {4, 21}, {3, 18}, {2, 17},
                                                   {7, 16}, {8, 19}, {6, 15}, {5, 20}};

const char* const kWhatLines[kWhatLineCount] = {"NPC_lumben_07", "NPC_lumben_11", "NPC_lumben_23", "NPC_lumben_21",
                                                "NPC_lumben_29", "NPC_lumben_31", "NPC_lumben_33", "NPC_lumben_35",
                                                "NPC_lumben_37", "NPC_lumben_41", "NPC_lumben_43"};
const char* const kWhyLines[kWhyLineCount] = {"NPC_lumben_09", "NPC_lumben_13", "NPC_lumben_15",
                                              "NPC_lumben_17", "NPC_lumben_19", "NPC_lumben_23",
                                              "NPC_lumben_25", "NPC_lumben_27", "NPC_lumben_39"};

}  // namespace NPCTriggerTables
