#include "npc/NPCCompanionLists.h"

#include <cstring>

#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"

namespace {

struct NPCCompanionListRow {
    int32 list;
    const char* bundle;
    /// The bundle fills no record in this state; 0 for none.
    int32 exceptState;
};

constexpr NPCCompanionListRow kNPCCompanionListRows[] = {
    {1, "NPCs/vevavuzuGuy.anb", 0},
    {1, "NPCs/vevavuzuGuyZova.anb", 0},
    {2, "NPCs/featherHat.anb", 0},
    {2, "NPCs/zidev.anb", 0},
    {3, "NPCs/vivavoZova.anb", 0},
    {3, "NPCs/vivavo.anb", 0},
    {4, "NPCs/falkes.anb", 0},
    {4, "NPCs/magicGal.anb", 0},
    {5, "NPCs/vudi.anb", 0},
    {5, "NPCs/devoveVudiZova.anb", 0},
    {5, "NPCs/devoveVudi.anb", 0},
    {6, "NPCs/roosterGent.anb", 0},
    // The alchemist's minions fill their record everywhere but the village, where they crowd.
    {7, "NPCs/devoveMinion.anb", GAMESTATE_VILLAGE},
    {7, "NPCs/devoveMinionBook.anb", GAMESTATE_VILLAGE},
    {7, "NPCs/devoveMinionFat.anb", GAMESTATE_VILLAGE},
    {7, "NPCs/devoveMinionGirl.anb", GAMESTATE_VILLAGE},
    {7, "NPCs/devoveMinionMail.anb", GAMESTATE_VILLAGE},
    {7, "NPCs/devoveMinionBag.anb", GAMESTATE_VILLAGE},
};

}  // namespace

int32 NPCCompanionLists::FindList(const char* bundle, int32 gameState) {
    if (!bundle) return kNoList;
    for (const NPCCompanionListRow& row : kNPCCompanionListRows) {
        if (std::strcmp(row.bundle, bundle) != 0) continue;
        if (row.exceptState != 0 && row.exceptState == gameState) return kNoList;
        return row.list;
    }
    return kNoList;
}

void NPCCompanionLists::Register(tbActor* npc, const char* bundle, int32 gameState) {
    const int32 list = FindList(bundle, gameState);
    if (list != kNoList) FairyObjectLists::Set(list, npc);
}
