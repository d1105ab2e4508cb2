#include "npc/NPCAppearRules.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kNPCAppearAlchemistCampaign = 1;
constexpr uint32 kNPCAppearFirstHeroCampaign = 0;
/// The ghost hunt has gone past its third step: the museum's rooms are clear for the alchemist.
constexpr int32 kNPCAppearGhostHuntClearedAfter = 2;
constexpr uint64 kNPCAppearVevavuzuItems = (uint64(1) << 11) | (uint64(1) << 12);
constexpr uint32 kNPCAppearHatBossBeaten = 0x800;
constexpr uint32 kNPCAppearFinalAdventure = 0x1000;
constexpr uint32 kNPCAppearRecruited = 0x400000;
constexpr uint32 kNPCAppearRiririntroduced = 0x2000;
/// Any stage of the first route cleared.
constexpr uint64 kNPCAppearFirstRouteStages = 0x1FE;
constexpr uint32 kNPCAppearStayAwayPersistMode = 1;

bool NPCAppearRulesAlchemist() { return g_saveSlot.uPlayerType == kNPCAppearAlchemistCampaign; }

bool NPCAppearRulesStage(int32 bit) {
    const uint64 mask = uint64(1) << bit;
    return ((g_saveSlot.uProgressFlags | g_saveSlot.uProgressSecretFlags) & mask) != 0;
}

bool NPCAppearRulesMuseumClear(tbSpawnPoint*) {
    if (NPCAppearRulesAlchemist()) return g_sessionManager.GetMuseumStage() > kNPCAppearGhostHuntClearedAfter;
    return g_saveSlot.AreFirstGhostRoomsCleared();
}
bool NPCAppearRulesMuseumHaunted(tbSpawnPoint*) { return !g_saveSlot.AreFirstGhostRoomsCleared(); }
bool NPCAppearRulesCredits(tbSpawnPoint*) { return tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_FLYBY_START; }
bool NPCAppearRulesNotCredits(tbSpawnPoint*) { return tbGameFlow::GetState() != GAMESTATE_CINEMA_ENDING_FLYBY_START; }
bool NPCAppearRulesNoBigGhost(tbSpawnPoint*) {
    if (NPCAppearRulesAlchemist()) return g_sessionManager.GetMuseumStage() <= kNPCAppearGhostHuntClearedAfter;
    return !g_saveSlot.AllProgressBitsSet();
}
bool NPCAppearRulesNoVevavuzu(tbSpawnPoint*) {
    return (g_saveSlot.uSubWeaponCollected & kNPCAppearVevavuzuItems) == 0 &&
           tbGameFlow::GetState() == GAMESTATE_VEVAVUZU_ZOVA;
}
bool NPCAppearRulesCinema(tbSpawnPoint*) {
    const int32 state = tbGameFlow::GetState();
    return state >= 0 && state < kGameStateCount && g_gameStates[state].screenMode == kScreenMode_Cinematic;
}
bool NPCAppearRulesGamePlus(tbSpawnPoint*) { return g_saveSlot.uGameCompleteCount > 0; }
bool NPCAppearRulesHatCleared(tbSpawnPoint* point) {
    const bool beaten = (g_saveSlot.uMapEncounterFlags & kNPCAppearHatBossBeaten) != 0;
    const char* dialog = point ? point->GetProperty("dialog") : nullptr;
    if (beaten && dialog && std::strcmp(dialog, "NPC_peacock_05") == 0 &&
        g_saveSlot.uPlayerType == kNPCAppearFirstHeroCampaign) {
        // The keeper's rewards lie where he was beaten, for a hero who left without them.
        if (NPCAppearRules::s_hatRewards) NPCAppearRules::s_hatRewards(point->GetEnv(), false);
    }
    return beaten && g_saveSlot.uPlayerType != kNPCAppearAlchemistCampaign;
}
bool NPCAppearRulesCameo(tbSpawnPoint*) { return g_saveSlot.uPlayerType == kNPCAppearFirstHeroCampaign; }
bool NPCAppearRulesRecruited(tbSpawnPoint*) { return (g_saveSlot.uDialogueFlags & kNPCAppearRecruited) != 0; }
bool NPCAppearRulesIntroRirir(tbSpawnPoint*) {
    return g_saveSlot.uGameCompleteCount > 0 || (g_saveSlot.uDialogueFlags & kNPCAppearRiririntroduced) != 0;
}
bool NPCAppearRulesAlways(tbSpawnPoint*) { return true; }
bool NPCAppearRulesArmorer(tbSpawnPoint*) {
    return g_saveSlot.uGameCompleteCount > 0 || (g_saveSlot.uProgressFlags & kNPCAppearFirstRouteStages) != 0;
}
bool NPCAppearRulesW1R1(tbSpawnPoint*) { return NPCAppearRulesStage(8); }
bool NPCAppearRulesW1R2(tbSpawnPoint*) { return NPCAppearRulesStage(9); }
bool NPCAppearRulesW1R3(tbSpawnPoint* point) {
    if (NPCAppearRulesStage(10)) return true;
    if (point) point->SetPersistMode(kNPCAppearStayAwayPersistMode);
    return false;
}
bool NPCAppearRulesW2R1(tbSpawnPoint*) { return NPCAppearRulesStage(23); }
bool NPCAppearRulesW2R2(tbSpawnPoint*) { return NPCAppearRulesStage(24); }
bool NPCAppearRulesW2R3(tbSpawnPoint*) { return NPCAppearRulesStage(25); }
bool NPCAppearRulesW3R1(tbSpawnPoint*) { return NPCAppearRulesStage(36); }
bool NPCAppearRulesFinalAdventure(tbSpawnPoint*) {
    return (g_saveSlot.uMapEncounterFlags & kNPCAppearFinalAdventure) != 0;
}

struct NPCAppearRule {
    const char* name;
    bool (*appears)(tbSpawnPoint* point);
    /// A failed test ends the construction at once.
    bool stops;
};

// In the order the texts are compared: the first equal name decides.
constexpr NPCAppearRule kNPCAppearRules[] = {
    {"museumClear", &NPCAppearRulesMuseumClear, true},
    {"museumHaunted", &NPCAppearRulesMuseumHaunted, true},
    {"devoveVillageCredits", &NPCAppearRulesCredits, true},
    {"devoveVillageNotCredits", &NPCAppearRulesNotCredits, true},
    {"museumHauntedNoBigGhost", &NPCAppearRulesNoBigGhost, true},
    {"noVevavuzu", &NPCAppearRulesNoVevavuzu, true},
    {"cinema", &NPCAppearRulesCinema, true},
    {"gamePlus", &NPCAppearRulesGamePlus, true},
    {"hatCleared", &NPCAppearRulesHatCleared, true},
    {"cameoPlatform", &NPCAppearRulesCameo, true},
    {"recruited", &NPCAppearRulesRecruited, false},
    {"introRirir", &NPCAppearRulesIntroRirir, false},
    {NPCAppearRules::kDemoZova, &NPCAppearRulesAlways, false},
    {"armorer", &NPCAppearRulesArmorer, false},
    {"w1r1", &NPCAppearRulesW1R1, false},
    {"w1r2", &NPCAppearRulesW1R2, false},
    {"w1r3", &NPCAppearRulesW1R3, false},
    {"w2r1", &NPCAppearRulesW2R1, false},
    {"w2r2", &NPCAppearRulesW2R2, false},
    {"w2r3", &NPCAppearRulesW2R3, false},
    {"w3r1", &NPCAppearRulesW3R1, false},
    {"finalAdventure", &NPCAppearRulesFinalAdventure, false},
};

}  // namespace

NPCAppearRules::RewardSpawner NPCAppearRules::s_hatRewards = nullptr;

NPCAppearRules::Verdict NPCAppearRules::Decide(const char* text, tbSpawnPoint* point) {
    if (!text) return kVerdict_Appear;
    for (const NPCAppearRule& rule : kNPCAppearRules) {
        if (std::strcmp(rule.name, text) != 0) continue;
        if (rule.appears(point)) return kVerdict_Appear;
        return rule.stops ? kVerdict_RemoveAndStop : kVerdict_Remove;
    }
    return kVerdict_Appear;
}
