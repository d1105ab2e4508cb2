#include "framework/ZovaMapNodeDefs.h"

#include "framework/GameStateTable.h"

namespace {
/// The map's own bundle.
constexpr const char* kZovaMapOwnBundle = nullptr;
constexpr uint64 ZovaMapDefsBit(int32 n) { return uint64(1) << n; }
}  // namespace

const ZovaMapNodeRecord ZovaDefines::kZovaMapNodes[ZovaDefines::kZovaMapNodeCount] = {
    {" ", GAMESTATE_MENU_LEVELMAP, -1, 1, 0, " ", GAMESTATE_ZVK_BALLOON_PLAINS, kZovaMapOwnBundle, " ", -1, " ",
     ZovaNodeKind::kKind_Plain, 0},  // 0
    {"airship", GAMESTATE_ZVK_AIRSHIP, -1, 1, ZovaMapDefsBit(43), "zova_map_airship", GAMESTATE_ZVK_BALLOON_PLAINS,
     kZovaMapOwnBundle, " ", -1, "cards/charPortraitRoosterGent.anb", ZovaNodeKind::kKind_Home, 0},  // 1
    {"zovaHome", GAMESTATE_ZVK_HOUSE, 1, 0, ZovaMapDefsBit(0), "zova_w1_house", GAMESTATE_ZVK_BALLOON_PLAINS,
     kZovaMapOwnBundle, "nodeHouse", -1, " ", ZovaNodeKind::kKind_Home, 0},  // 2
    {"w1_plains_1", GAMESTATE_ZVK_WORLD1_PLAINS_1, 1, 1, ZovaMapDefsBit(0), "zova_w1_plains_1",
     GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, kZovaMapOwnBundle, "stagePlains1", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 3
    {"w1_plains_2", GAMESTATE_ZVK_WORLD1_PLAINS_2, 1, 1, ZovaMapDefsBit(1), "zova_w1_plains_2",
     GAMESTATE_ZVK_BALLOON_PLAINS, kZovaMapOwnBundle, "stagePlains2", -1, " ", ZovaNodeKind::kKind_Stage, 0},  // 4
    {"w1_plains_boss", GAMESTATE_ZVK_WORLD1_PLAINS_BOSS, 1, 1, ZovaMapDefsBit(2), "zova_w1_plains_boss",
     GAMESTATE_ZVK_BALLOON_PLAINS_NIGHT, kZovaMapOwnBundle, "stagePlains3", -1, "dialogue/charPortraitDdvK.anb",
     ZovaNodeKind::kKind_Stage, 0},  // 5
    {"w1_ossuary_1", GAMESTATE_ZVK_WORLD1_OSSUARY_1, 1, 1, ZovaMapDefsBit(3), "zova_w1_ossuary_1",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kZovaMapOwnBundle, "stageVillageOfDeath1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 6
    {"w1_ossuary_2", GAMESTATE_ZVK_WORLD1_OSSUARY_2, 1, 1, ZovaMapDefsBit(4), "zova_w1_ossuary_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kZovaMapOwnBundle, "stageVillageOfDeath2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 7
    {"w1_vuvavaruv_1", GAMESTATE_ZVK_WORLD1_VUVAVARUV_1, 1, 1, ZovaMapDefsBit(5), "zova_w1_vuvavaruv_1",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kZovaMapOwnBundle, "stageVuvavaruv1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 8
    {"w1_vuvavaruv_2", GAMESTATE_ZVK_WORLD1_VUVAVARUV_2, 1, 1, ZovaMapDefsBit(6), "zova_w1_vuvavaruv_2",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kZovaMapOwnBundle, "stageVuvavaruv2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 9
    {"w1_vuvavaruv_boss", GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, 1, 1, ZovaMapDefsBit(7), "zova_w1_vuvavaruv_boss",
     GAMESTATE_ZVK_DADTALK_VUVAVARUV, kZovaMapOwnBundle, "nodeZovaVuvavaruv", -1, "cards/charPortraitZova.anb",
     ZovaNodeKind::kKind_Stage, 0},  // 10
    {"w1_relic_1", GAMESTATE_ZVK_WORLD1_RELIC_1, 1, 1, ZovaMapDefsBit(8), "zova_w1_relic_1",
     GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, kZovaMapOwnBundle, "heirloomChallenge", -1, " ",
     ZovaNodeKind::kKind_Heirloom, 0},  // 11
    {"w1_relic_2", GAMESTATE_ZVK_WORLD1_RELIC_2, 1, 1, ZovaMapDefsBit(9), "zova_w1_relic_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 12
    {"w1_relic_3", GAMESTATE_ZVK_WORLD1_RELIC_3, 1, 1, ZovaMapDefsBit(10), "zova_w1_relic_3",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 13
    {"w1_card_1", GAMESTATE_ZVK_WORLD1_CARD_1, 1, 1, ZovaMapDefsBit(11), "zova_w1_card_1",
     GAMESTATE_ZVK_BALLOON_CARD_NIGHT, kZovaMapOwnBundle, "nodeCardW1", -1, " ", ZovaNodeKind::kKind_CardHouse,
     0},  // 14
    {"w1_screen_1", GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1, 1, 0, ZovaMapDefsBit(1), "zova_w1_screenevent_1",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kZovaMapOwnBundle, "screenEventCard", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 15
    {"w1_screen_2", GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2, 1, 0, ZovaMapDefsBit(5), "zova_w1_screenevent_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kZovaMapOwnBundle, "screenEventGem", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 16
    {"w1_rollCourse", GAMESTATE_ZVK_WORLD1_ROLL_COURSE, 1, 0, ZovaMapDefsBit(21), "zova_w1_rollcourse",
     GAMESTATE_ZVK_BALLOON_CARD_NIGHT, kZovaMapOwnBundle, "screenEventGem", -1, " ", ZovaNodeKind::kKind_RollCourse,
     0},  // 17
    {"bigGhost", GAMESTATE_ZVK_ENCOUNTER_GHOST, 1, 0, ZovaMapDefsBit(13), "zova_w1_bigGhost",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kZovaMapOwnBundle, "nodeGhostHouse", -1, " ", ZovaNodeKind::kKind_GhostHouse,
     0},  // 18
    {"w2_blastworks_1", GAMESTATE_ZVK_WORLD2_BLASTWORKS_1, 2, 1, ZovaMapDefsBit(12), "zova_w2_blastworks_1",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kZovaMapOwnBundle, "stageAlchemyLab1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 19
    {"w2_blastworks_2", GAMESTATE_ZVK_WORLD2_BLASTWORKS_2, 2, 1, ZovaMapDefsBit(13), "zova_w2_blastworks_2",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kZovaMapOwnBundle, "stageAlchemyLab2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 20
    {"w2_blastworks_3", GAMESTATE_ZVK_WORLD2_BLASTWORKS_3, 2, 1, ZovaMapDefsBit(14), "zova_w2_blastworks_3",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kZovaMapOwnBundle, "stageAlchemyLab3", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 21
    {"w2_brassnarwhal_1", GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_1, 2, 1, ZovaMapDefsBit(15), "zova_w2_brassnarwhal_1",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kZovaMapOwnBundle, "stageBrassNarwhal1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 22
    {"w2_brassnarwhal_2", GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_2, 2, 1, ZovaMapDefsBit(16), "zova_w2_brassnarwhal_2",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kZovaMapOwnBundle, "stageBrassNarwhal2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 23
    {"w2_cindercitadel_1", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_1, 2, 1, ZovaMapDefsBit(17), "zova_w2_cindercitadel_1",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kZovaMapOwnBundle, "stageCinderCitadel1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 24
    {"w2_cindercitadel_2", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_2, 2, 1, ZovaMapDefsBit(18), "zova_w2_cindercitadel_2",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kZovaMapOwnBundle, "stageCinderCitadel2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 25
    {"w2_cindercitadel_3", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_3, 2, 1, ZovaMapDefsBit(19), "zova_w2_cindercitadel_3",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kZovaMapOwnBundle, "stageCinderCitadel3", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 26
    {"w2_vevavuzu_1", GAMESTATE_ZVK_WORLD2_VEVAVUZU_1, 2, 1, ZovaMapDefsBit(20), "zova_w2_vevavuzu_1",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kZovaMapOwnBundle, "stageVevavuzu1", -1, " ", ZovaNodeKind::kKind_Stage, 1},  // 27
    {"w2_vevavuzu_2", GAMESTATE_ZVK_WORLD2_VEVAVUZU_2, 2, 1, ZovaMapDefsBit(21), "zova_w2_vevavuzu_2",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kZovaMapOwnBundle, "stageVevavuzu2", -1, " ", ZovaNodeKind::kKind_Stage, 0},  // 28
    {"w2_vevavuzu_boss", GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, 2, 1, ZovaMapDefsBit(22), "zova_w2_vevavuzu_boss",
     GAMESTATE_ZVK_DADTALK_VEVAVUZU, kZovaMapOwnBundle, "nodeVevavuzuZova", -1, "cards/charPortraitVevavuzuZova.anb",
     ZovaNodeKind::kKind_Stage, 0},  // 29
    {"w2_relic_1", GAMESTATE_ZVK_WORLD2_RELIC_1, 2, 1, ZovaMapDefsBit(23), "zova_w2_relic_1",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 30
    {"w2_relic_2", GAMESTATE_ZVK_WORLD2_RELIC_2, 2, 1, ZovaMapDefsBit(24), "zova_w2_relic_2",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 31
    {"w2_relic_3", GAMESTATE_ZVK_WORLD2_RELIC_3, 2, 1, ZovaMapDefsBit(25), "zova_w2_relic_3",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 32
    {"w2_card_1", GAMESTATE_ZVK_WORLD2_CARD_1, 2, 1, ZovaMapDefsBit(26), "zova_w2_card_1",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kZovaMapOwnBundle, "nodeCardW2", -1, " ", ZovaNodeKind::kKind_CardHouse,
     0},  // 33
    {"w2_screen_1", GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_1, 2, 0, ZovaMapDefsBit(22), "zova_w2_screenevent_1",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kZovaMapOwnBundle, "screenEventGem", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 34
    {"w2_screen_2", GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_2, 2, 0, ZovaMapDefsBit(23), "zova_w2_screenevent_2",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kZovaMapOwnBundle, "screenEventCard", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 35
    {"w3_derelictfrigate_1", GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_1, 3, 1, ZovaMapDefsBit(27),
     "zova_w3_derelictfrigate_1", GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kZovaMapOwnBundle, "stageDerelictFrigate1", -1,
     " ", ZovaNodeKind::kKind_Stage, 0},  // 36
    {"w3_derelictfrigate_2", GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_2, 3, 1, ZovaMapDefsBit(28),
     "zova_w3_derelictfrigate_2", GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kZovaMapOwnBundle, "stageDerelictFrigate2", -1,
     " ", ZovaNodeKind::kKind_Stage, 1},  // 37
    {"w3_gearworkspire_1", GAMESTATE_ZVK_WORLD3_CLOCKWORK_1, 3, 1, ZovaMapDefsBit(29), "zova_w3_gearworkspire_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kZovaMapOwnBundle, "stagePumbisTower1", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 38
    {"w3_gearworkspire_2", GAMESTATE_ZVK_WORLD3_CLOCKWORK_2, 3, 1, ZovaMapDefsBit(30), "zova_w3_gearworkspire_2",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kZovaMapOwnBundle, "stagePumbisTower2", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 39
    {"w3_skygalleon_1", GAMESTATE_ZVK_WORLD3_SKYGALLEON_1, 3, 1, ZovaMapDefsBit(31), "zova_w3_skygalleon_1",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kZovaMapOwnBundle, "stageSkyGalleon1", -1, " ", ZovaNodeKind::kKind_Stage,
     1},  // 40
    {"w3_skygalleon_2", GAMESTATE_ZVK_WORLD3_SKYGALLEON_2, 3, 1, ZovaMapDefsBit(32), "zova_w3_skygalleon_2",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kZovaMapOwnBundle, "stageSkyGalleon2", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 41
    {"w3_skygalleon_3", GAMESTATE_ZVK_WORLD3_SKYGALLEON_3, 3, 1, ZovaMapDefsBit(33), "zova_w3_skygalleon_3",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kZovaMapOwnBundle, "stageSkyGalleon3", -1, " ", ZovaNodeKind::kKind_Stage,
     0},  // 42
    {"w3_hawfel_2", GAMESTATE_ZVK_WORLD3_HAWFEL_2, 3, 1, ZovaMapDefsBit(34), "zova_w3_hawfel_2",
     GAMESTATE_ZVK_BALLOON_HAWFEL, kZovaMapOwnBundle, "stageHawfel2", -1, " ", ZovaNodeKind::kKind_Stage, 0},  // 43
    {"w3_hawfel_boss", GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, 3, 1, ZovaMapDefsBit(35), "zova_w3_hawfel_boss",
     GAMESTATE_ZVK_DADTALK_HAWFEL, kZovaMapOwnBundle, "nodeZovaHawfel", -1, "dialogue/charPortraitZovaHawfel.anb",
     ZovaNodeKind::kKind_Stage, 0},  // 44
    {"w3_card_1", GAMESTATE_ZVK_WORLD3_CARD_1, 3, 1, ZovaMapDefsBit(37), "zova_w3_card_1", GAMESTATE_ZVK_BALLOON_HAWFEL,
     kZovaMapOwnBundle, "nodeCardW3", -1, " ", ZovaNodeKind::kKind_CardHouse, 0},  // 45
    {"w3_relic_1", GAMESTATE_ZVK_WORLD3_RELIC_1, 3, 1, ZovaMapDefsBit(36), "zova_w3_relic_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kZovaMapOwnBundle, "heirloomChallenge", -1, " ", ZovaNodeKind::kKind_Heirloom,
     0},  // 46
    {"w3_screen_1", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1, 3, 0, ZovaMapDefsBit(25), "zova_w3_screenevent_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kZovaMapOwnBundle, "screenEventGem", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 47
    {"w3_screen_2", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_2, 3, 0, ZovaMapDefsBit(26), "zova_w3_screenevent_2",
     GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kZovaMapOwnBundle, "screenEventGem", -1, " ",
     ZovaNodeKind::kKind_ScreenEvent, 0},  // 48
    {"w3_screen_3", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_3, 3, 0, ZovaMapDefsBit(27), "zova_w3_screenevent_3",
     GAMESTATE_ZVK_BALLOON_HAWFEL, kZovaMapOwnBundle, "screenEventCard", -1, " ", ZovaNodeKind::kKind_ScreenEvent,
     0},  // 49
    {"hambesk", GAMESTATE_ZVK_ENCOUNTER_HAMBESK, 3, 0, ZovaMapDefsBit(12), "zova_w3_hat", GAMESTATE_ZVK_BALLOON_HAWFEL,
     kZovaMapOwnBundle, "nodeFancyShop", -1, " ", ZovaNodeKind::kKind_FancyShop, 0},  // 50
    {"rose", GAMESTATE_ZVK_ENCOUNTER_WAMSEL, 3, 0, ZovaMapDefsBit(19), "zova_w3_rose", GAMESTATE_ZVK_BALLOON_SKYGALLEON,
     kZovaMapOwnBundle, "screenEventGem", -1, " ", ZovaNodeKind::kKind_Rose, 0},  // 51
    {"w4_tower_1", GAMESTATE_ZVK_WORLD4_TOWER_1, 4, 1, ZovaMapDefsBit(38), "zova_w4_tower_1",
     GAMESTATE_ZVK_BALLOON_TOWER, kZovaMapOwnBundle, "stageTower1", -1, " ", ZovaNodeKind::kKind_Stage, 1},  // 52
    {"w4_tower_2", GAMESTATE_ZVK_WORLD4_TOWER_2, 4, 1, ZovaMapDefsBit(39), "zova_w4_tower_2",
     GAMESTATE_ZVK_BALLOON_TOWER, kZovaMapOwnBundle, "stageTower2", -1, " ", ZovaNodeKind::kKind_Stage, 0},  // 53
    {"w4_tower_3", GAMESTATE_ZVK_WORLD4_TOWER_3, 4, 1, ZovaMapDefsBit(40), "zova_w4_tower_3",
     GAMESTATE_ZVK_BALLOON_TOWER, kZovaMapOwnBundle, "stageTower3", -1, " ", ZovaNodeKind::kKind_Stage, 0},  // 54
    {"w4_tower_4", GAMESTATE_ZVK_WORLD4_TOWER_4, 4, 1, ZovaMapDefsBit(41), "zova_w4_tower_4",
     GAMESTATE_ZVK_BALLOON_TOWER, kZovaMapOwnBundle, "nodeHesmalin", -1, "dialogue/charPortraitE.anb",
     ZovaNodeKind::kKind_Stage, 0},  // 55
    {"w4_card_1", GAMESTATE_ZVK_WORLD4_CARD_1, 4, 1, ZovaMapDefsBit(42), "zova_w4_card_1", GAMESTATE_ZVK_BALLOON_TOWER,
     kZovaMapOwnBundle, "nodeCardW4", -1, " ", ZovaNodeKind::kKind_CardHouse, 0},  // 56
};

const ZovaMapEncounterRecord ZovaDefines::kZovaMapEncounters[ZovaDefines::kZovaMapEncounterCount] = {
    {0u, GAMESTATE_ENCOUNTER_01, -1, "menus/levelMapZova.anb", "enemyMarker", 0, 0u, 0, nullptr, 0, 0.0f},  // 0
    {0x200u, GAMESTATE_ZVK_ENCOUNTER_BOLT, 1, "menus/levelMapZova.anb", "boltMarker", 0, 0x2000u, 0, "bolt_spawn", 0,
     0.0f},  // 1
    {0x100u, GAMESTATE_ZVK_ENCOUNTER_RADAR, 1, "menus/levelMapZova.anb", "radarMarker", ZovaMapDefsBit(11), 0u, 0,
     "radar_spawn", 0, 720.0f},  // 2
    {0x4u, GAMESTATE_ZVK_WORLD1_GEM_1, 1, "menus/levelMapZova.anb", "bonusMarker", ZovaMapDefsBit(2), 0u, 0,
     "w1_gem_1_spawn", 0, 0.0f},  // 3
    {0x10000u, GAMESTATE_ZVK_ENCOUNTER_RIROZUDO, 2, "menus/levelMapZova.anb", "bonusMarker", ZovaMapDefsBit(16), 0u, 0,
     "rirozudo_spawn", 0, 0.0f},  // 4
    {0x4000u, GAMESTATE_ZVK_ENCOUNTER_DEVOVE, 2, "menus/levelMapZova.anb", "devoveMarker",
     ZovaMapDefsBit(12) | ZovaMapDefsBit(13) | ZovaMapDefsBit(14), 0u, 0, "w2_card_1", 0, 0.0f},  // 5
    {0x8000u, GAMESTATE_ZVK_ENCOUNTER_SUNFEL, 2, "menus/levelMapZova.anb", "sunfelMarker", ZovaMapDefsBit(18), 0u, 0,
     "sunfel_spawn", 0, 0.0f},  // 6
    {0x20000u, GAMESTATE_ZVK_ENCOUNTER_KELBUN, 3, "menus/levelMapZova.anb", "kelbunMarker", ZovaMapDefsBit(28), 0u, 2,
     "kelbun_spawn", 0, 0.0f},  // 7
    {0x40000u, GAMESTATE_ZVK_ENCOUNTER_PUMBIS, 3, "menus/levelMapZova.anb", "pumbisMarker",
     ZovaMapDefsBit(29) | ZovaMapDefsBit(32), 0u, 0, "pumbis_spawn", 0, 0.0f},  // 8
    {0x10u, GAMESTATE_ZVK_WORLD3_GEM_1, 3, "menus/levelMapZova.anb", "bonusMarker", ZovaMapDefsBit(36), 0u, 0,
     "w3_gem_1_spawn", 0, 3600.0f},  // 9
    {0x80u, GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 3, "menus/ddvkMapMarker.anb", "idle", ZovaMapDefsBit(33), 0u, 0,
     "devedid_spawn", 1, 0.0f},  // 10
};
