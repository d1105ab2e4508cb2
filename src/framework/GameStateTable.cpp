#include "framework/GameStateTable.h"

// One row per game state, indexed by its id; the last row is all zeros. The developer menu
// lists the rows by their category folder, the world factory builds from the world type.
const GameStateDef g_gameStates[kGameStateCount + 1] = {
    /*   0 */ {"GAMESTATE_MOBILITY_GYM", "Mobility Gym", "", "levels/gyms/mobility_gym", "Gyms", 1, 0},
    /*   1 */ {"GAMESTATE_DEVEDID_GYM", "Devedid Gym", "", "levels/gyms/devedid_gym", "Gyms", 1, 0},
    /*   2 */ {"GAMESTATE_ZOVA_GYM", "Zova Gym", "", "levels/gyms/zova_gym", "Gyms", 1, 0},
    /*   3 */ {"GAMESTATE_BATTLE_GYM", "Battle Gym", "", "levels/gyms/battle_gym", "Battle/Gyms", 1, 4},
    /*   4 */ {"GAMESTATE_BATTLE_GYMAI", "Battle Gymai", "", "levels/gyms/battle_gymai", "Battle/Gyms", 1, 4},
    /*   5 */ {"GAMESTATE_BATTLE_GYM_LOOP", "Battle Gym Loop", "", "levels/gyms/battle_gym_loop", "Battle/Gyms", 1, 4},
    /*   6 */ {"GAMESTATE_DEVOVE_GYM", "Devove Gym", "", "levels/gyms/devove_gym", "Gyms", 1, 0},
    /*   7 */ {"GAMESTATE_ENEMY_GYM", "Enemy Gym", "", "levels/gyms/enemy_gym", "Gyms", 1, 0},
    /*   8 */ {"GAMESTATE_LEVEL_GYM", "Level Gym", "", "levels/gyms/level_gym", "Gyms", 1, 0},
    /*   9 */ {"GAMESTATE_SIMPLE_GYM", "Simple Gym", "", "levels/gyms/simple_gym", "Gyms", 1, 0},
    /*  10 */ {"GAMESTATE_CARTING", "Carting", "", "levels/gyms/carting", "Gyms", 4, 0},
    /*  11 */ {"GAMESTATE_CARTING_CIRCUIT", "Carting Circuit", "", "levels/gyms/carting_circuit", "Gyms", 4, 0},
    /*  12 */ {"GAMESTATE_CARTING_ZERO", "Carting Zero", "", "levels/gyms/carting_zero", "Gyms", 4, 0},
    /*  13 */ {"GAMESTATE_PLAINS", "Plains Intro", "valeOfWandering", "levels/core/valeOfWandering", "Levels", 1, 0},
    /*  14 */ {"GAMESTATE_VUVAVARUV", "Vuvavaruv", "vuvavaruv", "levels/core/vuvavaruv", "Levels", 1, 0},
    /*  15 */ {"GAMESTATE_DEATH_VILLAGE", "Death Village", "deathVillage", "levels/core/deathVillage", "Levels", 1, 0},
    /*  16 */ {"GAMESTATE_ALCHEMY_LAB", "Alchemy Lab", "alchemyLab", "levels/core/alchemyLab", "Levels", 1, 0},
    /*  17 */ {"GAMESTATE_BRASS_NARWHAL", "Brass Narwhal", "brassNarwhal", "levels/core/brassNarwhal", "Levels", 1, 0},
    /*  18 */
    {"GAMESTATE_CINDER_CITADEL", "Cinder Citadel", "cinderCitadel", "levels/core/cinderCitadel", "Levels", 1, 0},
    /*  19 */
    {"GAMESTATE_GEARWORK_SPIRE", "Gearwork Spire", "gearworkSpire", "levels/core/gearworkSpire", "Levels", 1, 0},
    /*  20 */
    {"GAMESTATE_DERELICT_FRIGATE", "Derelict Frigate", "derelictFrigate", "levels/core/derelictFrigate", "Levels", 1,
     0},
    /*  21 */ {"GAMESTATE_SKY_GALLEON", "Sky Galleon", "skyGalleon", "levels/core/skyGalleon", "Levels", 1, 0},
    /*  22 */ {"GAMESTATE_TOWER_OF_END_1", "Tower Of End 1", "towerOfEnd1", "levels/core/towerOfEnd1", "Levels", 1, 0},
    /*  23 */ {"GAMESTATE_TOWER_OF_END_3", "Tower Of End 3", "towerOfEnd3", "levels/core/towerOfEnd3", "Levels", 1, 0},
    /*  24 */ {"GAMESTATE_TOWER_OF_END_4", "Tower Of End 4", "towerOfEnd4", "levels/core/towerOfEnd4", "Levels", 1, 0},
    /*  25 */
    {"GAMESTATE_ZVK_WORLD1_PLAINS_1", "Plains 1", "zvk_w1_plains_1", "levels/coreZova/zvk_w1_plains_1",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  26 */
    {"GAMESTATE_ZVK_WORLD1_PLAINS_2", "Plains 2", "zvk_w1_plains_2", "levels/coreZova/zvk_w1_plains_2",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  27 */
    {"GAMESTATE_ZVK_WORLD1_PLAINS_BOSS", "Plains Boss", "zvk_w1_plains_boss", "levels/coreZova/zvk_w1_plains_boss",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  28 */
    {"GAMESTATE_ZVK_WORLD1_OSSUARY_1", "Ossuary 1", "zvk_w1_ossuary_1", "levels/coreZova/zvk_w1_ossuary_1",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  29 */
    {"GAMESTATE_ZVK_WORLD1_OSSUARY_2", "Ossuary 2", "zvk_w1_ossuary_2", "levels/coreZova/zvk_w1_ossuary_2",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  30 */
    {"GAMESTATE_ZVK_WORLD1_VUVAVARUV_1", "Vuvavaruv 1", "zvk_w1_vuvavaruv_1", "levels/coreZova/zvk_w1_vuvavaruv_1",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  31 */
    {"GAMESTATE_ZVK_WORLD1_VUVAVARUV_2", "Vuvavaruv 2", "zvk_w1_vuvavaruv_2", "levels/coreZova/zvk_w1_vuvavaruv_2",
     "ZovaWorld/World-1/Stage", 1, 0},
    /*  32 */
    {"GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS", "Vuvavaruv Boss", "zvk_w1_vuvavaruv_boss",
     "levels/coreZova/zvk_w1_vuvavaruv_boss", "ZovaWorld/World-1/Stage", 1, 0},
    /*  33 */
    {"GAMESTATE_ZVK_WORLD1_RELIC_1", "Relic 1", "zvk_w1_relic_1", "levels/coreZova/zvk_w1_relic_1",
     "ZovaWorld/World-1/Event", 1, 1},
    /*  34 */
    {"GAMESTATE_ZVK_WORLD1_RELIC_2", "Relic 2", "zvk_w1_relic_2", "levels/coreZova/zvk_w1_relic_2",
     "ZovaWorld/World-1/Event", 1, 1},
    /*  35 */
    {"GAMESTATE_ZVK_WORLD1_RELIC_3", "Relic 3", "zvk_w1_relic_3", "levels/coreZova/zvk_w1_relic_3",
     "ZovaWorld/World-1/Event", 1, 1},
    /*  36 */
    {"GAMESTATE_ZVK_WORLD1_CARD_1", "Card 1", "zvk_w1_card_1", "levels/coreZova/zvk_w1_card_1",
     "ZovaWorld/World-1/Event", 1, 1},
    /*  37 */
    {"GAMESTATE_ZVK_WORLD1_GEM_1", "Gem 1", "zvk_w1_gem_1", "levels/coreZova/zvk_w1_gem_1", "ZovaWorld/World-1/Event",
     1, 1},
    /*  38 */
    {"GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1", "Screen Event 1", "zvk_w1_screen_event_1",
     "levels/coreZova/zvk_w1_screen_event_1", "ZovaWorld/World-1/Event", 1, 1},
    /*  39 */
    {"GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2", "Screen Event 2", "zvk_w1_screen_event_2",
     "levels/coreZova/zvk_w1_screen_event_2", "ZovaWorld/World-1/Event", 1, 1},
    /*  40 */
    {"GAMESTATE_ZVK_WORLD1_ROLL_COURSE", "Roll Course", "zvk_w1_roll_course", "levels/coreZova/zvk_w1_roll_course",
     "ZovaWorld/World-1/Event", 1, 1},
    /*  41 */
    {"GAMESTATE_ZVK_WORLD2_BLASTWORKS_1", "Blastworks 1", "zvk_w2_blastworks_1", "levels/coreZova/zvk_w2_blastworks_1",
     "ZovaWorld/World-2/Stage", 1, 0},
    /*  42 */
    {"GAMESTATE_ZVK_WORLD2_BLASTWORKS_2", "Blastworks 2", "zvk_w2_blastworks_2", "levels/coreZova/zvk_w2_blastworks_2",
     "ZovaWorld/World-2/Stage", 1, 0},
    /*  43 */
    {"GAMESTATE_ZVK_WORLD2_BLASTWORKS_3", "Blastworks 3", "zvk_w2_blastworks_3", "levels/coreZova/zvk_w2_blastworks_3",
     "ZovaWorld/World-2/Stage", 1, 0},
    /*  44 */
    {"GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_1", "Brassnarwhal 1", "zvk_w2_brassnarwhal_1",
     "levels/coreZova/zvk_w2_brassnarwhal_1", "ZovaWorld/World-2/Stage", 1, 0},
    /*  45 */
    {"GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_2", "Brassnarwhal 2", "zvk_w2_brassnarwhal_2",
     "levels/coreZova/zvk_w2_brassnarwhal_2", "ZovaWorld/World-2/Stage", 1, 0},
    /*  46 */
    {"GAMESTATE_ZVK_WORLD2_CINDERCITADEL_1", "Cindercitadel 1", "zvk_w2_cindercitadel_1",
     "levels/coreZova/zvk_w2_cindercitadel_1", "ZovaWorld/World-2/Stage", 1, 0},
    /*  47 */
    {"GAMESTATE_ZVK_WORLD2_CINDERCITADEL_2", "Cindercitadel 2", "zvk_w2_cindercitadel_2",
     "levels/coreZova/zvk_w2_cindercitadel_2", "ZovaWorld/World-2/Stage", 1, 0},
    /*  48 */
    {"GAMESTATE_ZVK_WORLD2_CINDERCITADEL_3", "Cindercitadel 3", "zvk_w2_cindercitadel_3",
     "levels/coreZova/zvk_w2_cindercitadel_3", "ZovaWorld/World-2/Stage", 1, 0},
    /*  49 */
    {"GAMESTATE_ZVK_WORLD2_VEVAVUZU_1", "Vevavuzu 1", "zvk_w2_vevavuzu_1", "levels/coreZova/zvk_w2_vevavuzu_1",
     "ZovaWorld/World-2/Stage", 1, 0},
    /*  50 */
    {"GAMESTATE_ZVK_WORLD2_VEVAVUZU_2", "Vevavuzu 2", "zvk_w2_vevavuzu_2", "levels/coreZova/zvk_w2_vevavuzu_2",
     "ZovaWorld/World-2/Stage", 1, 0},
    /*  51 */
    {"GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS", "Vevavuzu Boss", "zvk_w2_vevavuzu_boss",
     "levels/coreZova/zvk_w2_vevavuzu_boss", "ZovaWorld/World-2/Stage", 1, 0},
    /*  52 */
    {"GAMESTATE_ZVK_WORLD2_RELIC_1", "Relic 1", "zvk_w2_relic_1", "levels/coreZova/zvk_w2_relic_1",
     "ZovaWorld/World-2/Event", 1, 1},
    /*  53 */
    {"GAMESTATE_ZVK_WORLD2_RELIC_2", "Relic 2", "zvk_w2_relic_2", "levels/coreZova/zvk_w2_relic_2",
     "ZovaWorld/World-2/Event", 1, 1},
    /*  54 */
    {"GAMESTATE_ZVK_WORLD2_RELIC_3", "Relic 3", "zvk_w2_relic_3", "levels/coreZova/zvk_w2_relic_3",
     "ZovaWorld/World-2/Event", 1, 1},
    /*  55 */
    {"GAMESTATE_ZVK_WORLD2_CARD_1", "Card 1", "zvk_w2_card_1", "levels/coreZova/zvk_w2_card_1",
     "ZovaWorld/World-2/Event", 1, 1},
    /*  56 */
    {"GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_1", "Screen Event 1", "zvk_w2_screen_event_1",
     "levels/coreZova/zvk_w2_screen_event_1", "ZovaWorld/World-2/Event", 1, 1},
    /*  57 */
    {"GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_2", "Screen Event 2", "zvk_w2_screen_event_2",
     "levels/coreZova/zvk_w2_screen_event_2", "ZovaWorld/World-2/Event", 1, 1},
    /*  58 */
    {"GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_1", "Derelictfrigate 1", "zvk_w3_derelictfrigate_1",
     "levels/coreZova/zvk_w3_derelictfrigate_1", "ZovaWorld/World-3/Stage", 1, 0},
    /*  59 */
    {"GAMESTATE_ZVK_WORLD3_DERELICTFRIGATE_2", "Derelictfrigate 2", "zvk_w3_derelictfrigate_2",
     "levels/coreZova/zvk_w3_derelictfrigate_2", "ZovaWorld/World-3/Stage", 1, 0},
    /*  60 */
    {"GAMESTATE_ZVK_WORLD3_CLOCKWORK_1", "Clockwork 1", "zvk_w3_clockwork_1", "levels/coreZova/zvk_w3_clockwork_1",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  61 */
    {"GAMESTATE_ZVK_WORLD3_CLOCKWORK_2", "Clockwork 2", "zvk_w3_clockwork_2", "levels/coreZova/zvk_w3_clockwork_2",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  62 */
    {"GAMESTATE_ZVK_WORLD3_SKYGALLEON_1", "Skygalleon 1", "zvk_w3_skygalleon_1", "levels/coreZova/zvk_w3_skygalleon_1",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  63 */
    {"GAMESTATE_ZVK_WORLD3_SKYGALLEON_2", "Skygalleon 2", "zvk_w3_skygalleon_2", "levels/coreZova/zvk_w3_skygalleon_2",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  64 */
    {"GAMESTATE_ZVK_WORLD3_SKYGALLEON_3", "Skygalleon 3", "zvk_w3_skygalleon_3", "levels/coreZova/zvk_w3_skygalleon_3",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  65 */
    {"GAMESTATE_ZVK_WORLD3_HAWFEL_2", "Hawfel 2", "zvk_w3_hawfel_2", "levels/coreZova/zvk_w3_hawfel_2",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  66 */
    {"GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS", "Hawfel Boss", "zvk_w3_hawfel_boss", "levels/coreZova/zvk_w3_hawfel_boss",
     "ZovaWorld/World-3/Stage", 1, 0},
    /*  67 */
    {"GAMESTATE_ZVK_WORLD3_RELIC_1", "Relic 1", "zvk_w3_relic_1", "levels/coreZova/zvk_w3_relic_1",
     "ZovaWorld/World-3/Event", 1, 1},
    /*  68 */
    {"GAMESTATE_ZVK_WORLD3_CARD_1", "Card 1", "zvk_w3_card_1", "levels/coreZova/zvk_w3_card_1",
     "ZovaWorld/World-3/Event", 1, 1},
    /*  69 */
    {"GAMESTATE_ZVK_WORLD3_GEM_1", "Gem 1", "zvk_w3_gem_1", "levels/coreZova/zvk_w3_gem_1", "ZovaWorld/World-3/Event",
     1, 1},
    /*  70 */
    {"GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1", "Screen Event 1", "zvk_w3_screen_event_1",
     "levels/coreZova/zvk_w3_screen_event_1", "ZovaWorld/World-3/Event", 1, 1},
    /*  71 */
    {"GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_2", "Screen Event 2", "zvk_w3_screen_event_2",
     "levels/coreZova/zvk_w3_screen_event_2", "ZovaWorld/World-3/Event", 1, 1},
    /*  72 */
    {"GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_3", "Screen Event 3", "zvk_w3_screen_event_3",
     "levels/coreZova/zvk_w3_screen_event_3", "ZovaWorld/World-3/Event", 1, 1},
    /*  73 */
    {"GAMESTATE_ZVK_WORLD3_FAIRY_GLADE", "Fairy Glade", "zvk_w3_fairy_glade", "levels/coreZova/zvk_w3_fairy_glade",
     "ZovaWorld/World-3/Event", 1, 1},
    /*  74 */
    {"GAMESTATE_ZVK_WORLD4_TOWER_1", "Tower 1", "zvk_w4_tower_1", "levels/coreZova/zvk_w4_tower_1",
     "ZovaWorld/World-4/Stage", 1, 0},
    /*  75 */
    {"GAMESTATE_ZVK_WORLD4_TOWER_2", "Tower 2", "zvk_w4_tower_2", "levels/coreZova/zvk_w4_tower_2",
     "ZovaWorld/World-4/Stage", 1, 0},
    /*  76 */
    {"GAMESTATE_ZVK_WORLD4_TOWER_3", "Tower 3", "zvk_w4_tower_3", "levels/coreZova/zvk_w4_tower_3",
     "ZovaWorld/World-4/Stage", 1, 0},
    /*  77 */
    {"GAMESTATE_ZVK_WORLD4_TOWER_4", "Tower 4", "zvk_w4_tower_4", "levels/coreZova/zvk_w4_tower_4",
     "ZovaWorld/World-4/Stage", 1, 0},
    /*  78 */
    {"GAMESTATE_ZVK_WORLD4_CARD_1", "Card 1", "zvk_w4_card_1", "levels/coreZova/zvk_w4_card_1",
     "ZovaWorld/World-4/Event", 1, 1},
    /*  79 */
    {"GAMESTATE_ZVK_AIRSHIP", "Zova Airship", "zvk_airship", "levels/event/doroDoduzuAirship", "ZovaWorld/Hub", 1, 1},
    /*  80 */ {"GAMESTATE_ZVK_HOUSE", "Zova House", "zvk_house", "levels/coreZova/zvk_house", "ZovaWorld/Hub", 1, 1},
    /*  81 */
    {"GAMESTATE_ZVK_BALLOON_PLAINS", "Zova Balloon Plains", "zvk_balloon_plains", "levels/coreZova/zvk_balloon_plains",
     "ZovaWorld/Balloon", 1, 1},
    /*  82 */
    {"GAMESTATE_ZVK_BALLOON_PLAINS_MORNING", "Zova Balloon Plains Morning", "zvk_balloon_plains_morning",
     "levels/coreZova/zvk_balloon_plains_morning", "ZovaWorld/Balloon", 1, 1},
    /*  83 */
    {"GAMESTATE_ZVK_BALLOON_PLAINS_NIGHT", "Zova Balloon Plains Night", "zvk_balloon_plains_night",
     "levels/coreZova/zvk_balloon_plains_night", "ZovaWorld/Balloon", 1, 1},
    /*  84 */
    {"GAMESTATE_ZVK_BALLOON_CARD_NIGHT", "Zova Balloon Card Night", "zvk_balloon_card_night",
     "levels/coreZova/zvk_balloon_card_night", "ZovaWorld/Balloon", 1, 1},
    /*  85 */
    {"GAMESTATE_ZVK_BALLOON_VUVAVARUV", "Zova Balloon Vuvavaruv", "zvk_balloon_vuvavaruv",
     "levels/coreZova/zvk_balloon_vuvavaruv", "ZovaWorld/Balloon", 1, 1},
    /*  86 */
    {"GAMESTATE_ZVK_BALLOON_OSSUARY", "Zova Balloon Ossuary", "zvk_balloon_ossuary",
     "levels/coreZova/zvk_balloon_ossuary", "ZovaWorld/Balloon", 1, 1},
    /*  87 */
    {"GAMESTATE_ZVK_BALLOON_BLASTWORKS", "Zova Balloon Blastworks", "zvk_balloon_blastworks",
     "levels/coreZova/zvk_balloon_blastworks", "ZovaWorld/Balloon", 1, 1},
    /*  88 */
    {"GAMESTATE_ZVK_BALLOON_BRASSNARWHAL", "Zova Balloon Brassnarwhal", "zvk_balloon_brassnarwhal",
     "levels/coreZova/zvk_balloon_brassnarwhal", "ZovaWorld/Balloon", 1, 1},
    /*  89 */
    {"GAMESTATE_ZVK_BALLOON_CINDERCITADEL", "Zova Balloon Cindercitadel", "zvk_balloon_cindercitadel",
     "levels/coreZova/zvk_balloon_cindercitadel", "ZovaWorld/Balloon", 1, 1},
    /*  90 */
    {"GAMESTATE_ZVK_BALLOON_VEVAVUZU", "Zova Balloon Vevavuzu", "zvk_balloon_vevavuzu",
     "levels/coreZova/zvk_balloon_vevavuzu", "ZovaWorld/Balloon", 1, 1},
    /*  91 */
    {"GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE", "Zova Balloon Derelictfrigate", "zvk_balloon_derelictfrigate",
     "levels/coreZova/zvk_balloon_derelictfrigate", "ZovaWorld/Balloon", 1, 1},
    /*  92 */
    {"GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE", "Zova Balloon Gearworkspire", "zvk_balloon_gearworkspire",
     "levels/coreZova/zvk_balloon_gearworkspire", "ZovaWorld/Balloon", 1, 1},
    /*  93 */
    {"GAMESTATE_ZVK_BALLOON_SKYGALLEON", "Zova Balloon Skygalleon", "zvk_balloon_skygalleon",
     "levels/coreZova/zvk_balloon_skygalleon", "ZovaWorld/Balloon", 1, 1},
    /*  94 */
    {"GAMESTATE_ZVK_BALLOON_HAWFEL", "Zova Balloon Hawfel", "zvk_balloon_hawfel", "levels/coreZova/zvk_balloon_hawfel",
     "ZovaWorld/Balloon", 1, 1},
    /*  95 */
    {"GAMESTATE_ZVK_BALLOON_TOWER", "Zova Balloon Tower", "zvk_balloon_tower", "levels/coreZova/zvk_balloon_tower",
     "ZovaWorld/Balloon", 1, 1},
    /*  96 */
    {"GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV", "Zova Bossintro Vuvavaruv", "zvk_bossintro_vuvavaruv",
     "levels/coreZova/zvk_bossintro_vuvavaruv", "ZovaWorld/Cinema", 1, 1},
    /*  97 */
    {"GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU", "Zova Bossintro Vevavuzu", "zvk_bossintro_vevavuzu",
     "levels/coreZova/zvk_bossintro_vevavuzu", "ZovaWorld/Cinema", 1, 1},
    /*  98 */
    {"GAMESTATE_ZVK_BOSSINTRO_HAWFEL", "Zova Bossintro Hawfel", "zvk_bossintro_hawfel",
     "levels/coreZova/zvk_bossintro_hawfel", "ZovaWorld/Cinema", 1, 1},
    /*  99 */
    {"GAMESTATE_ZVK_BOSSINTRO_HESMALIN", "Zova Bossintro Hesmalin", "zvk_bossintro_hesmalin",
     "levels/coreZova/zvk_bossintro_hesmalin", "ZovaWorld/Cinema", 1, 1},
    /* 100 */
    {"GAMESTATE_ZVK_DADTALK_VUVAVARUV", "Zova Dadtalk Vuvavaruv", "zvk_dadtalk_vuvavaruv",
     "levels/coreZova/zvk_dadtalk_vuvavaruv", "ZovaWorld/Cinema", 1, 1},
    /* 101 */
    {"GAMESTATE_ZVK_DADTALK_VEVAVUZU", "Zova Dadtalk Vevavuzu", "zvk_dadtalk_vevavuzu",
     "levels/coreZova/zvk_dadtalk_vevavuzu", "ZovaWorld/Cinema", 1, 1},
    /* 102 */
    {"GAMESTATE_ZVK_DADTALK_HAWFEL", "Zova Dadtalk Hawfel", "zvk_dadtalk_hawfel", "levels/coreZova/zvk_dadtalk_hawfel",
     "ZovaWorld/Cinema", 1, 1},
    /* 103 */
    {"GAMESTATE_ZVK_ENCOUNTER_RADAR", "Zova Encounter Radar", "zvk_encounter_radar",
     "levels/coreZova/zvk_encounter_radar", "ZovaWorld/Encounter", 1, 2},
    /* 104 */
    {"GAMESTATE_ZVK_ENCOUNTER_BOLT", "Zova Encounter Bolt", "zvk_encounter_bolt", "levels/coreZova/zvk_encounter_bolt",
     "ZovaWorld/Encounter", 1, 2},
    /* 105 */
    {"GAMESTATE_ZVK_ENCOUNTER_GHOST", "Zova Encounter Ghost", "zvk_encounter_ghost",
     "levels/coreZova/zvk_encounter_ghost", "ZovaWorld/Encounter", 1, 2},
    /* 106 */
    {"GAMESTATE_ZVK_ENCOUNTER_SUNFEL", "Zova Encounter Sunfel", "zvk_encounter_sunfel",
     "levels/coreZova/zvk_encounter_sunfel", "ZovaWorld/Encounter", 1, 2},
    /* 107 */
    {"GAMESTATE_ZVK_ENCOUNTER_DEVOVE", "Zova Encounter Devove", "zvk_encounter_devove",
     "levels/coreZova/zvk_encounter_devove", "ZovaWorld/Encounter", 1, 2},
    /* 108 */
    {"GAMESTATE_ZVK_ENCOUNTER_RIROZUDO", "Zova Encounter Rirozudo", "zvk_encounter_rirozudo",
     "levels/coreZova/zvk_encounter_rirozudo", "ZovaWorld/Encounter", 1, 2},
    /* 109 */
    {"GAMESTATE_ZVK_ENCOUNTER_PUMBIS", "Zova Encounter Pumbis", "zvk_encounter_pumbis",
     "levels/coreZova/zvk_encounter_pumbis", "ZovaWorld/Encounter", 1, 2},
    /* 110 */
    {"GAMESTATE_ZVK_ENCOUNTER_KELBUN", "Zova Encounter Kelbun", "zvk_encounter_kelbun",
     "levels/coreZova/zvk_encounter_kelbun", "ZovaWorld/Encounter", 1, 2},
    /* 111 */
    {"GAMESTATE_ZVK_ENCOUNTER_WAMSEL", "Zova Encounter Wamsel", "zvk_encounter_wamsel",
     "levels/coreZova/zvk_encounter_wamsel", "ZovaWorld/Encounter", 1, 2},
    /* 112 */
    {"GAMESTATE_ZVK_ENCOUNTER_DEVEDID", "Zova Encounter Devedid", "zvk_encounter_devedid",
     "levels/coreZova/zvk_encounter_devedid", "ZovaWorld/Encounter", 1, 2},
    /* 113 */
    {"GAMESTATE_ZVK_ENCOUNTER_HAMBESK", "Zova Encounter Hambesk", "zvk_encounter_hambesk",
     "levels/coreZova/zvk_encounter_hambesk", "ZovaWorld/Encounter", 1, 2},
    /* 114 */
    {"GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA", "Zova Encounter Gigacardia", "zvk_encounter_gigacardia",
     "levels/coreZova/zvk_encounter_gigacardia", "ZovaWorld/Encounter", 1, 1},
    /* 115 */ {"GAMESTATE_VILLAGE", "Village", "village", "levels/event/village", "Events", 1, 1},
    /* 116 */ {"GAMESTATE_MENU_LEVELMAP", "Level Map", "", "", "Events", 3, 0},
    /* 117 */ {"GAMESTATE_TOWER_HUB", "Tower Hub", "tower_hub", "levels/event/tower_hub", "Events", 1, 1},
    /* 118 */ {"GAMESTATE_ARMORER", "Armorer", "armorer", "levels/event/armorer", "Events", 1, 1},
    /* 119 */
    {"GAMESTATE_VEVAVUZU_ZOVA", "Vevavuzu Zova", "vevavuzu_zova", "levels/event/vevavuzu_zova", "Events", 1, 1},
    /* 120 */
    {"GAMESTATE_HALL_OF_LAURELS", "Hall Of Laurels", "hall_of_laurels", "levels/event/hall_of_laurels", "Events", 1, 1},
    /* 121 */
    {"GAMESTATE_DREAM_SEQUENCE", "Dream Sequence", "dream_sequence", "levels/event/dream_sequence", "Events", 1, 1},
    /* 122 */ {"GAMESTATE_SP_ARENA", "SP Arena", "sp_arena", "levels/event/sp_arena", "Events", 1, 1},
    /* 123 */
    {"GAMESTATE_SP_BATTLEGROUND", "SP Battleground", "sp_battleground", "levels/event/sp_battleground", "Events", 1, 5},
    /* 124 */ {"GAMESTATE_CATAPULT", "Catapult", "catapult", "levels/event/catapult", "Events", 1, 1},
    /* 125 */ {"GAMESTATE_EVENT_01", "Event 01", "event_01", "levels/event/event_01", "Events", 1, 1},
    /* 126 */ {"GAMESTATE_SEPIA_INTRO", "Sepia Intro", "sepia_intro", "levels/event/sepia_intro", "Events", 1, 6},
    /* 127 */ {"GAMESTATE_SEPIA_DIZADI", "Sepia Dizadi", "sepia_dizadi", "levels/event/sepia_dizadi", "Events", 1, 1},
    /* 128 */ {"GAMESTATE_SEPIA_DEATH", "Sepia Death", "sepia_death", "levels/event/sepia_death", "Events", 1, 1},
    /* 129 */ {"GAMESTATE_SEPIA_POST", "Sepia Post", "sepia_post", "levels/event/sepia_post", "Events", 1, 1},
    /* 130 */ {"GAMESTATE_BONUS_1", "Bonus 1", "bonus_1", "levels/event/bonus_1", "Events", 1, 1},
    /* 131 */ {"GAMESTATE_BONUS_2", "Bonus 2", "bonus_2", "levels/event/bonus_2", "Events", 1, 1},
    /* 132 */ {"GAMESTATE_RELIC_1", "Relic 1", "relic_1", "levels/event/relic_1", "Events", 1, 1},
    /* 133 */ {"GAMESTATE_RELIC_2", "Relic 2", "relic_2", "levels/event/relic_2", "Events", 1, 1},
    /* 134 */ {"GAMESTATE_RELIC_3", "Relic 3", "relic_3", "levels/event/relic_3", "Events", 1, 1},
    /* 135 */
    {"GAMESTATE_ENCOUNTER_FENMOK_RUZEZE", "Encounter Fenmok Ruzeze", "encounter_fenmok_ruzeze",
     "levels/event/encounter_fenmok_ruzeze", "Events", 1, 2},
    /* 136 */
    {"GAMESTATE_ENCOUNTER_BOLT", "Encounter Bolt", "encounter_bolt", "levels/event/encounter_bolt", "Events", 1, 2},
    /* 137 */
    {"GAMESTATE_ENCOUNTER_RIRIR", "Encounter Ririr", "encounter_ririr", "levels/event/encounter_ririr", "Events", 1, 2},
    /* 138 */
    {"GAMESTATE_ENCOUNTER_DARK_RIRIR", "Encounter Dark Ririr", "encounter_dark_ririr",
     "levels/event/encounter_dark_ririr", "Events", 1, 2},
    /* 139 */
    {"GAMESTATE_ENCOUNTER_RADAR", "Encounter Radar", "encounter_radar", "levels/event/encounter_radar", "Events", 1, 2},
    /* 140 */ {"GAMESTATE_ENCOUNTER_VA", "Encounter Va", "encounter_va", "levels/event/encounter_va", "Events", 1, 2},
    /* 141 */ {"GAMESTATE_ENCOUNTER_01", "Encounter 01", "encounter_01", "levels/event/encounter_01", "Events", 1, 2},
    /* 142 */ {"GAMESTATE_ENCOUNTER_02", "Encounter 02", "encounter_02", "levels/event/encounter_02", "Events", 1, 2},
    /* 143 */ {"GAMESTATE_BR_GROUND", "Br Ground", "br_ground", "levels/event/br_ground", "Events", 1, 1},
    /* 144 */
    {"GAMESTATE_ENCOUNTER_BRSETUP", "Encounter Brsetup", "encounter_brsetup", "levels/event/encounter_brsetup",
     "Events", 1, 1},
    /* 145 */ {"GAMESTATE_ENCOUNTER_BR", "Encounter Br", "encounter_br", "levels/event/encounter_br", "Events", 1, 1},
    /* 146 */
    {"GAMESTATE_ENCOUNTER_BR_POSE", "Encounter Br Pose", "encounter_br_pose", "levels/event/encounter_br_pose",
     "Events", 1, 1},
    /* 147 */
    {"GAMESTATE_CHALLENGE_01", "Challenge 01", "challenge_01", "levels/challenge/challenge_01",
     "Challenge/Challenge 1-10", 1, 3},
    /* 148 */
    {"GAMESTATE_CHALLENGE_02", "Challenge 02", "challenge_02", "levels/challenge/challenge_02",
     "Challenge/Challenge 1-10", 1, 3},
    /* 149 */
    {"GAMESTATE_CHALLENGE_03", "Challenge 03", "challenge_03", "levels/challenge/challenge_03",
     "Challenge/Challenge 1-10", 1, 3},
    /* 150 */
    {"GAMESTATE_CHALLENGE_04", "Challenge 04", "challenge_04", "levels/challenge/challenge_04",
     "Challenge/Challenge 1-10", 1, 3},
    /* 151 */
    {"GAMESTATE_CHALLENGE_05", "Challenge 05", "challenge_05", "levels/challenge/challenge_05",
     "Challenge/Challenge 1-10", 1, 3},
    /* 152 */
    {"GAMESTATE_CHALLENGE_06", "Challenge 06", "challenge_06", "levels/challenge/challenge_06",
     "Challenge/Challenge 1-10", 1, 3},
    /* 153 */
    {"GAMESTATE_CHALLENGE_07", "Challenge 07", "challenge_07", "levels/challenge/challenge_07",
     "Challenge/Challenge 1-10", 1, 3},
    /* 154 */
    {"GAMESTATE_CHALLENGE_08", "Challenge 08", "challenge_08", "levels/challenge/challenge_08",
     "Challenge/Challenge 1-10", 1, 3},
    /* 155 */
    {"GAMESTATE_CHALLENGE_09", "Challenge 09", "challenge_09", "levels/challenge/challenge_09",
     "Challenge/Challenge 1-10", 1, 3},
    /* 156 */
    {"GAMESTATE_CHALLENGE_10", "Challenge 10", "challenge_10", "levels/challenge/challenge_10",
     "Challenge/Challenge 1-10", 1, 3},
    /* 157 */
    {"GAMESTATE_CHALLENGE_11", "Challenge 11", "challenge_11", "levels/challenge/challenge_11",
     "Challenge/Challenge 11-20", 1, 3},
    /* 158 */
    {"GAMESTATE_CHALLENGE_12", "Challenge 12", "challenge_12", "levels/challenge/challenge_12",
     "Challenge/Challenge 11-20", 1, 3},
    /* 159 */
    {"GAMESTATE_CHALLENGE_13", "Challenge 13", "challenge_13", "levels/challenge/challenge_13",
     "Challenge/Challenge 11-20", 1, 3},
    /* 160 */
    {"GAMESTATE_CHALLENGE_14", "Challenge 14", "challenge_14", "levels/challenge/challenge_14",
     "Challenge/Challenge 11-20", 1, 3},
    /* 161 */
    {"GAMESTATE_CHALLENGE_15", "Challenge 15", "challenge_15", "levels/challenge/challenge_15",
     "Challenge/Challenge 11-20", 1, 3},
    /* 162 */
    {"GAMESTATE_CHALLENGE_16", "Challenge 16", "challenge_16", "levels/challenge/challenge_16",
     "Challenge/Challenge 11-20", 1, 3},
    /* 163 */
    {"GAMESTATE_CHALLENGE_17", "Challenge 17", "challenge_17", "levels/challenge/challenge_17",
     "Challenge/Challenge 11-20", 1, 3},
    /* 164 */
    {"GAMESTATE_CHALLENGE_18", "Challenge 18", "challenge_18", "levels/challenge/challenge_18",
     "Challenge/Challenge 11-20", 1, 3},
    /* 165 */
    {"GAMESTATE_CHALLENGE_19", "Challenge 19", "challenge_19", "levels/challenge/challenge_19",
     "Challenge/Challenge 11-20", 1, 3},
    /* 166 */
    {"GAMESTATE_CHALLENGE_20", "Challenge 20", "challenge_20", "levels/challenge/challenge_20",
     "Challenge/Challenge 11-20", 1, 3},
    /* 167 */
    {"GAMESTATE_CHALLENGE_21", "Challenge 21", "challenge_21", "levels/challenge/challenge_21",
     "Challenge/Challenge 21-30", 1, 3},
    /* 168 */
    {"GAMESTATE_CHALLENGE_22", "Challenge 22", "challenge_22", "levels/challenge/challenge_22",
     "Challenge/Challenge 21-30", 1, 3},
    /* 169 */
    {"GAMESTATE_CHALLENGE_23", "Challenge 23", "challenge_23", "levels/challenge/challenge_23",
     "Challenge/Challenge 21-30", 1, 3},
    /* 170 */
    {"GAMESTATE_CHALLENGE_24", "Challenge 24", "challenge_24", "levels/challenge/challenge_24",
     "Challenge/Challenge 21-30", 1, 3},
    /* 171 */
    {"GAMESTATE_CHALLENGE_25", "Challenge 25", "challenge_25", "levels/challenge/challenge_25",
     "Challenge/Challenge 21-30", 1, 3},
    /* 172 */
    {"GAMESTATE_CHALLENGE_26", "Challenge 26", "challenge_26", "levels/challenge/challenge_26",
     "Challenge/Challenge 21-30", 1, 3},
    /* 173 */
    {"GAMESTATE_CHALLENGE_27", "Challenge 27", "challenge_27", "levels/challenge/challenge_27",
     "Challenge/Challenge 21-30", 1, 3},
    /* 174 */
    {"GAMESTATE_CHALLENGE_28", "Challenge 28", "challenge_28", "levels/challenge/challenge_28",
     "Challenge/Challenge 21-30", 1, 3},
    /* 175 */
    {"GAMESTATE_CHALLENGE_29", "Challenge 29", "challenge_29", "levels/challenge/challenge_29",
     "Challenge/Challenge 21-30", 1, 3},
    /* 176 */
    {"GAMESTATE_CHALLENGE_30", "Challenge 30", "challenge_30", "levels/challenge/challenge_30",
     "Challenge/Challenge 21-30", 1, 3},
    /* 177 */
    {"GAMESTATE_CHALLENGE_31", "Challenge 31", "challenge_31", "levels/challenge/challenge_31",
     "Challenge/Challenge 31-40", 1, 3},
    /* 178 */
    {"GAMESTATE_CHALLENGE_32", "Challenge 32", "challenge_32", "levels/challenge/challenge_32",
     "Challenge/Challenge 31-40", 1, 3},
    /* 179 */
    {"GAMESTATE_CHALLENGE_33", "Challenge 33", "challenge_33", "levels/challenge/challenge_33",
     "Challenge/Challenge 31-40", 1, 3},
    /* 180 */
    {"GAMESTATE_CHALLENGE_34", "Challenge 34", "challenge_34", "levels/challenge/challenge_34",
     "Challenge/Challenge 31-40", 1, 3},
    /* 181 */
    {"GAMESTATE_CHALLENGE_35", "Challenge 35", "challenge_35", "levels/challenge/challenge_35",
     "Challenge/Challenge 31-40", 1, 3},
    /* 182 */
    {"GAMESTATE_CHALLENGE_36", "Challenge 36", "challenge_36", "levels/challenge/challenge_36",
     "Challenge/Challenge 31-40", 1, 3},
    /* 183 */
    {"GAMESTATE_CHALLENGE_37", "Challenge 37", "challenge_37", "levels/challenge/challenge_37",
     "Challenge/Challenge 31-40", 1, 3},
    /* 184 */
    {"GAMESTATE_CHALLENGE_38", "Challenge 38", "challenge_38", "levels/challenge/challenge_38",
     "Challenge/Challenge 31-40", 1, 3},
    /* 185 */
    {"GAMESTATE_CHALLENGE_39", "Challenge 39", "challenge_39", "levels/challenge/challenge_39",
     "Challenge/Challenge 31-40", 1, 3},
    /* 186 */
    {"GAMESTATE_CHALLENGE_40", "Challenge 40", "challenge_40", "levels/challenge/challenge_40",
     "Challenge/Challenge 31-40", 1, 3},
    /* 187 */
    {"GAMESTATE_CHALLENGE_41", "Challenge 41", "challenge_41", "levels/challenge/challenge_41",
     "Challenge/Challenge 41-50", 1, 3},
    /* 188 */
    {"GAMESTATE_CHALLENGE_42", "Challenge 42", "challenge_42", "levels/challenge/challenge_42",
     "Challenge/Challenge 41-50", 1, 3},
    /* 189 */
    {"GAMESTATE_CHALLENGE_43", "Challenge 43", "challenge_43", "levels/challenge/challenge_43",
     "Challenge/Challenge 41-50", 1, 3},
    /* 190 */
    {"GAMESTATE_CHALLENGE_44", "Challenge 44", "challenge_44", "levels/challenge/challenge_44",
     "Challenge/Challenge 41-50", 1, 3},
    /* 191 */
    {"GAMESTATE_CHALLENGE_45", "Challenge 45", "challenge_45", "levels/challenge/challenge_45",
     "Challenge/Challenge 41-50", 1, 3},
    /* 192 */ {"GAMESTATE_CHALLENGE_46", "Challenge 46", "", "", "Challenge/Challenge 41-50", 3, 0},
    /* 193 */ {"GAMESTATE_CHALLENGE_47", "Challenge 47", "", "", "Challenge/Challenge 41-50", 3, 0},
    /* 194 */ {"GAMESTATE_CHALLENGE_48", "Challenge 48", "", "", "Challenge/Challenge 41-50", 3, 0},
    /* 195 */ {"GAMESTATE_CHALLENGE_49", "Challenge 49", "", "", "Challenge/Challenge 41-50", 3, 0},
    /* 196 */ {"GAMESTATE_CHALLENGE_50", "Challenge 50", "", "", "Challenge/Challenge 41-50", 3, 0},
    /* 197 */
    {"GAMESTATE_CHALLENGE_KINGGK", "Challenge Kinggk", "challenge_kinggk", "levels/challenge/challenge_kinggk",
     "Challenge/Boss GK", 1, 3},
    /* 198 */
    {"GAMESTATE_CHALLENGE_DEVEDIDGK", "Challenge Devedidgk", "challenge_devedidgk",
     "levels/challenge/challenge_devedidgk", "Challenge/Boss GK", 1, 3},
    /* 199 */
    {"GAMESTATE_CHALLENGE_DEVOVEGK", "Challenge Devovegk", "challenge_devovegk", "levels/challenge/challenge_devovegk",
     "Challenge/Boss GK", 1, 3},
    /* 200 */
    {"GAMESTATE_CHALLENGE_RIROZUDOGK", "Challenge Rirozudogk", "challenge_rirozudogk",
     "levels/challenge/challenge_rirozudogk", "Challenge/Boss GK", 1, 3},
    /* 201 */
    {"GAMESTATE_CHALLENGE_SUNFELGK", "Challenge Sunfelgk", "challenge_sunfelgk", "levels/challenge/challenge_sunfelgk",
     "Challenge/Boss GK", 1, 3},
    /* 202 */
    {"GAMESTATE_CHALLENGE_PUMBISGK", "Challenge Pumbisgk", "challenge_pumbisgk", "levels/challenge/challenge_pumbisgk",
     "Challenge/Boss GK", 1, 3},
    /* 203 */
    {"GAMESTATE_CHALLENGE_WAMSELGK", "Challenge Wamselgk", "challenge_wamselgk", "levels/challenge/challenge_wamselgk",
     "Challenge/Boss GK", 1, 3},
    /* 204 */
    {"GAMESTATE_CHALLENGE_KELBUNGK", "Challenge Kelbungk", "challenge_kelbungk", "levels/challenge/challenge_kelbungk",
     "Challenge/Boss GK", 1, 3},
    /* 205 */
    {"GAMESTATE_CHALLENGE_DODERUVEDIRGK", "Challenge Doderuvedirgk", "challenge_doderuvedirgk",
     "levels/challenge/challenge_doderuvedirgk", "Challenge/Boss GK", 1, 3},
    /* 206 */
    {"GAMESTATE_CHALLENGE_HESMALINGK", "Challenge Hesmalingk", "challenge_hesmalingk",
     "levels/challenge/challenge_hesmalingk", "Challenge/Boss GK", 1, 3},
    /* 207 */
    {"GAMESTATE_CHALLENGE_GIGAGK", "Challenge Gigagk", "challenge_gigagk", "levels/challenge/challenge_gigagk",
     "Challenge/Boss GK", 1, 3},
    /* 208 */
    {"GAMESTATE_CHALLENGE_RIRIRGK", "Challenge Ririrgk", "challenge_ririrgk", "levels/challenge/challenge_ririrgk",
     "Challenge/Boss GK", 1, 3},
    /* 209 */
    {"GAMESTATE_CHALLENGE_RADARGK", "Challenge Radargk", "challenge_radargk", "levels/challenge/challenge_radargk",
     "Challenge/Boss GK", 1, 3},
    /* 210 */
    {"GAMESTATE_CHALLENGE_BOLTGK", "Challenge Boltgk", "challenge_boltgk", "levels/challenge/challenge_boltgk",
     "Challenge/Boss GK", 1, 3},
    /* 211 */
    {"GAMESTATE_CHALLENGE_HATGK", "Challenge Hatgk", "challenge_hatgk", "levels/challenge/challenge_hatgk",
     "Challenge/Boss GK", 1, 3},
    /* 212 */
    {"GAMESTATE_CHALLENGE_GHOSTGK", "Challenge Ghostgk", "challenge_ghostgk", "levels/challenge/challenge_ghostgk",
     "Challenge/Boss GK", 1, 3},
    /* 213 */
    {"GAMESTATE_CHALLENGE_BR_VELL", "Challenge Br Vell", "challenge_br_vell", "levels/challenge/challenge_br_vell",
     "Challenge/Boss BR", 1, 3},
    /* 214 */
    {"GAMESTATE_CHALLENGE_BR_QUORN", "Challenge Br Quorn", "challenge_br_quorn", "levels/challenge/challenge_br_quorn",
     "Challenge/Boss BR", 1, 3},
    /* 215 */
    {"GAMESTATE_CHALLENGE_BR_TARROW", "Challenge Br Tarrow", "challenge_br_tarrow",
     "levels/challenge/challenge_br_tarrow", "Challenge/Boss BR", 1, 3},
    /* 216 */
    {"GAMESTATE_CHALLENGE_VARKONGK", "Challenge Varkongk", "challenge_varkongk", "levels/challenge/challenge_varkongk",
     "Challenge/Boss GK", 1, 3},
    /* 217 */
    {"GAMESTATE_CHALLENGE_KINGDVK", "Challenge Kingdvk", "challenge_kingdvk", "levels/challenge/challenge_kingdvk",
     "Challenge/Boss DVK", 1, 3},
    /* 218 */
    {"GAMESTATE_CHALLENGE_DEVEDIDDVK", "Challenge Devediddvk", "challenge_devediddvk",
     "levels/challenge/challenge_devediddvk", "Challenge/Boss DDVK", 1, 3},
    /* 219 */
    {"GAMESTATE_CHALLENGE_DEVOVEDVK", "Challenge Devovedvk", "challenge_devovedvk",
     "levels/challenge/challenge_devovedvk", "Challenge/Boss DVK", 1, 3},
    /* 220 */
    {"GAMESTATE_CHALLENGE_RIROZUDODVK", "Challenge Rirozudodvk", "challenge_rirozudodvk",
     "levels/challenge/challenge_rirozudodvk", "Challenge/Boss DVK", 1, 3},
    /* 221 */
    {"GAMESTATE_CHALLENGE_SUNFELDVK", "Challenge Sunfeldvk", "challenge_sunfeldvk",
     "levels/challenge/challenge_sunfeldvk", "Challenge/Boss DVK", 1, 3},
    /* 222 */
    {"GAMESTATE_CHALLENGE_PUMBISDVK", "Challenge Pumbisdvk", "challenge_pumbisdvk",
     "levels/challenge/challenge_pumbisdvk", "Challenge/Boss DVK", 1, 3},
    /* 223 */
    {"GAMESTATE_CHALLENGE_WAMSELDVK", "Challenge Wamseldvk", "challenge_wamseldvk",
     "levels/challenge/challenge_wamseldvk", "Challenge/Boss DVK", 1, 3},
    /* 224 */
    {"GAMESTATE_CHALLENGE_KELBUNDVK", "Challenge Kelbundvk", "challenge_kelbundvk",
     "levels/challenge/challenge_kelbundvk", "Challenge/Boss DVK", 1, 3},
    /* 225 */
    {"GAMESTATE_CHALLENGE_DODERUVEDIRDVK", "Challenge Doderuvedirdvk", "challenge_doderuvedirdvk",
     "levels/challenge/challenge_doderuvedirdvk", "Challenge/Boss DVK", 1, 3},
    /* 226 */
    {"GAMESTATE_CHALLENGE_HESMALINDVK", "Challenge Hesmalindvk", "challenge_hesmalindvk",
     "levels/challenge/challenge_hesmalindvk", "Challenge/Boss DVK", 1, 3},
    /* 227 */
    {"GAMESTATE_CHALLENGE_GIGADVK", "Challenge Gigadvk", "challenge_gigadvk", "levels/challenge/challenge_gigadvk",
     "Challenge/Boss DVK", 1, 3},
    /* 228 */
    {"GAMESTATE_CHALLENGE_GIGADVK2", "Challenge Gigadvk2", "challenge_gigadvk2", "levels/challenge/challenge_gigadvk2",
     "Challenge/Boss DVK", 1, 3},
    /* 229 */
    {"GAMESTATE_CHALLENGE_RIRIRDVK", "Challenge Ririrdvk", "challenge_ririrdvk", "levels/challenge/challenge_ririrdvk",
     "Challenge/Boss DVK", 1, 3},
    /* 230 */
    {"GAMESTATE_CHALLENGE_RADARDVK", "Challenge Radardvk", "challenge_radardvk", "levels/challenge/challenge_radardvk",
     "Challenge/Boss DVK", 1, 3},
    /* 231 */
    {"GAMESTATE_CHALLENGE_BOLTDVK", "Challenge Boltdvk", "challenge_boltdvk", "levels/challenge/challenge_boltdvk",
     "Challenge/Boss DVK", 1, 3},
    /* 232 */
    {"GAMESTATE_CHALLENGE_HATDVK", "Challenge Hatdvk", "challenge_hatdvk", "levels/challenge/challenge_hatdvk",
     "Challenge/Boss DVK", 1, 3},
    /* 233 */
    {"GAMESTATE_CHALLENGE_KINGDDVK", "Challenge Kingddvk", "challenge_kingddvk", "levels/challenge/challenge_kingddvk",
     "Challenge/Boss DDVK", 1, 3},
    /* 234 */
    {"GAMESTATE_CHALLENGE_DEVEDIDDDVK", "Challenge Devedidddvk", "challenge_devedidddvk",
     "levels/challenge/challenge_devedidddvk", "Challenge/Boss DDVK", 1, 3},
    /* 235 */
    {"GAMESTATE_CHALLENGE_DEVOVEDDVK", "Challenge Devoveddvk", "challenge_devoveddvk",
     "levels/challenge/challenge_devoveddvk", "Challenge/Boss DDVK", 1, 3},
    /* 236 */
    {"GAMESTATE_CHALLENGE_RIROZUDODDVK", "Challenge Rirozudoddvk", "challenge_rirozudoddvk",
     "levels/challenge/challenge_rirozudoddvk", "Challenge/Boss DDVK", 1, 3},
    /* 237 */
    {"GAMESTATE_CHALLENGE_SUNFELDDVK", "Challenge Sunfelddvk", "challenge_sunfelddvk",
     "levels/challenge/challenge_sunfelddvk", "Challenge/Boss DDVK", 1, 3},
    /* 238 */
    {"GAMESTATE_CHALLENGE_PUMBISDDVK", "Challenge Pumbisddvk", "challenge_pumbisddvk",
     "levels/challenge/challenge_pumbisddvk", "Challenge/Boss DDVK", 1, 3},
    /* 239 */
    {"GAMESTATE_CHALLENGE_WAMSELDDVK", "Challenge Wamselddvk", "challenge_wamselddvk",
     "levels/challenge/challenge_wamselddvk", "Challenge/Boss DDVK", 1, 3},
    /* 240 */
    {"GAMESTATE_CHALLENGE_KELBUNDDVK", "Challenge Kelbunddvk", "challenge_kelbunddvk",
     "levels/challenge/challenge_kelbunddvk", "Challenge/Boss DDVK", 1, 3},
    /* 241 */
    {"GAMESTATE_CHALLENGE_DODERUVEDIRDDVK", "Challenge Doderuvedirddvk", "challenge_doderuvedirddvk",
     "levels/challenge/challenge_doderuvedirddvk", "Challenge/Boss DDVK", 1, 3},
    /* 242 */
    {"GAMESTATE_CHALLENGE_HESMALINDDVK", "Challenge Hesmalinddvk", "challenge_hesmalinddvk",
     "levels/challenge/challenge_hesmalinddvk", "Challenge/Boss DDVK", 1, 3},
    /* 243 */
    {"GAMESTATE_CHALLENGE_GIGADDVK", "Challenge Gigaddvk", "challenge_gigaddvk", "levels/challenge/challenge_gigaddvk",
     "Challenge/Boss DDVK", 1, 3},
    /* 244 */
    {"GAMESTATE_CHALLENGE_DARKRIRIRDDVK", "Challenge Darkririrddvk", "challenge_darkririrddvk",
     "levels/challenge/challenge_darkririrddvk", "Challenge/Boss DDVK", 1, 3},
    /* 245 */
    {"GAMESTATE_CHALLENGE_DIZADIDDVK", "Challenge Dizadiddvk", "challenge_dizadiddvk",
     "levels/challenge/challenge_dizadiddvk", "Challenge/Boss DDVK", 1, 3},
    /* 246 */
    {"GAMESTATE_CHALLENGE_DEVOVEZVK", "Challenge Devovezvk", "challenge_devovezvk",
     "levels/challenge/challenge_devovezvk", "Challenge/Boss ZVK", 1, 3},
    /* 247 */
    {"GAMESTATE_CHALLENGE_RIROZUDOZVK", "Challenge Rirozudozvk", "challenge_rirozudozvk",
     "levels/challenge/challenge_rirozudozvk", "Challenge/Boss ZVK", 1, 3},
    /* 248 */
    {"GAMESTATE_CHALLENGE_SUNFELZVK", "Challenge Sunfelzvk", "challenge_sunfelzvk",
     "levels/challenge/challenge_sunfelzvk", "Challenge/Boss ZVK", 1, 3},
    /* 249 */
    {"GAMESTATE_CHALLENGE_PUMBISZVK", "Challenge Pumbiszvk", "challenge_pumbiszvk",
     "levels/challenge/challenge_pumbiszvk", "Challenge/Boss ZVK", 1, 3},
    /* 250 */
    {"GAMESTATE_CHALLENGE_WAMSELZVK", "Challenge Wamselzvk", "challenge_wamselzvk",
     "levels/challenge/challenge_wamselzvk", "Challenge/Boss ZVK", 1, 3},
    /* 251 */
    {"GAMESTATE_CHALLENGE_KELBUNZVK", "Challenge Kelbunzvk", "challenge_kelbunzvk",
     "levels/challenge/challenge_kelbunzvk", "Challenge/Boss ZVK", 1, 3},
    /* 252 */
    {"GAMESTATE_CHALLENGE_BOLTZVK", "Challenge Boltzvk", "challenge_boltzvk", "levels/challenge/challenge_boltzvk",
     "Challenge/Boss ZVK", 1, 3},
    /* 253 */
    {"GAMESTATE_CHALLENGE_GHOSTZVK", "Challenge Ghostzvk", "challenge_ghostzvk", "levels/challenge/challenge_ghostzvk",
     "Challenge/Boss ZVK", 1, 3},
    /* 254 */
    {"GAMESTATE_CHALLENGE_RADARZVK", "Challenge Radarzvk", "challenge_radarzvk", "levels/challenge/challenge_radarzvk",
     "Challenge/Boss ZVK", 1, 3},
    /* 255 */
    {"GAMESTATE_CHALLENGE_HATZVK", "Challenge Hatzvk", "challenge_hatzvk", "levels/challenge/challenge_hatzvk",
     "Challenge/Boss ZVK", 1, 3},
    /* 256 */
    {"GAMESTATE_CHALLENGE_DEVEDIDZVK", "Challenge Devedidzvk", "challenge_devedidzvk",
     "levels/challenge/challenge_devedidzvk", "Challenge/Boss ZVK", 1, 3},
    /* 257 */
    {"GAMESTATE_CHALLENGE_VUVAVARUVZVK", "Challenge Vuvavaruvzvk", "challenge_vuvavaruvzvk",
     "levels/challenge/challenge_vuvavaruvzvk", "Challenge/Boss ZVK", 1, 3},
    /* 258 */
    {"GAMESTATE_CHALLENGE_VEVAVUZUZVK", "Challenge Vevavuzuzvk", "challenge_vevavuzuzvk",
     "levels/challenge/challenge_vevavuzuzvk", "Challenge/Boss ZVK", 1, 3},
    /* 259 */
    {"GAMESTATE_CHALLENGE_HAWFELZVK", "Challenge Hawfelzvk", "challenge_hawfelzvk",
     "levels/challenge/challenge_hawfelzvk", "Challenge/Boss ZVK", 1, 3},
    /* 260 */
    {"GAMESTATE_CHALLENGE_HESMALINZVK", "Challenge Hesmalinzvk", "challenge_hesmalinzvk",
     "levels/challenge/challenge_hesmalinzvk", "Challenge/Boss ZVK", 1, 3},
    /* 261 */
    {"GAMESTATE_CHALLENGE_GIGAZVK", "Challenge Gigazvk", "challenge_gigazvk", "levels/challenge/challenge_gigazvk",
     "Challenge/Boss ZVK", 1, 3},
    /* 262 */
    {"GAMESTATE_CHALLENGE_CARDIAZVK", "Challenge Cardiazvk", "challenge_cardiazvk",
     "levels/challenge/challenge_cardiazvk", "Challenge/Boss ZVK", 1, 3},
    /* 263 */
    {"GAMESTATE_CHALLENGE_FIGLINK_1", "Challenge Figlink 1", "challenge_figlink_1",
     "levels/challenge/challenge_figlink_1", "Challenge/Figlink", 1, 3},
    /* 264 */
    {"GAMESTATE_CHALLENGE_FIGLINK_2", "Challenge Figlink 2", "challenge_figlink_2",
     "levels/challenge/challenge_figlink_2", "Challenge/Figlink", 1, 3},
    /* 265 */
    {"GAMESTATE_CHALLENGE_FIGLINK_3", "Challenge Figlink 3", "challenge_figlink_3",
     "levels/challenge/challenge_figlink_3", "Challenge/Figlink", 1, 3},
    /* 266 */
    {"GAMESTATE_CHALLENGE_FIGLINK_4", "Challenge Figlink 4", "challenge_figlink_4",
     "levels/challenge/challenge_figlink_4", "Challenge/Figlink", 1, 3},
    /* 267 */
    {"GAMESTATE_CHALLENGE_FIGLINK_5", "Challenge Figlink 5", "challenge_figlink_5",
     "levels/challenge/challenge_figlink_5", "Challenge/Figlink", 1, 3},
    /* 268 */
    {"GAMESTATE_CHALLENGE_FIGLINK_6", "Challenge Figlink 6", "challenge_figlink_6",
     "levels/challenge/challenge_figlink_6", "Challenge/Figlink", 1, 3},
    /* 269 */
    {"GAMESTATE_CHALLENGE_FIGLINK_7", "Challenge Figlink 7", "challenge_figlink_7",
     "levels/challenge/challenge_figlink_7", "Challenge/Figlink", 1, 3},
    /* 270 */
    {"GAMESTATE_CHALLENGE_FIGLINK_8", "Challenge Figlink 8", "challenge_figlink_8",
     "levels/challenge/challenge_figlink_8", "Challenge/Figlink", 1, 3},
    /* 271 */
    {"GAMESTATE_CHALLENGE_FIGLINK_9", "Challenge Figlink 9", "challenge_figlink_9",
     "levels/challenge/challenge_figlink_9", "Challenge/Figlink", 1, 3},
    /* 272 */
    {"GAMESTATE_CHALLENGE_FIGLINK_10", "Challenge Figlink 10", "challenge_figlink_10",
     "levels/challenge/challenge_figlink_10", "Challenge/Figlink", 1, 3},
    /* 273 */
    {"GAMESTATE_CHALLENGE_FIGLINK_11", "Challenge Figlink 11", "challenge_figlink_11",
     "levels/challenge/challenge_figlink_11", "Challenge/Figlink", 1, 3},
    /* 274 */
    {"GAMESTATE_CHALLENGE_FIGLINK_12", "Challenge Figlink 12", "challenge_figlink_12",
     "levels/challenge/challenge_figlink_12", "Challenge/Figlink", 1, 3},
    /* 275 */
    {"GAMESTATE_CHALLENGE_FIGLINK_13", "Challenge Figlink 13", "challenge_figlink_13",
     "levels/challenge/challenge_figlink_13", "Challenge/Figlink", 1, 3},
    /* 276 */
    {"GAMESTATE_CHALLENGE_FIGLINK_14", "Challenge Figlink 14", "challenge_figlink_14",
     "levels/challenge/challenge_figlink_14", "Challenge/Figlink", 1, 3},
    /* 277 */
    {"GAMESTATE_CHALLENGE_FIGLINK_15", "Challenge Figlink 15", "challenge_figlink_15",
     "levels/challenge/challenge_figlink_15", "Challenge/Figlink", 1, 3},
    /* 278 */
    {"GAMESTATE_CHALLENGE_FIGLINK_16", "Challenge Figlink 16", "challenge_figlink_16",
     "levels/challenge/challenge_figlink_16", "Challenge/Figlink", 1, 3},
    /* 279 */
    {"GAMESTATE_CHALLENGE_FIGLINK_17", "Challenge Figlink 17", "challenge_figlink_17",
     "levels/challenge/challenge_figlink_17", "Challenge/Figlink", 1, 3},
    /* 280 */
    {"GAMESTATE_CHALLENGE_FIGLINK_18", "Challenge Figlink 18", "challenge_figlink_18",
     "levels/challenge/challenge_figlink_18", "Challenge/Figlink", 1, 3},
    /* 281 */
    {"GAMESTATE_CHALLENGE_FIGLINK_19", "Challenge Figlink 19", "challenge_figlink_19",
     "levels/challenge/challenge_figlink_19", "Challenge/Figlink", 1, 3},
    /* 282 */
    {"GAMESTATE_CHALLENGE_FIGLINK_20", "Challenge Figlink 20", "challenge_figlink_20",
     "levels/challenge/challenge_figlink_20", "Challenge/Figlink", 1, 3},
    /* 283 */
    {"GAMESTATE_CHALLENGE_FIGLINK_COOP_1", "Challenge Figlink Coop 1", "challenge_figlink_coop_1",
     "levels/challenge/challenge_figlink_coop_1", "Challenge/Figlink", 1, 3},
    /* 284 */
    {"GAMESTATE_CHALLENGE_FIGLINK_COOP_2", "Challenge Figlink Coop 2", "challenge_figlink_coop_2",
     "levels/challenge/challenge_figlink_coop_2", "Challenge/Figlink", 1, 3},
    /* 285 */
    {"GAMESTATE_CHALLENGE_FIGLINK_COOP_3", "Challenge Figlink Coop 3", "challenge_figlink_coop_3",
     "levels/challenge/challenge_figlink_coop_3", "Challenge/Figlink", 1, 3},
    /* 286 */
    {"GAMESTATE_CHALLENGE_FIGLINK_COOP_4", "Challenge Figlink Coop 4", "challenge_figlink_coop_4",
     "levels/challenge/challenge_figlink_coop_4", "Challenge/Figlink", 1, 3},
    /* 287 */
    {"GAMESTATE_CHALLENGE_FIGLINK_COOP_5", "Challenge Figlink Coop 5", "challenge_figlink_coop_5",
     "levels/challenge/challenge_figlink_coop_5", "Challenge/Figlink", 1, 3},
    /* 288 */ {"GAMESTATE_MENU_SPLASH", "Splash Screen", "", "", "Menus", 3, 0},
    /* 289 */ {"GAMESTATE_MENU_TITLE", "Title Screen", "", "", "Menus", 3, 0},
    /* 290 */ {"GAMESTATE_MENU_FILE_SELECT", "File Select", "character_select", "", "Menus", 3, 0},
    /* 291 */ {"GAMESTATE_MENU_DEATHTALLY", "Menu Deathtally", "", "", "Menus", 3, 0},
    /* 292 */ {"GAMESTATE_MENU_DEMOEND", "Menu Demoend", "", "", "Menus", 3, 0},
    /* 293 */ {"GAMESTATE_MENU_HIGHSCORE", "Menu Highscore", "", "", "Menus", 3, 0},
    /* 294 */ {"GAMESTATE_MENU_UPSELL", "Menu Upsell", "", "", "Menus", 3, 0},
    /* 295 */ {"GAMESTATE_MENU_CALIBRATE", "Menu Calibrate", "", "", "Menus", 3, 0},
    /* 296 */ {"GAMESTATE_MENU_STORYBOOK", "Menu Storybook", "", "", "Menus", 3, 0},
    /* 297 */ {"GAMESTATE_MENU_ACHIEVEMENTS", "Menu Achievements", "", "", "Menus", 3, 0},
    /* 298 */ {"GAMESTATE_MENU_CHALLENGE", "Menu Challenge", "", "", "Menus", 3, 0},
    /* 299 */ {"GAMESTATE_MENU_BODYSWAP", "Menu Bodyswap", "", "", "Menus", 3, 0},
    /* 300 */ {"GAMESTATE_MENU_CREDITS", "Menu Credits", "credits_roll", "", "Menus", 3, 0},
    /* 301 */ {"GAMESTATE_MENU_CHARACTER_SELECT", "Menu Character Select", "", "", "Menus", 3, 0},
    /* 302 */ {"GAMESTATE_MENU_FILE_TRANSFER", "Menu File Transfer", "", "", "Menus", 3, 0},
    /* 303 */ {"GAMESTATE_MENU_STAGE_TALLY", "Menu Stage Tally", "", "", "Menus", 3, 0},
    /* 304 */ {"GAMESTATE_MENU_FIGLINKSAVE", "Menu Figlinksave", "", "", "Menus", 3, 0},
    /* 305 */ {"GAMESTATE_MENU_SOUNDTEST", "Menu Soundtest", "", "", "Menus", 3, 0},
    /* 306 */ {"GAMESTATE_MENU_COMPLETE_MESSAGE", "Menu Complete Message", "", "", "Menus", 3, 0},
    /* 307 */ {"GAMESTATE_MENU_DEMOSELECT", "Menu Demoselect", "", "", "Menus", 3, 0},
    /* 308 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_START", "Ending Start-Village|Tower|Airship", "credits_village",
     "levels/ending/credits_village", "Cinematics", 1, 6},
    /* 309 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_PR", "Cinema Ending Flyby Pr", "credits_flybyPr", "levels/ending/credits_flybyPr",
     "Cinematics", 1, 6},
    /* 310 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_TR", "Cinema Ending Flyby Tr", "credits_flybyTr", "levels/ending/credits_flybyTr",
     "Cinematics", 1, 6},
    /* 311 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_DV", "Cinema Ending Flyby Dv", "credits_flybyDv", "levels/ending/credits_flybyDv",
     "Cinematics", 1, 6},
    /* 312 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_IW", "Cinema Ending Flyby Iw", "credits_flybyIw", "levels/ending/credits_flybyIw",
     "Cinematics", 1, 6},
    /* 313 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_AL", "Cinema Ending Flyby Al", "credits_flybyAl", "levels/ending/credits_flybyAl",
     "Cinematics", 1, 6},
    /* 314 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_LC", "Cinema Ending Flyby Lc", "credits_flybyLc", "levels/ending/credits_flybyLc",
     "Cinematics", 1, 6},
    /* 315 */
    {"GAMESTATE_CINEMA_ENDING_D4D", "Cinema Ending D4d", "credits_d4d", "levels/ending/credits_d4d", "Cinematics", 1,
     6},
    /* 316 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_FM", "Cinema Ending Flyby Fm", "credits_flybyFm", "levels/ending/credits_flybyFm",
     "Cinematics", 1, 6},
    /* 317 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_CT", "Cinema Ending Flyby Ct", "credits_flybyCt", "levels/ending/credits_flybyCt",
     "Cinematics", 1, 6},
    /* 318 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_END", "Cinema Ending Flyby End", "credits_flybyEnd",
     "levels/ending/credits_flybyEnd", "Cinematics", 1, 6},
    /* 319 */
    {"GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE", "Cinema Ending Campfire Pre", "credits_campfirePre",
     "levels/ending/credits_campfirePre", "Cinematics", 1, 6},
    /* 320 */
    {"GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST", "Cinema Ending Campfire Post", "credits_campfirePost",
     "levels/ending/credits_campfirePost", "Cinematics", 1, 6},
    /* 321 */
    {"GAMESTATE_CINEMA_ENDING_LOCKET", "Cinema Ending Locket", "credits_locket", "levels/ending/credits_locket",
     "Cinematics", 1, 6},
    /* 322 */
    {"GAMESTATE_CINEMA_ENDING_CORONATION", "Cinema Ending Coronation", "credits_coronation",
     "levels/ending/credits_coronation", "Cinematics", 1, 6},
    /* 323 */
    {"GAMESTATE_CINEMA_ENDING_ARMORY", "Cinema Ending Armory", "credits_armory", "levels/ending/credits_armory",
     "Cinematics", 1, 6},
    /* 324 */
    {"GAMESTATE_CINEMA_ENDING_VILLAGE", "Cinema Ending Village", "credits_village", "levels/ending/credits_village",
     "Cinematics", 1, 6},
    /* 325 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB", "Cinema Ending Flyby Towerhub", "credits_flybyTowerhub",
     "levels/ending/credits_flybyTowerhub", "Cinematics", 1, 6},
    /* 326 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS", "Cinema Ending Flyby Laurels", "credits_flybyLaurels",
     "levels/ending/credits_flybyLaurels", "Cinematics", 1, 6},
    /* 327 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE", "Cinema Ending Flyby Cardhouse", "credits_flybyCardhouse",
     "levels/ending/credits_flybyCardhouse", "Cinematics", 1, 6},
    /* 328 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE", "Cinema Ending Flyby Zvk House", "credits_flybyZvkHouse",
     "levels/ending/credits_flybyZvkHouse", "Cinematics", 1, 6},
    /* 329 */
    {"GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL", "Cinema Ending Flyby Hawfel", "credits_flybyHawfel",
     "levels/ending/credits_flybyHawfel", "Cinematics", 1, 6},
    /* 330 */ {"GAMESTATE_MONEY_TOTALS", "Money Totals", "", "", "Utils", 3, 0},
    /* 331 */ {"GAMESTATE_RIROZUDO_ID", "Rirozudo Id", "", "", "Utils", 3, 0},
    /* 332 */ {"GAMESTATE_TEXT_DISPLAY", "Text Display", "", "", "Utils", 3, 0},
    /* 333 */ {"GAMESTATE_BODY_SWAP_DISPLAY", "Body Swap Display", "", "", "Utils", 3, 0},
    /* 334 */ {"GAMESTATE_NETWORK_COMMUNITY", "Network Community", "", "", "Utils", 3, 0},
    /* 335 */ {"GAMESTATE_VIBRATION", "Vibration", "", "", "Utils", 3, 0},
    /* 336 */ {"GAMESTATE_STATS", "Stats", "", "", "Utils", 3, 0},
    /* 337 */ {"GAMESTATE_CARD_TOTALS", "Card Totals", "", "", "Utils", 3, 0},
    /* 338 */ {"GAMESTATE_PALETTE_TEST", "Palette Test", "", "", "Utils", 3, 0},
    /* 339 */ {"GAMESTATE_RIVAL_UTIL", "Rival Util", "", "", "Utils", 3, 0},
    /* 340 */ {"GAMESTATE_BATTLE_TITLE", "Battle Title", "", "", "Battle", 3, 0},
    /* 341 */ {"GAMESTATE_BATTLE_SETUP", "Battle Setup Menu", "battle_menu", "", "Battle", 3, 0},
    /* 342 */ {"GAMESTATE_BATTLE_TALLY", "Battle Tally", "", "", "Battle", 3, 0},
    /* 343 */ {"GAMESTATE_BATTLE_UNLOCKS", "Battle Unlocks", "", "", "Battle", 3, 0},
    /* 344 */ {"GAMESTATE_BATTLE_UNLOCKS_SHOW", "Battle Unlocks Show", "", "", "Battle", 3, 0},
    /* 345 */
    {"GAMESTATE_BATTLE_TARGETS", "Battle Targets", "battle_targets", "levels/battleMode/battle_targets", "Battle", 1,
     4},
    /* 346 */ {"GAMESTATE_BATTLE_ADVENTURE", "Battle Adventure", "", "", "Battle", 3, 0},
    /* 347 */ {"GAMESTATE_BATTLE_STORY_INTRO", "Battle Story Intro", "", "", "Battle/Mode", 3, 0},
    /* 348 */
    {"GAMESTATE_BATTLE_STORYCHAR_INTRO", "Battle Adventure Story Char Intro", "battle_cinema_intro_01",
     "levels/battle_cinema/intro_01", "Battle/Mode", 1, 4},
    /* 349 */ {"GAMESTATE_BATTLE_STORY_OUTRO", "Battle Adventure Story Outro", "battle_menu", "", "Battle/Mode", 1, 4},
    /* 350 */
    {"GAMESTATE_BATTLE_GAMEOVER", "Battle Gameover", "battle_gameover", "levels/battle_cinema/gameover", "Battle/Mode",
     1, 4},
    /* 351 */
    {"GAMESTATE_BATTLE_VILLAGE", "Battle Village - Town Center", "battle_village", "levels/battleMode/battle_village",
     "Battle/Stages", 1, 4},
    /* 352 */
    {"GAMESTATE_BATTLE_ALCHEMY_LAB", "Battle Alchemy Lab", "battle_alchemy_lab", "levels/battleMode/battle_alchemy_lab",
     "Battle/Stages", 1, 4},
    /* 353 */
    {"GAMESTATE_BATTLE_GEARWORK_SPIRE", "Battle Gearwork Spire", "battle_gearwork_spire",
     "levels/battleMode/battle_gearwork_spire", "Battle/Stages", 1, 4},
    /* 354 */
    {"GAMESTATE_BATTLE_SKY_GALLEON", "Battle Sky Galleon", "battle_sky_galleon", "levels/battleMode/battle_sky_galleon",
     "Battle/Stages", 1, 4},
    /* 355 */
    {"GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS", "Battle Sky Galleon Skiffs", "battle_sky_galleon_skiffs",
     "levels/battleMode/battle_sky_galleon_skiffs", "Battle/Stages", 1, 4},
    /* 356 */
    {"GAMESTATE_BATTLE_BRASS_NARWHAL", "Battle Brass Narwhal", "battle_brass_narwhal",
     "levels/battleMode/battle_brass_narwhal", "Battle/Stages", 1, 4},
    /* 357 */
    {"GAMESTATE_BATTLE_CINDER_CITADEL", "Battle Cinder Citadel", "battle_cinder_citadel",
     "levels/battleMode/battle_cinder_citadel", "Battle/Stages", 1, 4},
    /* 358 */
    {"GAMESTATE_BATTLE_CINDER_CITADEL_CAVES", "Battle Cinder Citadel Caves", "battle_cinder_citadel_caves",
     "levels/battleMode/battle_cinder_citadel_caves", "Battle/Stages", 1, 4},
    /* 359 */
    {"GAMESTATE_BATTLE_PLAINS", "Battle Plains", "battle_plains", "levels/battleMode/battle_plains", "Battle/Stages", 1,
     4},
    /* 360 */
    {"GAMESTATE_BATTLE_PLAINS_TRANSFORM", "Battle Plains Transform", "battle_plains_transform",
     "levels/battleMode/battle_plains_transform", "Battle/Stages", 1, 4},
    /* 361 */
    {"GAMESTATE_BATTLE_VUVAVARUV", "Battle Vuvavaruv", "battle_vuvavaruv", "levels/battleMode/battle_vuvavaruv",
     "Battle/Stages", 1, 4},
    /* 362 */
    {"GAMESTATE_BATTLE_DERELICT_FRIGATE", "Battle Derelict Frigate", "battle_derelict_frigate",
     "levels/battleMode/battle_derelict_frigate", "Battle/Stages", 1, 4},
    /* 363 */
    {"GAMESTATE_BATTLE_COLOSSEUM", "Battle Colosseum", "battle_colosseum", "levels/battleMode/battle_colosseum",
     "Battle/Stages", 1, 4},
    /* 364 */
    {"GAMESTATE_BATTLE_COLOSSEUM_FLAT", "Battle Colosseum Flat", "battle_colosseum_flat",
     "levels/battleMode/battle_colosseum_flat", "Battle/Stages", 1, 4},
    /* 365 */
    {"GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL", "Battle Colosseum Flat Small", "battle_colosseum_flat_small",
     "levels/battleMode/battle_colosseum_flat_small", "Battle/Stages", 1, 4},
    /* 366 */
    {"GAMESTATE_BATTLE_COLOSSEUM_3PLATS", "Battle Colosseum 3plats", "battle_colosseum_3plats",
     "levels/battleMode/battle_colosseum_3plats", "Battle/Stages", 1, 4},
    /* 367 */
    {"GAMESTATE_BATTLE_BOLT", "Battle Bolt", "battle_bolt", "levels/battleMode/battle_bolt", "Battle/Stages", 1, 4},
    /* 368 */
    {"GAMESTATE_BATTLE_HAWFEL", "Battle Hawfel", "battle_hawfel", "levels/battleMode/battle_hawfel", "Battle/Stages", 1,
     4},
    /* 369 */
    {"GAMESTATE_BATTLE_CARD_HOUSE", "Battle Card House", "battle_card_house", "levels/battleMode/battle_card_house",
     "Battle/Stages", 1, 4},
    /* 370 */
    {"GAMESTATE_BATTLE_GEARWORK_SPIRE2", "Battle Gearwork Spire2", "battle_gearwork_spire2",
     "levels/battleMode/battle_gearwork_spire2", "Battle/Stages", 1, 4},
    /* 371 */
    {"GAMESTATE_BATTLE_GIGA_MIRROR", "Battle Giga Mirror", "battle_giga_mirror", "levels/battleMode/battle_giga_mirror",
     "Battle/Stages", 1, 4},
    /* 372 */
    {"GAMESTATE_BATTLE_GIGA_MIRROR_ROOM", "Battle Giga Mirror Room", "battle_giga_mirror_room",
     "levels/battleMode/battle_giga_mirror_room", "Battle/Stages", 1, 4},
    /* 373 */
    {"GAMESTATE_BATTLE_MIRROR_ANTECHAMBER", "Battle Mirror Antechamber", "battle_mirror_antechamber",
     "levels/battleMode/battle_mirror_antechamber", "Battle/Stages", 1, 4},
    /* 374 */
    {"GAMESTATE_BATTLE_BREWHALL", "Battle Brewhall", "battle_brewhall", "levels/battleMode/battle_brewhall",
     "Battle/Stages", 1, 4},
    /* 375 */
    {"GAMESTATE_BATTLE_VUVAVARUV2", "Battle Vuvavaruv2", "battle_vuvavaruv2", "levels/battleMode/battle_vuvavaruv2",
     "Battle/Stages", 1, 4},
    /* 376 */
    {"GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND", "Battle Vevavuzu Underground", "battle_vevavuzu_underground",
     "levels/battleMode/battle_vevavuzu_underground", "Battle/Stages", 1, 4},
    /* 377 */
    {"GAMESTATE_BATTLE_VILLAGE_OF_DEATH", "Battle Village Of Death", "battle_village_of_death",
     "levels/battleMode/battle_village_of_death", "Battle/Stages", 1, 4},
    /* 378 */
    {"GAMESTATE_BATTLE_TOWER3", "Battle Tower3", "battle_tower3", "levels/battleMode/battle_tower3", "Battle/Stages", 1,
     4},
    /* 379 */
    {"GAMESTATE_BATTLE_TOWERHUB", "Battle Towerhub", "battle_towerhub", "levels/battleMode/battle_towerhub",
     "Battle/Stages", 1, 4},
    /* 380 */
    {"GAMESTATE_BATTLE_VEVAVUZU_POND", "Battle Vevavuzu Pond", "battle_vevavuzu_pond",
     "levels/battleMode/battle_vevavuzu_pond", "Battle/Stages", 1, 4},
    /* 381 */
    {"GAMESTATE_BATTLE_ARMORY", "Battle Armory", "battle_armory", "levels/battleMode/battle_armory", "Battle/Stages", 1,
     4},
    /* 382 */ {"GAMESTATE_CARDURR_DECK", "Cardurr Deck", "", "", "Cards", 3, 0},
    /* 383 */ {"GAMESTATE_CARDURR_DECKUTIL", "Cardurr Deckutil", "", "", "Cards", 3, 0},
    /* 384 */ {"GAMESTATE_CARDURR_SETUP", "Cardurr Setup", "", "", "Cards", 3, 0},
    /* 385 */ {"GAMESTATE_CARDURR_1", "Cardurr 1", "", "", "Cards/Matches", 3, 0},
    /* 386 */ {"GAMESTATE_CARDURR_2", "Cardurr 2", "", "", "Cards/Matches", 3, 0},
    /* 387 */ {"GAMESTATE_CARDURR_3", "Cardurr 3", "", "", "Cards/Matches", 3, 0},
    /* 388 */ {"GAMESTATE_CARDURR_4", "Cardurr 4", "", "", "Cards/Matches", 3, 0},
    /* 389 */ {"GAMESTATE_CARDURR_5", "Cardurr 5", "", "", "Cards/Matches", 3, 0},
    /* 390 */ {"GAMESTATE_CARDURR_6", "Cardurr 6", "", "", "Cards/Matches", 3, 0},
    /* 391 */ {"GAMESTATE_CARDURR_7", "Cardurr 7", "", "", "Cards/Matches", 3, 0},
    /* 392 */ {"GAMESTATE_CARDURR_8", "Cardurr 8", "", "", "Cards/Matches", 3, 0},
    /* 393 */ {"GAMESTATE_CARDURR_9", "Cardurr 9", "", "", "Cards/Matches", 3, 0},
    /* 394 */ {"GAMESTATE_CARDURR_10", "Cardurr 10", "", "", "Cards/Matches", 3, 0},
    /* 395 */ {"GAMESTATE_CARDURR_11", "Cardurr 11", "", "", "Cards/Matches", 3, 0},
    /* 396 */ {"GAMESTATE_CARDURR_12", "Cardurr 12", "", "", "Cards/Matches", 3, 0},
    /* 397 */ {"GAMESTATE_CARDURR_13", "Cardurr 13", "", "", "Cards/Matches", 3, 0},
    /* 398 */ {"GAMESTATE_CARDURR_14", "Cardurr 14", "", "", "Cards/Matches", 3, 0},
    /* 399 */ {"GAMESTATE_CARDURR_15", "Cardurr 15", "", "", "Cards/Matches", 3, 0},
    /* 400 */ {"GAMESTATE_CARDURR_16", "Cardurr 16", "", "", "Cards/Matches", 3, 0},
    /* 401 */ {"GAMESTATE_CARDURR_17", "Cardurr 17", "", "", "Cards/Matches", 3, 0},
    /* 402 */ {"GAMESTATE_CARDURR_18", "Cardurr 18", "", "", "Cards/Matches", 3, 0},
    /* 403 */ {"GAMESTATE_CARDURR_19", "Cardurr 19", "", "", "Cards/Matches", 3, 0},
    /* 404 */ {"GAMESTATE_CARDURR_20", "Cardurr 20", "", "", "Cards/Matches", 3, 0},
    /* 405 */ {"GAMESTATE_CARDURR_21", "Cardurr 21", "", "", "Cards/Matches", 3, 0},
    /* 406 */ {"GAMESTATE_CARDURR_22", "Cardurr 22", "", "", "Cards/Matches", 3, 0},
    /* 407 */ {"GAMESTATE_CARDURR_23", "Cardurr 23", "", "", "Cards/Matches", 3, 0},
    /* 408 */ {"GAMESTATE_CARDURR_24", "Cardurr 24", "", "", "Cards/Matches", 3, 0},
    /* 409 */ {"GAMESTATE_CARDURR_25", "Cardurr 25", "", "", "Cards/Matches", 3, 0},
    /* 410 */ {"GAMESTATE_CARDURR_26", "Cardurr 26", "", "", "Cards/Matches", 3, 0},
    /* 411 */ {"GAMESTATE_CARDURR_27", "Cardurr 27", "", "", "Cards/Matches", 3, 0},
    /* 412 */ {"GAMESTATE_CARDURR_28", "Cardurr 28", "", "", "Cards/Matches", 3, 0},
    /* 413 */ {"GAMESTATE_CARDURR_29", "Cardurr 29", "", "", "Cards/Matches", 3, 0},
    /* 414 */ {"GAMESTATE_CARDURR_30", "Cardurr 30", "", "", "Cards/Matches", 3, 0},
    /* 415 */ {"GAMESTATE_CARDURR_31", "Cardurr 31", "", "", "Cards/Matches", 3, 0},
    /* 416 */ {"GAMESTATE_CARDURR_32", "Cardurr 32", "", "", "Cards/Matches", 3, 0},
    /* 417 */ {"GAMESTATE_CARDURR_33", "Cardurr 33", "", "", "Cards/Matches", 3, 0},
    /* 418 */ {"GAMESTATE_CARDURR_34", "Cardurr 34", "", "", "Cards/Matches", 3, 0},
    /* 419 */ {"GAMESTATE_CARDURR_35", "Cardurr 35", "", "", "Cards/Matches", 3, 0},
    /* 420 */ {"GAMESTATE_CARDURR_36", "Cardurr 36", "", "", "Cards/Matches", 3, 0},
    /* 421 */ {"GAMESTATE_CARDURR_37", "Cardurr 37", "", "", "Cards/Matches", 3, 0},
    /* 422 */ {"GAMESTATE_CARDURR_38", "Cardurr 38", "", "", "Cards/Matches", 3, 0},
    /* 423 */ {"GAMESTATE_CARDURR_39", "Cardurr 39", "", "", "Cards/Matches", 3, 0},
    /* 424 */ {"GAMESTATE_CARDURR_40", "Cardurr 40", "", "", "Cards/Matches", 3, 0},
    /* 425 */ {"GAMESTATE_CARDURR_41", "Cardurr 41", "", "", "Cards/Matches", 3, 0},
    /* 426 */ {"GAMESTATE_CARDURR_42", "Cardurr 42", "", "", "Cards/Matches", 3, 0},
    /* 427 */ {"GAMESTATE_CARDURR_43", "Cardurr 43", "", "", "Cards/Matches", 3, 0},
    /* 428 */ {"GAMESTATE_CARDURR_44", "Cardurr 44", "", "", "Cards/Matches", 3, 0},
    /* 429 */ {"GAMESTATE_CARDURR_45", "Cardurr 45", "", "", "Cards/Matches", 3, 0},
    /* 430 */ {"GAMESTATE_CARDURR_46", "Cardurr 46", "", "", "Cards/Matches", 3, 0},
    /* 431 */ {"GAMESTATE_CARDURR_47", "Cardurr 47", "", "", "Cards/Matches", 3, 0},
    /* 432 */ {"GAMESTATE_CARDURR_48", "Cardurr 48", "", "", "Cards/Matches", 3, 0},
    /* 433 */ {"GAMESTATE_CARDURR_49", "Cardurr 49", "", "", "Cards/Matches", 3, 0},
    /* 434 */ {"GAMESTATE_CARDURR_50", "Cardurr 50", "", "", "Cards/Matches", 3, 0},
    /* 435 */ {"GAMESTATE_CARDURR_51", "Cardurr 51", "", "", "Cards/Matches", 3, 0},
    /* 436 */ {"GAMESTATE_CARDURR_52", "Cardurr 52", "", "", "Cards/Matches", 3, 0},
    /* 437 */ {"GAMESTATE_CARDURR_53", "Cardurr 53", "", "", "Cards/Matches", 3, 0},
    /* 438 */ {"GAMESTATE_CARDURR_54", "Cardurr 54", "", "", "Cards/Matches", 3, 0},
    /* 439 */ {"GAMESTATE_CARDURR_55", "Cardurr 55", "", "", "Cards/Matches", 3, 0},
    /* 440 */ {"GAMESTATE_CARDURR_56", "Cardurr 56", "", "", "Cards/Matches", 3, 0},
    /* 441 */ {"GAMESTATE_CARDURR_57", "Cardurr 57", "", "", "Cards/Matches", 3, 0},
    /* 442 */ {"GAMESTATE_CARDURR_58", "Cardurr 58", "", "", "Cards/Matches", 3, 0},
    /* 443 */ {"GAMESTATE_CARDURR_59", "Cardurr 59", "", "", "Cards/Matches", 3, 0},
    /* 444 */ {"GAMESTATE_CARDURR_60", "Cardurr 60", "", "", "Cards/Matches", 3, 0},
    /* 445 */ {"GAMESTATE_CARDURR_61", "Cardurr 61", "", "", "Cards/Matches", 3, 0},
    /* 446 */ {"GAMESTATE_CARDURR_62", "Cardurr 62", "", "", "Cards/Matches", 3, 0},
    /* 447 */ {"GAMESTATE_CARDURR_63", "Cardurr 63", "", "", "Cards/Matches", 3, 0},
    /* 448 */ {"GAMESTATE_CARDURR_64", "Cardurr 64", "", "", "Cards/Matches", 3, 0},
    /* 449 */ {"GAMESTATE_DEVINIT", "Dev Init", "", "", "Dev", 2, 0},
    /* 450 */ {"GAMESTATE_STARTUP", "Startup", "", "", "Dev", 2, 0},
    /* 451 */ {"GAMESTATE_BLANK", "BlankGameState", "", "", "Dev", 5, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};
