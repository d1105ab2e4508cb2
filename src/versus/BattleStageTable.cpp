#include "versus/BattleStageTable.h"

#include "framework/GameStateTable.h"

namespace {
constexpr const char* kIconBundle = "menus/battleLevelSelect.anb";
}  // namespace

const BattleStage g_battleStages[BattleStageTable::kStageCount] = {
    {GAMESTATE_BLANK, 2, "map_random", kIconBundle, "randomLevelIcon", -1, "largeRandom"},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT, 1, "map_battle_colosseum_flat", kIconBundle, "stageGigaCardia", 0, "medGigaCardia"},
    {GAMESTATE_BATTLE_COLOSSEUM, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", 0, "smallColosseumMace"},
    {GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 1, "map_battle_colosseum_3plats", kIconBundle, "stageColosseum2", 0, "medColosseum3Plats"},
    {GAMESTATE_BATTLE_PLAINS, 0, "map_battle_plains", kIconBundle, "stagePlains", -1, "smallPlains"},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL, 0, "map_battle_colosseum_flat_small", kIconBundle, "stageCampfire", 0, "smallCampfire"},
    {GAMESTATE_BATTLE_VILLAGE, 1, "map_battle_village", kIconBundle, "stageVillage", -1, "medVillage"},
    {GAMESTATE_BATTLE_CARD_HOUSE, 1, "map_battle_card_house", kIconBundle, "stageCard", -1, "medCard"},
    {GAMESTATE_BATTLE_BOLT, 1, "map_battle_bolt", kIconBundle, "stageBolt", 0, "medBolt"},
    {GAMESTATE_BATTLE_VUVAVARUV2, 0, "map_battle_vuvavaruv_2", kIconBundle, "stageVuvavaruv", -1, "smallVuvavaruvTour"},
    {GAMESTATE_BATTLE_VUVAVARUV, 2, "map_battle_vuvavaruv", kIconBundle, "stageVuvavaruv2", 0, "largeVuvavaruvSprings"},
    {GAMESTATE_BATTLE_VILLAGE_OF_DEATH, 2, "map_battle_lich", kIconBundle, "stageVillageOfDeath", 0, "largeOssuary"},
    {GAMESTATE_BATTLE_VEVAVUZU_POND, 1, "map_battle_vevavuzu_zova", kIconBundle, "stageVevavuzuZova", -1, "medVevavuzuPond"},
    {GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND, 2, "map_battle_vevavuzu_underground", kIconBundle, "stageVevavuzuPond", -1, "largeVevavuzuUnderground"},
    {GAMESTATE_BATTLE_ARMORY, 2, "map_battle_armorer", kIconBundle, "stageArmory", 0, "largeArmory"},
    {GAMESTATE_BATTLE_BREWHALL, 0, "map_battle_brewhall", kIconBundle, "stageBrewhall", -1, "smallBrewhall"},
    {GAMESTATE_BATTLE_ALCHEMY_LAB, 2, "map_battle_lab", kIconBundle, "stageAlchemyLab", 0, "largeAlchemyLab"},
    {GAMESTATE_BATTLE_CINDER_CITADEL, 2, "map_battle_lost", kIconBundle, "stageCinderCitadel", 0, "largeCinderCitadel"},
    {GAMESTATE_BATTLE_CINDER_CITADEL_CAVES, 2, "map_battle_cinder_citadel_caves", kIconBundle, "stageCinderCitadelCave", 0, "largeCinderCitadelCaves"},
    {GAMESTATE_BATTLE_BRASS_NARWHAL, 2, "map_battle_whale", kIconBundle, "stageBrassNarwhal", 0, "largeBrassNarwhal"},
    {GAMESTATE_BATTLE_DERELICT_FRIGATE, 1, "map_battle_ship", kIconBundle, "stageDerelictFrigate", 0, "medDerelictFrigateSwitch"},
    {GAMESTATE_BATTLE_PLAINS_TRANSFORM, 1, "map_battle_plains_trans", kIconBundle, "stagePlainsTrans", -1, "medDerelictFrigateGlaciers"},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE, 1, "map_battle_clockwork", kIconBundle, "stageClockwork", 0, "medClockworkGear"},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE2, 2, "map_battle_clockwork_2", kIconBundle, "stageClockwork2", -1, "largeClockworkPistons"},
    {GAMESTATE_BATTLE_HAWFEL, 1, "map_battle_hawfel", kIconBundle, "stageHawfel", -1, "medHawfel"},
    {GAMESTATE_BATTLE_SKY_GALLEON, 1, "map_battle_flying", kIconBundle, "stageSkyGalleon", 0, "medSkyGalleonArena"},
    {GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS, 1, "map_battle_flying_skiffs", kIconBundle, "stageSkiffs", 0, "medSkyGalleonSkiffs"},
    {GAMESTATE_BATTLE_TOWERHUB, 1, "map_battle_tower5", kIconBundle, "stageTowerHub", 0, "medTowerHub"},
    {GAMESTATE_BATTLE_TOWER3, 1, "map_battle_tower3", kIconBundle, "stageTower1", -1, "medTowerTour"},
    {GAMESTATE_BATTLE_GIGA_MIRROR_ROOM, 1, "map_battle_giga_mirror", kIconBundle, "stageTower3", -1, "medGigaMirror"},
    {GAMESTATE_BATTLE_TARGETS, 1, "map_battle_targets", kIconBundle, "stageGigaCardia", -1, "medTargets"},
    {GAMESTATE_BATTLE_GAMEOVER, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
    {GAMESTATE_BATTLE_STORYCHAR_INTRO, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
    {GAMESTATE_BATTLE_STORY_OUTRO, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
    {GAMESTATE_BATTLE_GIGA_MIRROR, 1, "map_battle_giga_mirror", kIconBundle, "stageTower3", -1, "medGigaMirror"},
    {GAMESTATE_BATTLE_MIRROR_ANTECHAMBER, 0, "map_battle_giga_mirror", kIconBundle, "stageTower3", -1, "medColosseum3Plats"},
    {GAMESTATE_BATTLE_GYM, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
    {GAMESTATE_BATTLE_GYMAI, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
    {GAMESTATE_BATTLE_GYM_LOOP, 0, "map_battle_colosseum", kIconBundle, "stageColosseum", -1, "smallColosseumMace"},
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
