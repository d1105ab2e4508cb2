#include "towns/TowerHubBGMap.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "scene/tbSpawnPoint.h"

namespace {

using Location = TowerHubBGMap::Location;

constexpr Location kMapLocations[TowerHubBGMap::kLocationCount] = {
    {" ", " ", " ", " ", -1, " ", 116, 0, 0},
    {"plains", "map_plains", "map_unknown", "stageAlchemyLab", -1, " ", 13, 0x1, 1},
    {"vuvavaruv", "map_vuvavaruv", "map_dorododuzu", "stageVuvavaruv", -1, "dialogue/charPortraitZVK.anb", 14, 0x2, 1},
    {"skygalleon", "map_flying", "map_wamselruzeze", "stageSkyGalleon", -1, "dialogue/charPortraitsWmK.anb", 21, 0x4,
     1},
    {"cindercitadel", "map_lost", "map_sunfelruzeze", "stageCinderCitadel", -1, "dialogue/charPortraitSFK.anb", 18, 0x8,
     1},
    {"brassnarwhal", "map_whale", "map_rirozudoruzeze", "stageBrassNarwhal", -1, "dialogue/charPortraitsRzK.anb", 17,
     0x10, 1},
    {"alchemylab", "map_lab", "map_ridizozedove", "stageAlchemyLab", -1, "dialogue/charPortraitsDvK.anb", 16, 0x20, 1},
    {"gearworkspire", "map_clockwork", "map_pumbisruzeze", "stagePumbisTower", -1, "dialogue/charPortraitPbK.anb", 19,
     0x40, 1},
    {"villageofdeath", "map_village", "map_daveraveruzar", "stageVillageOfDeath", -1, "dialogue/charPortraitDdvK.anb",
     15, 0x80, 1},
    {"derelictfrigate", "map_ship", "map_kelbunruzeze", "stageDerelictFrigate", -1, "dialogue/charPortraitsKbK.anb", 20,
     0x100, 1},
    {"tower1", "map_tower1", "map_unknown", "nodeTower", -1, " ", 22, 0x200, 1},
    {"tower3", "map_tower3", "map_unknown", "nodeTower", -1, " ", 23, 0x400, 1},
    {"tower4", "map_tower4", "map_unknown", "nodeHesmalin", -1, "dialogue/charPortraitE.anb", 24, 0x800, 1},
    {"Lvuvavaruv", "map_dorododuzu_lock", "map_dorododuzu_lockbeat", "nodeLock", 0, " ", 116, 0x2, 4},
};

/// The locations the tower's ending fly-by shows completed, whatever the save holds.
constexpr const char* kFlybyCompleted[] = {"gearworkspire", "derelictfrigate", "cindercitadel"};
constexpr const char* kCompleteSuffix = "Complete";
constexpr size_t kSequenceNameSize = 64;

}  // namespace

const TowerHubBGMap::Location& TowerHubBGMap::GetLocation(int32 index) {
    return kMapLocations[(index >= 0 && index < kLocationCount) ? index : 0];
}

uint32 TowerHubBGMap::GetStageMask(int32 gameState) {
    for (const Location& row : kMapLocations)
        if (row.kind == 1 && row.gameState == gameState) return row.progressMask;
    return 0;
}

bool TowerHubBGMap::IsCompleted(const char* loc, int32 gameState, uint64 progressFlags) {
    if (!loc) return false;
    if (gameState == GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB) {
        for (const char* name : kFlybyCompleted)
            if (std::strcmp(loc, name) == 0) return true;
        return false;
    }
    const uint32 low = uint32(progressFlags);
    for (const Location& row : kMapLocations)
        if (std::strcmp(loc, row.name) == 0 && (low & row.progressMask) == row.progressMask) return true;
    return false;
}

TowerHubBGMap::TowerHubBGMap(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                             int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    m_useTint = true;
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    if (!spawnPoint) return;
    const char* loc = spawnPoint->GetProperty("LOC");
    if (!loc) {
        tbLog("TowerHubBGMap: a map tile without its \"LOC\" shows its plain look\n");
        return;
    }
    const char* sequence = spawnPoint->GetProperty("animSequence");
    char completed[kSequenceNameSize];
    std::snprintf(completed, sizeof completed, "%s%s", sequence ? sequence : "", kCompleteSuffix);
    if (m_pAnim && IsCompleted(loc, tbGameFlow::GetState(), SaveManager::GetSaveSlot().uProgressFlags))
        m_pAnim->PlaySequence(completed, -1, 1.0f, false);
}

TowerHubBGMap::~TowerHubBGMap() = default;
