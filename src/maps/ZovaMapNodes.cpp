#include "maps/ZovaMapNodes.h"

#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapTables.h"

namespace {
constexpr const char* kMap = nullptr;

constexpr uint64 ZovaMapNodesBit(int32 n) { return uint64(1) << n; }

constexpr uint32 kZovaMapNodesDialogue_CardHouseOpen = 1u << 27;
constexpr uint32 kZovaMapNodesMealTicket_Rose = 0x1000u;

bool Meets(uint64 mask, uint64 flags) { return (mask & flags) != 0; }
bool FullyMeets(uint64 mask, uint64 flags) { return (mask & flags) == mask; }

bool TestsByStageFlag(int32 kind) {
    switch (kind) {
        case ZovaMapNodes::kKind_Stage:
        case ZovaMapNodes::kKind_ScreenEvent:
        case ZovaMapNodes::kKind_Heirloom:
        case ZovaMapNodes::kKind_Relic:
        case ZovaMapNodes::kKind_FancyShop:
        case ZovaMapNodes::kKind_GhostHouse:
        case ZovaMapNodes::kKind_RollCourse: return true;
        default: return false;
    }
}

struct CardHouseAnim {
    int32 gameState;
    const char* anim;
};
constexpr CardHouseAnim kCardHouseAnims[] = {
    {GAMESTATE_ZVK_WORLD2_CARD_1, "nodeCardCompleteW2"},
    {GAMESTATE_ZVK_WORLD3_CARD_1, "nodeCardCompleteW3"},
    {GAMESTATE_ZVK_WORLD4_CARD_1, "nodeCardCompleteW4"},
};

struct StatePair {
    int32 from, to;
};
constexpr StatePair kBossIntros[] = {
    {GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV},
    {GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU},
    {GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, GAMESTATE_ZVK_BOSSINTRO_HAWFEL},
    {GAMESTATE_ZVK_WORLD4_TOWER_4, GAMESTATE_ZVK_BOSSINTRO_HESMALIN},
};
/// The father talks give way to their area's balloon when the talk is not wanted.
constexpr StatePair kFatherTalkBalloons[] = {
    {GAMESTATE_ZVK_DADTALK_VUVAVARUV, GAMESTATE_ZVK_BALLOON_VUVAVARUV},
    {GAMESTATE_ZVK_DADTALK_VEVAVUZU, GAMESTATE_ZVK_BALLOON_VEVAVUZU},
    {GAMESTATE_ZVK_DADTALK_HAWFEL, GAMESTATE_ZVK_BALLOON_HAWFEL},
};
/// Off the table, the balloon of the world (from 0); row 3's balloon for world 0 and beyond.
constexpr int32 kWorldBalloons[] = {GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, GAMESTATE_ZVK_BALLOON_VEVAVUZU,
                                    GAMESTATE_ZVK_BALLOON_HAWFEL, GAMESTATE_ZVK_BALLOON_TOWER};
}  // namespace

const ZovaMapNodeRecord ZovaMapNodes::kNodes[kNodeCount] = {
    {" ", GAMESTATE_MENU_LEVELMAP, -1, 1, 0, " ", GAMESTATE_ZVK_BALLOON_PLAINS, kMap, " ", -1, " ", kKind_Plain,
     0},  // 0
    {"airship", GAMESTATE_ZVK_AIRSHIP, -1, 1, ZovaMapNodesBit(43), "zova_map_airship", GAMESTATE_ZVK_BALLOON_PLAINS,
     kMap, " ", -1, "cards/charPortraitRoosterGent.anb", kKind_Home, 0},  // 1
    {"zovaHome", GAMESTATE_ZVK_HOUSE, 1, 0, ZovaMapNodesBit(0), "zova_w1_house", GAMESTATE_ZVK_BALLOON_PLAINS, kMap,
     "nodeHouse", -1, " ", kKind_Home, 0},  // 2
    {"w1_plains_1", GAMESTATE_ZVK_WORLD1_PLAINS_1, 1, 1, ZovaMapNodesBit(0), "zova_w1_plains_1",
     GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, kMap, "stagePlains1", -1, " ", kKind_Stage, 0},  // 3
    {"w1_plains_2", GAMESTATE_ZVK_WORLD1_PLAINS_2, 1, 1, ZovaMapNodesBit(1), "zova_w1_plains_2",
     GAMESTATE_ZVK_BALLOON_PLAINS, kMap, "stagePlains2", -1, " ", kKind_Stage, 0},  // 4
    {"w1_plains_boss", GAMESTATE_ZVK_WORLD1_PLAINS_BOSS, 1, 1, ZovaMapNodesBit(2), "zova_w1_plains_boss",
     GAMESTATE_ZVK_BALLOON_PLAINS_NIGHT, kMap, "stagePlains3", -1, "dialogue/charPortraitDdvK.anb", kKind_Stage,
     0},  // 5
    {"w1_ossuary_1", GAMESTATE_ZVK_WORLD1_OSSUARY_1, 1, 1, ZovaMapNodesBit(3), "zova_w1_ossuary_1",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kMap, "stageVillageOfDeath1", -1, " ", kKind_Stage, 1},  // 6
    {"w1_ossuary_2", GAMESTATE_ZVK_WORLD1_OSSUARY_2, 1, 1, ZovaMapNodesBit(4), "zova_w1_ossuary_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kMap, "stageVillageOfDeath2", -1, " ", kKind_Stage, 0},  // 7
    {"w1_vuvavaruv_1", GAMESTATE_ZVK_WORLD1_VUVAVARUV_1, 1, 1, ZovaMapNodesBit(5), "zova_w1_vuvavaruv_1",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kMap, "stageVuvavaruv1", -1, " ", kKind_Stage, 1},  // 8
    {"w1_vuvavaruv_2", GAMESTATE_ZVK_WORLD1_VUVAVARUV_2, 1, 1, ZovaMapNodesBit(6), "zova_w1_vuvavaruv_2",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kMap, "stageVuvavaruv2", -1, " ", kKind_Stage, 0},  // 9
    {"w1_vuvavaruv_boss", GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, 1, 1, ZovaMapNodesBit(7), "zova_w1_vuvavaruv_boss",
     GAMESTATE_ZVK_DADTALK_VUVAVARUV, kMap, "nodeZovaVuvavaruv", -1, "cards/charPortraitZova.anb", kKind_Stage,
     0},  // 10
    {"w1_relic_1", GAMESTATE_ZVK_WORLD1_RELIC_1, 1, 1, ZovaMapNodesBit(8), "zova_w1_relic_1",
     GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 11
    {"w1_relic_2", GAMESTATE_ZVK_WORLD1_RELIC_2, 1, 1, ZovaMapNodesBit(9), "zova_w1_relic_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 12
    {"w1_relic_3", GAMESTATE_ZVK_WORLD1_RELIC_3, 1, 1, ZovaMapNodesBit(10), "zova_w1_relic_3",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 13
    {"w1_card_1", GAMESTATE_ZVK_WORLD1_CARD_1, 1, 1, ZovaMapNodesBit(11), "zova_w1_card_1",
     GAMESTATE_ZVK_BALLOON_CARD_NIGHT, kMap, "nodeCardW1", -1, " ", kKind_CardHouse, 0},  // 14
    {"w1_screen_1", GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1, 1, 0, ZovaMapNodesBit(1), "zova_w1_screenevent_1",
     GAMESTATE_ZVK_BALLOON_VUVAVARUV, kMap, "screenEventCard", -1, " ", kKind_ScreenEvent, 0},  // 15
    {"w1_screen_2", GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2, 1, 0, ZovaMapNodesBit(5), "zova_w1_screenevent_2",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kMap, "screenEventGem", -1, " ", kKind_ScreenEvent, 0},  // 16
    {"w1_rollCourse", GAMESTATE_ZVK_WORLD1_ROLL_COURSE, 1, 0, ZovaMapNodesBit(21), "zova_w1_rollcourse",
     GAMESTATE_ZVK_BALLOON_CARD_NIGHT, kMap, "screenEventGem", -1, " ", kKind_RollCourse, 0},  // 17
    {"bigGhost", GAMESTATE_ZVK_ENCOUNTER_GHOST, 1, 0, ZovaMapNodesBit(13), "zova_w1_bigGhost",
     GAMESTATE_ZVK_BALLOON_OSSUARY, kMap, "nodeGhostHouse", -1, " ", kKind_GhostHouse, 0},  // 18
    {"w2_blastworks_1", GAMESTATE_ZVK_WORLD2_BLASTWORKS_1, 2, 1, ZovaMapNodesBit(12), "zova_w2_blastworks_1",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kMap, "stageAlchemyLab1", -1, " ", kKind_Stage, 1},  // 19
    {"w2_blastworks_2", GAMESTATE_ZVK_WORLD2_BLASTWORKS_2, 2, 1, ZovaMapNodesBit(13), "zova_w2_blastworks_2",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kMap, "stageAlchemyLab2", -1, " ", kKind_Stage, 0},  // 20
    {"w2_blastworks_3", GAMESTATE_ZVK_WORLD2_BLASTWORKS_3, 2, 1, ZovaMapNodesBit(14), "zova_w2_blastworks_3",
     GAMESTATE_ZVK_BALLOON_BLASTWORKS, kMap, "stageAlchemyLab3", -1, " ", kKind_Stage, 1},  // 21
    {"w2_brassnarwhal_1", GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_1, 2, 1, ZovaMapNodesBit(15), "zova_w2_brassnarwhal_1",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kMap, "stageBrassNarwhal1", -1, " ", kKind_Stage, 1},  // 22
    {"w2_brassnarwhal_2", GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_2, 2, 1, ZovaMapNodesBit(16), "zova_w2_brassnarwhal_2",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kMap, "stageBrassNarwhal2", -1, " ", kKind_Stage, 0},  // 23
    {"w2_cindercitadel_1", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_1, 2, 1, ZovaMapNodesBit(17), "zova_w2_cindercitadel_1",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kMap, "stageCinderCitadel1", -1, " ", kKind_Stage, 1},  // 24
    {"w2_cindercitadel_2", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_2, 2, 1, ZovaMapNodesBit(18), "zova_w2_cindercitadel_2",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kMap, "stageCinderCitadel2", -1, " ", kKind_Stage, 0},  // 25
    {"w2_cindercitadel_3", GAMESTATE_ZVK_WORLD2_CINDERCITADEL_3, 2, 1, ZovaMapNodesBit(19), "zova_w2_cindercitadel_3",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kMap, "stageCinderCitadel3", -1, " ", kKind_Stage, 0},  // 26
    {"w2_vevavuzu_1", GAMESTATE_ZVK_WORLD2_VEVAVUZU_1, 2, 1, ZovaMapNodesBit(20), "zova_w2_vevavuzu_1",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kMap, "stageVevavuzu1", -1, " ", kKind_Stage, 1},  // 27
    {"w2_vevavuzu_2", GAMESTATE_ZVK_WORLD2_VEVAVUZU_2, 2, 1, ZovaMapNodesBit(21), "zova_w2_vevavuzu_2",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kMap, "stageVevavuzu2", -1, " ", kKind_Stage, 0},  // 28
    {"w2_vevavuzu_boss", GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, 2, 1, ZovaMapNodesBit(22), "zova_w2_vevavuzu_boss",
     GAMESTATE_ZVK_DADTALK_VEVAVUZU, kMap, "nodeVevavuzuZova", -1, "cards/charPortraitVevavuzuZova.anb", kKind_Stage,
     0},  // 29
    {"w2_relic_1", GAMESTATE_ZVK_WORLD2_RELIC_1, 2, 1, ZovaMapNodesBit(23), "zova_w2_relic_1",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 30
    {"w2_relic_2", GAMESTATE_ZVK_WORLD2_RELIC_2, 2, 1, ZovaMapNodesBit(24), "zova_w2_relic_2",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 31
    {"w2_relic_3", GAMESTATE_ZVK_WORLD2_RELIC_3, 2, 1, ZovaMapNodesBit(25), "zova_w2_relic_3",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 32
    {"w2_card_1", GAMESTATE_ZVK_WORLD2_CARD_1, 2, 1, ZovaMapNodesBit(26), "zova_w2_card_1",
     GAMESTATE_ZVK_BALLOON_CINDERCITADEL, kMap, "nodeCardW2", -1, " ", kKind_CardHouse, 0},  // 33
    {"w2_screen_1", GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_1, 2, 0, ZovaMapNodesBit(22), "zova_w2_screenevent_1",
     GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, kMap, "screenEventGem", -1, " ", kKind_ScreenEvent, 0},  // 34
    {"w2_screen_2", GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_2, 2, 0, ZovaMapNodesBit(23), "zova_w2_screenevent_2",
     GAMESTATE_ZVK_BALLOON_VEVAVUZU, kMap, "screenEventCard", -1, " ", kKind_ScreenEvent, 0},  // 35
    {"w3_derelictfrigate_1", GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_1, 3, 1, ZovaMapNodesBit(27),
     "zova_w3_derelictfrigate_1", GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kMap, "stageDerelictFrigate1", -1, " ",
     kKind_Stage, 0},  // 36
    {"w3_derelictfrigate_2", GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_2, 3, 1, ZovaMapNodesBit(28),
     "zova_w3_derelictfrigate_2", GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kMap, "stageDerelictFrigate2", -1, " ",
     kKind_Stage, 1},  // 37
    {"w3_gearworkspire_1", GAMESTATE_ZVK_WORLD3_CLOCKWORK_1, 3, 1, ZovaMapNodesBit(29), "zova_w3_gearworkspire_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kMap, "stagePumbisTower1", -1, " ", kKind_Stage, 0},  // 38
    {"w3_gearworkspire_2", GAMESTATE_ZVK_WORLD3_CLOCKWORK_2, 3, 1, ZovaMapNodesBit(30), "zova_w3_gearworkspire_2",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kMap, "stagePumbisTower2", -1, " ", kKind_Stage, 1},  // 39
    {"w3_skygalleon_1", GAMESTATE_ZVK_WORLD3_SKYGALLEON_1, 3, 1, ZovaMapNodesBit(31), "zova_w3_skygalleon_1",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kMap, "stageSkyGalleon1", -1, " ", kKind_Stage, 1},  // 40
    {"w3_skygalleon_2", GAMESTATE_ZVK_WORLD3_SKYGALLEON_2, 3, 1, ZovaMapNodesBit(32), "zova_w3_skygalleon_2",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kMap, "stageSkyGalleon2", -1, " ", kKind_Stage, 0},  // 41
    {"w3_skygalleon_3", GAMESTATE_ZVK_WORLD3_SKYGALLEON_3, 3, 1, ZovaMapNodesBit(33), "zova_w3_skygalleon_3",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kMap, "stageSkyGalleon3", -1, " ", kKind_Stage, 0},  // 42
    {"w3_hawfel_2", GAMESTATE_ZVK_WORLD3_HAWFEL_2, 3, 1, ZovaMapNodesBit(34), "zova_w3_hawfel_2",
     GAMESTATE_ZVK_BALLOON_HAWFEL, kMap, "stageHawfel2", -1, " ", kKind_Stage, 0},  // 43
    {"w3_hawfel_boss", GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, 3, 1, ZovaMapNodesBit(35), "zova_w3_hawfel_boss",
     GAMESTATE_ZVK_DADTALK_HAWFEL, kMap, "nodeZovaHawfel", -1, "dialogue/charPortraitZovaHawfel.anb", kKind_Stage,
     0},  // 44
    {"w3_card_1", GAMESTATE_ZVK_WORLD3_CARD_1, 3, 1, ZovaMapNodesBit(37), "zova_w3_card_1",
     GAMESTATE_ZVK_BALLOON_HAWFEL, kMap, "nodeCardW3", -1, " ", kKind_CardHouse, 0},  // 45
    {"w3_relic_1", GAMESTATE_ZVK_WORLD3_RELIC_1, 3, 1, ZovaMapNodesBit(36), "zova_w3_relic_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kMap, "heirloomChallenge", -1, " ", kKind_Heirloom, 0},  // 46
    {"w3_screen_1", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1, 3, 0, ZovaMapNodesBit(25), "zova_w3_screenevent_1",
     GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, kMap, "screenEventGem", -1, " ", kKind_ScreenEvent, 0},  // 47
    {"w3_screen_2", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_2, 3, 0, ZovaMapNodesBit(26), "zova_w3_screenevent_2",
     GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE, kMap, "screenEventGem", -1, " ", kKind_ScreenEvent, 0},  // 48
    {"w3_screen_3", GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_3, 3, 0, ZovaMapNodesBit(27), "zova_w3_screenevent_3",
     GAMESTATE_ZVK_BALLOON_HAWFEL, kMap, "screenEventCard", -1, " ", kKind_ScreenEvent, 0},  // 49
    {"hambesk", GAMESTATE_ZVK_ENCOUNTER_HAMBESK, 3, 0, ZovaMapNodesBit(12), "zova_w3_hat", GAMESTATE_ZVK_BALLOON_HAWFEL,
     kMap, "nodeFancyShop", -1, " ", kKind_FancyShop, 0},  // 50
    {"rose", GAMESTATE_ZVK_ENCOUNTER_WAMSEL, 3, 0, ZovaMapNodesBit(19), "zova_w3_rose",
     GAMESTATE_ZVK_BALLOON_SKYGALLEON, kMap, "screenEventGem", -1, " ", kKind_Rose, 0},  // 51
    {"w4_tower_1", GAMESTATE_ZVK_WORLD4_TOWER_1, 4, 1, ZovaMapNodesBit(38), "zova_w4_tower_1",
     GAMESTATE_ZVK_BALLOON_TOWER, kMap, "stageTower1", -1, " ", kKind_Stage, 1},  // 52
    {"w4_tower_2", GAMESTATE_ZVK_WORLD4_TOWER_2, 4, 1, ZovaMapNodesBit(39), "zova_w4_tower_2",
     GAMESTATE_ZVK_BALLOON_TOWER, kMap, "stageTower2", -1, " ", kKind_Stage, 0},  // 53
    {"w4_tower_3", GAMESTATE_ZVK_WORLD4_TOWER_3, 4, 1, ZovaMapNodesBit(40), "zova_w4_tower_3",
     GAMESTATE_ZVK_BALLOON_TOWER, kMap, "stageTower3", -1, " ", kKind_Stage, 0},  // 54
    {"w4_tower_4", GAMESTATE_ZVK_WORLD4_TOWER_4, 4, 1, ZovaMapNodesBit(41), "zova_w4_tower_4",
     GAMESTATE_ZVK_BALLOON_TOWER, kMap, "nodeHesmalin", -1, "dialogue/charPortraitE.anb", kKind_Stage, 0},  // 55
    {"w4_card_1", GAMESTATE_ZVK_WORLD4_CARD_1, 4, 1, ZovaMapNodesBit(42), "zova_w4_card_1", GAMESTATE_ZVK_BALLOON_TOWER,
     kMap, "nodeCardW4", -1, " ", kKind_CardHouse, 0},  // 56
};

const ZovaMapEncounterRecord ZovaMapNodes::kEncounters[kEncounterCount] = {
    {0u, GAMESTATE_ENCOUNTER_01, -1, "menus/levelMapZova.anb", "enemyMarker", 0, 0u, 0, nullptr, 0, 0.0f},  // 0
    {0x200u, GAMESTATE_ZVK_ENCOUNTER_BOLT, 1, "menus/levelMapZova.anb", "boltMarker", 0, 0x2000u, 0, "bolt_spawn", 0,
     0.0f},  // 1
    {0x100u, GAMESTATE_ZVK_ENCOUNTER_RADAR, 1, "menus/levelMapZova.anb", "radarMarker", ZovaMapNodesBit(11), 0u, 0,
     "radar_spawn", 0, 720.0f},  // 2
    {0x4u, GAMESTATE_ZVK_WORLD1_GEM_1, 1, "menus/levelMapZova.anb", "bonusMarker", ZovaMapNodesBit(2), 0u, 0,
     "w1_gem_1_spawn", 0, 0.0f},  // 3
    {0x10000u, GAMESTATE_ZVK_ENCOUNTER_RIROZUDO, 2, "menus/levelMapZova.anb", "bonusMarker", ZovaMapNodesBit(16), 0u, 0,
     "rirozudo_spawn", 0, 0.0f},  // 4
    {0x4000u, GAMESTATE_ZVK_ENCOUNTER_DEVOVE, 2, "menus/levelMapZova.anb", "devoveMarker",
     ZovaMapNodesBit(12) | ZovaMapNodesBit(13) | ZovaMapNodesBit(14), 0u, 0, "w2_card_1", 0, 0.0f},  // 5
    {0x8000u, GAMESTATE_ZVK_ENCOUNTER_SUNFEL, 2, "menus/levelMapZova.anb", "sunfelMarker", ZovaMapNodesBit(18), 0u, 0,
     "sunfel_spawn", 0, 0.0f},  // 6
    {0x20000u, GAMESTATE_ZVK_ENCOUNTER_KELBUN, 3, "menus/levelMapZova.anb", "kelbunMarker", ZovaMapNodesBit(28), 0u, 2,
     "kelbun_spawn", 0, 0.0f},  // 7
    {0x40000u, GAMESTATE_ZVK_ENCOUNTER_PUMBIS, 3, "menus/levelMapZova.anb", "pumbisMarker",
     ZovaMapNodesBit(29) | ZovaMapNodesBit(32), 0u, 0, "pumbis_spawn", 0, 0.0f},  // 8
    {0x10u, GAMESTATE_ZVK_WORLD3_GEM_1, 3, "menus/levelMapZova.anb", "bonusMarker", ZovaMapNodesBit(36), 0u, 0,
     "w3_gem_1_spawn", 0, 3600.0f},  // 9
    {0x80u, GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 3, "menus/ddvkMapMarker.anb", "idle", ZovaMapNodesBit(33), 0u, 0,
     "devedid_spawn", 1, 0.0f},  // 10
};

const ZovaTravelDestination ZovaMapNodes::kDestinations[kDestinationCount] = {
    {"zova_map1_title", "nodeZovaVuvavaruv", GAMESTATE_MENU_LEVELMAP},
    {"zova_map2_title", "nodeVevavuzuZova", GAMESTATE_MENU_LEVELMAP},
    {"zova_map3_title", "nodeZovaHawfel", GAMESTATE_MENU_LEVELMAP},
    {"zova_map4_title", "nodeHesmalin", GAMESTATE_MENU_LEVELMAP},
};

const MirrorStageRecord ZovaMapNodes::kMirrorStages[kMirrorStageCount] = {
    {GAMESTATE_DEATH_VILLAGE, 0, "mmap_bolt", "mmap_village", "stageVillageOfDeath", "dialogue/charPortraitBolt.anb",
     "mirror_info_ossuary", "menus/mirrorChar/tmBolt.anb", 504, ZovaMapNodesBit(7), 157},  // 0
    {GAMESTATE_GEARWORK_SPIRE, 1, "mmap_pumbisruzeze", "mmap_clockwork", "stagePumbisTower",
     "dialogue/charPortraitPbK.anb", "mirror_info_clockwork", "menus/mirrorChar/tmZidizoDovazu.anb", 512,
     ZovaMapNodesBit(6), 122},  // 1
    {GAMESTATE_VUVAVARUV, 0, "mmap_dorododuzu", "mmap_vuvavaruv", "stageVuvavaruv", "dialogue/charPortraitZVK.anb",
     "mirror_info_vuvavaruv", "menus/mirrorChar/tmDoroDoduzu.anb", 506, ZovaMapNodesBit(1), 28},  // 2
    {GAMESTATE_DERELICT_FRIGATE, 1, "mmap_kelbunruzeze", "mmap_ship", "stageDerelictFrigate",
     "dialogue/charPortraitsKbK.anb", "mirror_info_derelictfrigate", "menus/mirrorChar/tmVezadIzivav.anb", 509,
     ZovaMapNodesBit(8), 129},  // 3
    {GAMESTATE_PLAINS, 1, "mmap_doderuvedir", "mmap_plains", "stageAlchemyLab", "dialogue/charPortraitFNK.anb",
     "mirror_info_plains", "menus/mirrorChar/tmDoderUvedir.anb", 505, ZovaMapNodesBit(0), 150},  // 4
    {GAMESTATE_TOWER_OF_END_1, 1, "mmap_unknown", "mmap_tower1", "nodeTower", nullptr, "mirror_info_tower1", nullptr, 0,
     ZovaMapNodesBit(9), 0},  // 5
    {GAMESTATE_TOWER_OF_END_4, 1, "mmap_unknown", "mmap_tower4", "nodeHesmalin", "dialogue/charPortraitE.anb",
     "mirror_info_tower4", nullptr, 0, ZovaMapNodesBit(11), 0},  // 6
    {GAMESTATE_ALCHEMY_LAB, 1, "mmap_ridizozedove", "mmap_lab", "stageAlchemyLab", "dialogue/charPortraitsDvK.anb",
     "mirror_info_alchemylab", "menus/mirrorChar/tmRidizoZedove.anb", 508, ZovaMapNodesBit(5), 123},  // 7
    {GAMESTATE_CINDER_CITADEL, 1, "mmap_sunfelruzeze", "mmap_lost", "stageCinderCitadel",
     "dialogue/charPortraitSFK.anb", "mirror_info_cindercitadel", "menus/mirrorChar/tmSunfelRuzeze.anb", 507,
     ZovaMapNodesBit(3), 79},  // 8
    {GAMESTATE_BRASS_NARWHAL, 1, "mmap_rirozudoruzeze", "mmap_whale", "stageBrassNarwhal",
     "dialogue/charPortraitsRzK.anb", "mirror_info_brassnarwhal", "menus/mirrorChar/tmRirozudoRuzeze.anb", 513,
     ZovaMapNodesBit(4), 109},  // 9
    {GAMESTATE_SKY_GALLEON, 1, "mmap_wamselruzeze", "mmap_flying", "stageSkyGalleon", "dialogue/charPortraitsWmK.anb",
     "mirror_info_skygalleon", "menus/mirrorChar/tmZadorazirOdader.anb", 510, ZovaMapNodesBit(2), 49},  // 10
};

const int32 ZovaMapNodes::kJunctionOffsets[kJunctionSetCount] = {
    0,   // none: the tile stays
    3,   // up
    2,   // down
    14,  // up, down
    4,   // left
    8,   // up, left
    6,   // down, left
    12,  // up, down, left
    1,   // right
    7,   // up, right
    5,   // down, right
    9,   // up, down, right
    15,  // left, right
    11,  // up, left, right
    10,  // down, left, right
    13,  // all four
};

const char* const* const ZovaMapNodes::kStartNodes = LevelMapTables::kMapStartNodes;
const char* const ZovaMapNodes::kArrivalNodes[kWorldCount] = {"zovaHome", "2_start", "3_start", "4_start"};

static_assert(TB_ARRAY_SIZE(ZovaMapNodes::kJunctionBases) == 4, "four junction tile sets");

uint64 ZovaMapNodes::GetMirrorStageMask(uint32 row) {
    return row < uint32(kMirrorStageCount) ? kMirrorStages[row].completionMask : 0;
}

const char* ZovaMapNodes::GetStageKeyByMask(uint32 maskLow, uint32 maskHigh) {
    const uint64 mask = (uint64(maskHigh) << 32) | maskLow;
    for (const ZovaMapNodeRecord& row : kNodes) {
        if (row.stageFlag == 1 && row.progressMask == mask) return row.titleKey;
    }
    return nullptr;
}

const char* ZovaMapNodes::GetStageKeyByGameState(int32 gameState, int32 skip) {
    if (skip != 0) return nullptr;
    const int32 row = FindRowByGameState(gameState);
    return row < 0 ? nullptr : kNodes[row].titleKey;
}

bool ZovaMapNodes::HasPortrait(int32 gameState) {
    const int32 row = FindRowByGameState(gameState);
    if (row < 0) return false;
    const char* portrait = kNodes[row].portraitFile;
    return portrait && !(portrait[0] == ' ' && portrait[1] == 0);
}

int32 ZovaMapNodes::GetBalloonState(bool keepFatherTalks, int32 world) {
    return GetBalloonStateFor(g_saveSlot.uCurrentMapNode, keepFatherTalks, world);
}

int32 ZovaMapNodes::GetBalloonStateFor(uint32 currentNode, bool keepFatherTalks, int32 world) {
    for (const ZovaMapNodeRecord& row : kNodes) {
        if (tbHash::HashString(row.name) != currentNode) continue;
        int32 state = row.balloonState;
        if (!keepFatherTalks) {
            for (const StatePair& pair : kFatherTalkBalloons) {
                if (pair.from == state) state = pair.to;
            }
        }
        return state;
    }
    return world >= 1 && world <= 3 ? kWorldBalloons[world] : kWorldBalloons[0];
}

int32 ZovaMapNodes::FindRow(uint32 nameHash) {
    if (nameHash == 0) return 0;
    for (int32 i = 0; i < kNodeCount; ++i) {
        if (tbHash::HashString(kNodes[i].name) == nameHash) return i;
    }
    return 0;
}

int32 ZovaMapNodes::FindRowByGameState(int32 gameState) {
    for (int32 i = 0; i < kNodeCount; ++i) {
        if (kNodes[i].gameState == gameState) return i;
    }
    return -1;
}

bool ZovaMapNodes::IsDone(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in) {
    if (TestsByStageFlag(row.kind) && row.stageFlag == 0) return Meets(row.progressMask, in.encounterFlags);
    return Meets(row.progressMask, in.progress);
}

ZovaNodeState ZovaMapNodes::GetNodeState(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in,
                                         bool cardHouseComplete) {
    ZovaNodeState out;
    const bool done = IsDone(row, in);
    switch (row.kind) {
        case kKind_Stage:
            if (!row.secretExit) {
                out.state = done ? 2 : 1;
            } else {
                const bool secret = Meets(row.progressMask, in.secret);
                out.state = done ? (secret ? 2 : 4) : (secret ? 5 : 1);
            }
            break;
        case kKind_ScreenEvent: out.state = done ? 0 : 6; break;
        case kKind_Gate: out.state = Meets(row.progressMask, in.progress) ? 0 : 7; break;
        case kKind_Locked:
            if (!Meets(row.progressMask, in.progress)) {
                out.state = 8;
            } else {
                const uint64 fresh = row.stageFlag ? in.freshProgress : uint64(in.freshEncounter);
                out.state = row.progressMask == fresh ? 8 : 0;
            }
            break;
        case kKind_Home: out.state = FullyMeets(row.progressMask, in.progress) ? 6 : 7; break;
        case kKind_CardHouse:
            if (Meets(row.progressMask, in.progress) && cardHouseComplete) {
                out.state = 2;
                out.animOverride = "nodeCardCompleteW1";
                for (const CardHouseAnim& anim : kCardHouseAnims) {
                    if (anim.gameState == row.gameState) out.animOverride = anim.anim;
                }
            } else if (row.gameState == GAMESTATE_ZVK_WORLD1_CARD_1 &&
                       !(in.dialogueFlags & kZovaMapNodesDialogue_CardHouseOpen)) {
                out.state = 7;
            } else {
                out.state = 6;
            }
            break;
        case kKind_Heirloom:
            out.state = done ? 2 : 1;
            if (done) out.animOverride = "heirloomChallengeComplete";
            break;
        case kKind_Relic:
            out.state = done ? 2 : 1;
            if (done) out.animOverride = "nodeRelicChallengeComplete";
            break;
        case kKind_Rose: out.state = (in.mealTicketCollected & kZovaMapNodesMealTicket_Rose) ? 0 : 1; break;
        case kKind_FancyShop:
            out.state = 1;
            if (done) out.animOverride = "nodeFancyShopComplete";
            break;
        case kKind_GhostHouse:
            out.state = done ? 3 : 6;
            if (done) out.animOverride = "nodeGhostHouseComplete";
            break;
        case kKind_RollCourse: out.state = done ? 0 : 1; break;
        default: out.state = 0; break;
    }
    return out;
}

int32 ZovaMapNodes::GetJunctionOffset(uint32 openSet) {
    return openSet < uint32(kJunctionSetCount) ? kJunctionOffsets[openSet] : 0;
}

int32 ZovaMapNodes::GetJunctionTile(int32 tile, int32 world, uint32 openSet) {
    const int32 offset = GetJunctionOffset(openSet);
    if (offset == 0) return tile;
    for (int32 base : kJunctionBases) {
        if (tile == base) return base + 15 * world + offset;
    }
    return tile;
}

int32 ZovaMapNodes::GetBossIntroState(int32 gameState) {
    for (const StatePair& pair : kBossIntros) {
        if (pair.from == gameState) return pair.to;
    }
    return gameState;
}
