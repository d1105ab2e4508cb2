#include "maps/LevelMapTables.h"

#include "core/tbHash.h"
#include "framework/GameStateTable.h"

namespace LevelMapTables {

namespace {
constexpr const char* kMap = nullptr;
constexpr const char* kNone = " ";
constexpr const char* kMapBundle = "menus/levelMap.anb";
constexpr int32 kHere = GAMESTATE_MENU_LEVELMAP;
constexpr int32 kGuestBattleSetup = GAMESTATE_ENCOUNTER_BRSETUP;
}  // namespace

const MapNodeTypeRow kMapNodeTypes[kNodeTypeCount] = {
    {" ", " ", nullptr, " ", kMap, " ", -1, kNone, kHere, 0, kNodeKind_Plain},
    {"plains", "map_plains", nullptr, "map_unknown", kMap, "stageAlchemyLab", -1, kNone, GAMESTATE_PLAINS, 0x1,
     kNodeKind_Stage},
    {"vuvavaruv", "map_vuvavaruv", nullptr, "map_dorododuzu", kMap, "stageVuvavaruv", -1,
     "dialogue/charPortraitZVK.anb", GAMESTATE_VUVAVARUV, 0x2, kNodeKind_Stage},
    {"skygalleon", "map_flying", nullptr, "map_wamselruzeze", kMap, "stageSkyGalleon", -1,
     "dialogue/charPortraitsWmK.anb", GAMESTATE_SKY_GALLEON, 0x4, kNodeKind_Stage},
    {"cindercitadel", "map_lost", nullptr, "map_sunfelruzeze", kMap, "stageCinderCitadel", -1,
     "dialogue/charPortraitSFK.anb", GAMESTATE_CINDER_CITADEL, 0x8, kNodeKind_Stage},
    {"brassnarwhal", "map_whale", nullptr, "map_rirozudoruzeze", kMap, "stageBrassNarwhal", -1,
     "dialogue/charPortraitsRzK.anb", GAMESTATE_BRASS_NARWHAL, 0x10, kNodeKind_Stage},
    {"alchemylab", "map_lab", nullptr, "map_ridizozedove", kMap, "stageAlchemyLab", -1, "dialogue/charPortraitsDvK.anb",
     GAMESTATE_ALCHEMY_LAB, 0x20, kNodeKind_Stage},
    {"gearworkspire", "map_clockwork", nullptr, "map_pumbisruzeze", kMap, "stagePumbisTower", -1,
     "dialogue/charPortraitPbK.anb", GAMESTATE_GEARWORK_SPIRE, 0x40, kNodeKind_Stage},
    {"villageofdeath", "map_village", nullptr, "map_daveraveruzar", kMap, "stageVillageOfDeath", -1,
     "dialogue/charPortraitDdvK.anb", GAMESTATE_DEATH_VILLAGE, 0x80, kNodeKind_Stage},
    {"derelictfrigate", "map_ship", nullptr, "map_kelbunruzeze", kMap, "stageDerelictFrigate", -1,
     "dialogue/charPortraitsKbK.anb", GAMESTATE_DERELICT_FRIGATE, 0x100, kNodeKind_Stage},
    {"tower1", "map_tower1", nullptr, "map_unknown", kMap, "nodeTower", -1, kNone, GAMESTATE_TOWER_OF_END_1, 0x200,
     kNodeKind_Stage},
    {"tower3", "map_tower3", nullptr, "map_unknown", kMap, "nodeTower", -1, kNone, GAMESTATE_TOWER_OF_END_3, 0x400,
     kNodeKind_Stage},
    {"tower4", "map_tower4", nullptr, "map_unknown", kMap, "nodeHesmalin", -1, "dialogue/charPortraitE.anb",
     GAMESTATE_TOWER_OF_END_4, 0x800, kNodeKind_Stage},
    {"Lvuvavaruv", "map_dorododuzu_lock", nullptr, "map_dorododuzu_lockbeat", kMap, "nodeLock", 0, kNone, kHere, 0x2,
     kNodeKind_Lock},
    {"Lskygalleon", "map_wamselruzeze_lock", nullptr, "map_wamselruzeze_lockbeat", kMap, "nodeLock", 7, kNone, kHere,
     0x4, kNodeKind_Lock},
    {"Lcindercitadel", "map_sunfelruzeze_lock", nullptr, "map_sunfelruzeze_lockbeat", kMap, "nodeLock", 4, kNone, kHere,
     0x8, kNodeKind_Lock},
    {"Lbrassnarwhal", "map_rirozudoruzeze_lock", nullptr, "map_rirozudoruzeze_lockbeat", kMap, "nodeLock", 2, kNone,
     kHere, 0x10, kNodeKind_Lock},
    {"Lalchemylab", "map_ridizozedove_lock", nullptr, "map_ridizozedove_lockbeat", kMap, "nodeLock", 3, kNone, kHere,
     0x20, kNodeKind_Lock},
    {"Lgearworkspire", "map_pumbisruzeze_lock", nullptr, "map_pumbisruzeze_lockbeat", kMap, "nodeLock", 5, kNone, kHere,
     0x40, kNodeKind_Lock},
    {"Lvillageofdeath", "map_daveraveruzar_lock", nullptr, "map_daveraveruzar_lockbeat", kMap, "nodeLock", 1, kNone,
     kHere, 0x80, kNodeKind_Lock},
    {"Lderelictfrigate", "map_kelbunruzeze_lock", nullptr, "map_kelbunruzeze_lockbeat", kMap, "nodeLock", 6, kNone,
     kHere, 0x100, kNodeKind_Lock},
    {"event_01", "map_event_fort", nullptr, kNone, kMap, "nodeEvent", -1, kNone, GAMESTATE_EVENT_01, 0,
     kNodeKind_Event},
    {"vevavuzuking", "map_event_vevavuzu_zova", nullptr, kNone, kMap, "nodeVevavuzu", -1, kNone,
     GAMESTATE_VEVAVUZU_ZOVA, 0, kNodeKind_Event},
    {"halloflaurels", "map_event_hall_of_laurels", nullptr, kNone, kMap, "nodeHallOfLaurels", -1, kNone,
     GAMESTATE_HALL_OF_LAURELS, 0, kNodeKind_Event},
    {"village", "map_event_village", nullptr, kNone, kMap, "nodeVillage", -1, kNone, GAMESTATE_VILLAGE, 0,
     kNodeKind_Village},
    {"armorer", "map_event_armorer", nullptr, kNone, kMap, "nodeVillage2", -1, kNone, GAMESTATE_ARMORER, 0,
     kNodeKind_Event},
    {"sp_arena", "map_event_sp_arena", nullptr, kNone, kMap, "nodePassby", -1, kNone, GAMESTATE_SP_ARENA, 0,
     kNodeKind_Event},
    {"catapult", "map_event_catapult", nullptr, kNone, kMap, "nodeCatapult", -1, kNone, GAMESTATE_CATAPULT, 0,
     kNodeKind_Event},
    {"relic_01", "map_event_relic_1", "DVK_map_event_relic_1", kNone, kMap, "nodeRelicChallenge", -1, kNone,
     GAMESTATE_RELIC_1, 0x80000, kNodeKind_Event},
    {"relic_02", "map_event_relic_2", "DVK_map_event_relic_2", kNone, kMap, "nodeRelicChallenge", -1, kNone,
     GAMESTATE_RELIC_2, 0x100000, kNodeKind_Event},
    {"relic_03", "map_event_relic_3", "DVK_map_event_relic_3", kNone, kMap, "nodeRelicChallenge", -1, kNone,
     GAMESTATE_RELIC_3, 0x200000, kNodeKind_Event},
    {"brakkle_arena", "map_event_brakkle", nullptr, kNone, "menus/nodeBrakkles.anb", "nodeBrakkle", -1, kNone,
     kGuestBattleSetup, 0, kNodeKind_Event},
};

const MapEncounterTypeRow kMapEncounterTypes[kEncounterTypeCount] = {
    {0, GAMESTATE_ENCOUNTER_01, kMapBundle, "enemyMarker", 0, 0, "", 0},
    {0x2, GAMESTATE_ENCOUNTER_02, kMapBundle, "enemyMarker", 130, 0, "plains", 0},
    {0x1, GAMESTATE_ENCOUNTER_01, kMapBundle, "enemyMarker", 40, 1, "halloflaurels", kEncounterFlag_Late},
    {0x4, GAMESTATE_BONUS_1, kMapBundle, "bonusMarker", 2, 0, "vuvavaruv", kEncounterFlag_Stationary},
    {0x8, GAMESTATE_BONUS_2, kMapBundle, "bonusMarker", 16, 0, "brassnarwhal", kEncounterFlag_Stationary},
    {0x40, GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, kMapBundle, "doderUvedirMarker", 56, 1, "node_fnk", kEncounterFlag_Late},
    {0x400, GAMESTATE_ENCOUNTER_RIRIR, kMapBundle, "ririrMarker", 56, 0, "node_ririr", 0},
    {0x100, GAMESTATE_ENCOUNTER_RADAR, kMapBundle, "radarMarker", 56, 0, "node_radar", kEncounterFlag_Late},
    {0x200, GAMESTATE_ENCOUNTER_BOLT, kMapBundle, "boltMarker", 324, 0, "node_bolt", kEncounterFlag_Late},
};

const MapMilestoneRow kMilestones[kMilestoneCount] = {
    {"milestone_0", 0, 0, 0, 0},           {"milestone_1", 0, 0, 0, 0},         {"milestone_2", 0, 0, 0, 0},
    {"milestone_3", 0, 0, 0, 0},           {"milestone_4", 0, 0, 0, 0},         {"milestone_5", 0x7ff, 0, 0x20000, 0},
    {"milestone_6", 0x800, 0, 0x40000, 0}, {"cameo_1", 0, 0, kCameoFlagLow, 0},
};

const MapCoverPointRow kMapCoverPoints[kCoverPointCount] = {
    {"cover_0", 0}, {"cover_1", 0x1}, {"cover_2", 0x83}, {"cover_3", 0xbb}, {"cover_4", 0x1ff},
};

const MapExitLinkRow kMapExitLinks[kExitLinkCount] = {
    {"_____", "_____", 0, 0},      {"1_exit_2", "2_start", 1, 2}, {"2_exit_1", "1_end", 2, 1},
    {"2_exit_2", "3_start", 2, 3}, {"3_exit_1", "2_end", 3, 2},   {"3_exit_2", "4_start", 3, 4},
    {"4_exit_1", "3_end", 4, 3},
};

const char* const kAirshipNodes[kAirshipNodeCount] = {"airship_0", "airship_1", "airship_2", "airship_3"};

const char* const kMapStartNodes[kAreaCount] = {"w1_plains_1", "2_start", "3_start", "4_start"};

const MapAreaLayerRow kMapAreaLayers[kAreaCount] = {
    {{0, 0, 0x8000000, 0}, 1, {0, 0, 0}, "0_node", "0_path", "0_spline", "0_cloudcover", "cover_1"},
    {{0, 0, 0, 0}, 1, {0, 0, 0}, nullptr, nullptr, nullptr, "1_cloudcover", "1_cloudcover_1"},
    {{0, 0, 0, 0}, 1, {0, 0, 0}, "icons2_0", "paths2_0", "map2_0", "2_cloudcover", nullptr},
    {{0, 0, 0, 0}, 1, {0, 0, 0}, "icons3_0", "paths3_0", "map3_0", "3_cloudcover", nullptr},
};

const char* const kMapCloudCovers[kAreaCount][kCloudCoversPerArea] = {
    {"0_cloudcover_0", "0_cloudcover_2", nullptr},
    {"1_cloudcover_0", "1_cloudcover_2", nullptr},
    {"2_cloudcover_0", "2_cloudcover_2", nullptr},
    {"3_cloudcover_0", "3_cloudcover_2", nullptr},
};

uint32 NameHash(const char* name) { return tbHash::HashString(name); }

namespace {

HashedTables BuildHashed() {
    HashedTables h = {};
    for (int32 i = 0; i < kMilestoneCount; ++i) h.milestones[i] = NameHash(kMilestones[i].name);
    for (int32 i = 0; i < kExitLinkCount; ++i) {
        h.exitNodes[i] = NameHash(kMapExitLinks[i].exitNode);
        h.arrivalNodes[i] = NameHash(kMapExitLinks[i].destinationNode);
    }
    for (int32 i = 0; i < kAirshipNodeCount; ++i) h.airshipNodes[i] = NameHash(kAirshipNodes[i]);
    for (int32 a = 0; a < kAreaCount; ++a) {
        h.startNodes[a] = NameHash(kMapStartNodes[a]);
        const MapAreaLayerRow& row = kMapAreaLayers[a];
        const char* layers[3] = {row.layerA, row.layerB, row.layerC};
        for (int32 l = 0; l < 3; ++l) h.areaLayers[a][l] = NameHash(layers[l]);
        for (int32 c = 0; c < kCloudCoversPerArea; ++c) h.cloudCovers[a][c] = NameHash(kMapCloudCovers[a][c]);
    }
    return h;
}

}  // namespace

const HashedTables& GetHashed() {
    static const HashedTables s_hashed = BuildHashed();
    return s_hashed;
}

int32 FindNodeType(uint32 nameHash) {
    for (int32 i = 0; i < kNodeTypeCount; ++i) {
        if (NameHash(kMapNodeTypes[i].name) == nameHash) return i;
    }
    return 0;
}

int32 FindMilestone(uint32 groupHash) {
    const HashedTables& h = GetHashed();
    for (int32 i = 0; i < kMilestoneCount; ++i) {
        if (h.milestones[i] == groupHash) return i;
    }
    return -1;
}

const char* GetNodeTitleKey(int32 type, uint32 playerType) {
    constexpr uint32 kHeroAlchemist = 1;
    constexpr uint32 kHeroReaper = 2;
    if (type < 0 || type >= kNodeTypeCount) type = 0;
    if (playerType == kHeroReaper && type == 11) return "ddvk_map_sepia_1";
    if (playerType == kHeroReaper && type == 13) return "ddvk_map_sepia_2";
    const MapNodeTypeRow& row = kMapNodeTypes[type];
    if (playerType == kHeroAlchemist && row.altTitleKey) return row.altTitleKey;
    return row.titleKey;
}

int32 FindExitLink(uint32 key) {
    const HashedTables& h = GetHashed();
    for (int32 i = 1; i < kExitLinkCount; ++i) {
        if (h.exitNodes[i] == key) return i;
    }
    return 0;
}

int32 FindArrivalLink(uint32 key) {
    const HashedTables& h = GetHashed();
    for (int32 i = 0; i < kExitLinkCount; ++i) {
        if (h.arrivalNodes[i] == key) return i;
    }
    return -1;
}

}  // namespace LevelMapTables
