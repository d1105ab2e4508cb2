#include "versus/BattleStageTable.h"

#include "framework/GameStateTable.h"

namespace {
constexpr const char* kBattleStageTableIconBundle = "menus/battleLevelSelect.anb";
}  // namespace

const BattleStage g_battleStages[BattleStageTable::kStageCount] = {
    {GAMESTATE_BLANK, 2, "map_random", kBattleStageTableIconBundle, "randomLevelIcon", -1, "largeRandom"},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT, 1, "map_battle_colosseum_flat", kBattleStageTableIconBundle, "stageGigaCardia", 0,
     "medGigaCardia"},
    {GAMESTATE_BATTLE_COLOSSEUM, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", 0,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 1, "map_battle_colosseum_3plats", kBattleStageTableIconBundle,
     "stageColosseum2", 0, "medColosseum3Plats"},
    {GAMESTATE_BATTLE_PLAINS, 0, "map_battle_plains", kBattleStageTableIconBundle, "stagePlains", -1, "smallPlains"},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL, 0, "map_battle_colosseum_flat_small", kBattleStageTableIconBundle,
     "stageCampfire", 0, "smallCampfire"},
    {GAMESTATE_BATTLE_VILLAGE, 1, "map_battle_village", kBattleStageTableIconBundle, "stageVillage", -1, "medVillage"},
    {GAMESTATE_BATTLE_CARD_HOUSE, 1, "map_battle_card_house", kBattleStageTableIconBundle, "stageCard", -1, "medCard"},
    {GAMESTATE_BATTLE_BOLT, 1, "map_battle_bolt", kBattleStageTableIconBundle, "stageBolt", 0, "medBolt"},
    {GAMESTATE_BATTLE_VUVAVARUV2, 0, "map_battle_vuvavaruv_2", kBattleStageTableIconBundle, "stageVuvavaruv", -1,
     "smallVuvavaruvTour"},
    {GAMESTATE_BATTLE_VUVAVARUV, 2, "map_battle_vuvavaruv", kBattleStageTableIconBundle, "stageVuvavaruv2", 0,
     "largeVuvavaruvSprings"},
    {GAMESTATE_BATTLE_VILLAGE_OF_DEATH, 2, "map_battle_lich", kBattleStageTableIconBundle, "stageVillageOfDeath", 0,
     "largeOssuary"},
    {GAMESTATE_BATTLE_VEVAVUZU_POND, 1, "map_battle_vevavuzu_zova", kBattleStageTableIconBundle, "stageVevavuzuZova",
     -1, "medVevavuzuPond"},
    {GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND, 2, "map_battle_vevavuzu_underground", kBattleStageTableIconBundle,
     "stageVevavuzuPond", -1, "largeVevavuzuUnderground"},
    {GAMESTATE_BATTLE_ARMORY, 2, "map_battle_armorer", kBattleStageTableIconBundle, "stageArmory", 0, "largeArmory"},
    {GAMESTATE_BATTLE_BREWHALL, 0, "map_battle_brewhall", kBattleStageTableIconBundle, "stageBrewhall", -1,
     "smallBrewhall"},
    {GAMESTATE_BATTLE_ALCHEMY_LAB, 2, "map_battle_lab", kBattleStageTableIconBundle, "stageAlchemyLab", 0,
     "largeAlchemyLab"},
    {GAMESTATE_BATTLE_CINDER_CITADEL, 2, "map_battle_lost", kBattleStageTableIconBundle, "stageCinderCitadel", 0,
     "largeCinderCitadel"},
    {GAMESTATE_BATTLE_CINDER_CITADEL_CAVES, 2, "map_battle_cinder_citadel_caves", kBattleStageTableIconBundle,
     "stageCinderCitadelCave", 0, "largeCinderCitadelCaves"},
    {GAMESTATE_BATTLE_BRASS_NARWHAL, 2, "map_battle_whale", kBattleStageTableIconBundle, "stageBrassNarwhal", 0,
     "largeBrassNarwhal"},
    {GAMESTATE_BATTLE_DERELICT_FRIGATE, 1, "map_battle_ship", kBattleStageTableIconBundle, "stageDerelictFrigate", 0,
     "medDerelictFrigateSwitch"},
    {GAMESTATE_BATTLE_PLAINS_TRANSFORM, 1, "map_battle_plains_trans", kBattleStageTableIconBundle, "stagePlainsTrans",
     -1, "medDerelictFrigateGlaciers"},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE, 1, "map_battle_clockwork", kBattleStageTableIconBundle, "stageClockwork", 0,
     "medClockworkGear"},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE2, 2, "map_battle_clockwork_2", kBattleStageTableIconBundle, "stageClockwork2", -1,
     "largeClockworkPistons"},
    {GAMESTATE_BATTLE_HAWFEL, 1, "map_battle_hawfel", kBattleStageTableIconBundle, "stageHawfel", -1, "medHawfel"},
    {GAMESTATE_BATTLE_SKY_GALLEON, 1, "map_battle_flying", kBattleStageTableIconBundle, "stageSkyGalleon", 0,
     "medSkyGalleonArena"},
    {GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS, 1, "map_battle_flying_skiffs", kBattleStageTableIconBundle, "stageSkiffs", 0,
     "medSkyGalleonSkiffs"},
    {GAMESTATE_BATTLE_TOWERHUB, 1, "map_battle_tower5", kBattleStageTableIconBundle, "stageTowerHub", 0, "medTowerHub"},
    {GAMESTATE_BATTLE_TOWER3, 1, "map_battle_tower3", kBattleStageTableIconBundle, "stageTower1", -1, "medTowerTour"},
    {GAMESTATE_BATTLE_GIGA_MIRROR_ROOM, 1, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medGigaMirror"},
    {GAMESTATE_BATTLE_TARGETS, 1, "map_battle_targets", kBattleStageTableIconBundle, "stageGigaCardia", -1,
     "medTargets"},
    {GAMESTATE_BATTLE_GAMEOVER, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_STORYCHAR_INTRO, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_STORY_OUTRO, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_GIGA_MIRROR, 1, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medGigaMirror"},
    {GAMESTATE_BATTLE_MIRROR_ANTECHAMBER, 0, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medColosseum3Plats"},
    {GAMESTATE_BATTLE_GYM, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_GYMAI, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
    {GAMESTATE_BATTLE_GYM_LOOP, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace"},
};

const BattleStage& BattleStageTable::GetStage(int32 index) {
    return g_battleStages[index >= 0 && index < kStageCount ? index : 0];
}

const BattleStage* BattleStageTable::Find(int32 state) {
    for (const BattleStage& stage : g_battleStages) {
        if (stage.state == state) return &stage;
    }
    return nullptr;
}

int32 BattleStageTable::GetSizeClass(int32 state) {
    const BattleStage* stage = Find(state);
    return stage ? stage->sizeClass : -1;
}
