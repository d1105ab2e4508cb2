#include "versus/BattleStageTable.h"

#include "framework/GameStateTable.h"

namespace {
constexpr const char* kBattleStageTableIconBundle = "menus/battleLevelSelect.anb";
constexpr const char* kBattleStageTablePreviewBundle = "menus/battleLevelSelectPreviews.anb";
}  // namespace

const BattleStage g_battleStages[BattleStageTable::kStageCount] = {
    {GAMESTATE_BLANK, 2, "map_random", kBattleStageTableIconBundle, "randomLevelIcon", -1, "largeRandom",
     kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT, 1, "map_battle_colosseum_flat", kBattleStageTableIconBundle, "stageGigaCardia", 0,
     "medGigaCardia", kBattleStageTablePreviewBundle, "battle/colosseum_flat.bnd", 1, 1},
    {GAMESTATE_BATTLE_COLOSSEUM, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", 0,
     "smallColosseumMace", kBattleStageTablePreviewBundle, "battle/colosseum.bnd", 1, 1},
    {GAMESTATE_BATTLE_COLOSSEUM_3PLATS, 1, "map_battle_colosseum_3plats", kBattleStageTableIconBundle,
     "stageColosseum2", 0, "medColosseum3Plats", kBattleStageTablePreviewBundle, "battle/colosseum_3plats.bnd", 1, 1},
    {GAMESTATE_BATTLE_PLAINS, 0, "map_battle_plains", kBattleStageTableIconBundle, "stagePlains", -1, "smallPlains",
     kBattleStageTablePreviewBundle, "battle/plains.bnd", 1, 1},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL, 0, "map_battle_colosseum_flat_small", kBattleStageTableIconBundle,
     "stageCampfire", 0, "smallCampfire", kBattleStageTablePreviewBundle, "battle/colosseum_flat_small.bnd", 1, 1},
    {GAMESTATE_BATTLE_VILLAGE, 1, "map_battle_village", kBattleStageTableIconBundle, "stageVillage", -1, "medVillage",
     kBattleStageTablePreviewBundle, "battle/village.bnd", 1, 1},
    {GAMESTATE_BATTLE_CARD_HOUSE, 1, "map_battle_card_house", kBattleStageTableIconBundle, "stageCard", -1, "medCard",
     kBattleStageTablePreviewBundle, "battle/card_house.bnd", 1, 0},
    {GAMESTATE_BATTLE_BOLT, 1, "map_battle_bolt", kBattleStageTableIconBundle, "stageBolt", 0, "medBolt",
     kBattleStageTablePreviewBundle, "battle/bolt.bnd", 1, 1},
    {GAMESTATE_BATTLE_VUVAVARUV2, 0, "map_battle_vuvavaruv_2", kBattleStageTableIconBundle, "stageVuvavaruv", -1,
     "smallVuvavaruvTour", kBattleStageTablePreviewBundle, "battle/vuvavaruv2.bnd", 1, 1},
    {GAMESTATE_BATTLE_VUVAVARUV, 2, "map_battle_vuvavaruv", kBattleStageTableIconBundle, "stageVuvavaruv2", 0,
     "largeVuvavaruvSprings", kBattleStageTablePreviewBundle, "battle/vuvavaruv.bnd", 1, 1},
    {GAMESTATE_BATTLE_VILLAGE_OF_DEATH, 2, "map_battle_lich", kBattleStageTableIconBundle, "stageVillageOfDeath", 0,
     "largeOssuary", kBattleStageTablePreviewBundle, "battle/village_of_death.bnd", 1, 1},
    {GAMESTATE_BATTLE_VEVAVUZU_POND, 1, "map_battle_vevavuzu_zova", kBattleStageTableIconBundle, "stageVevavuzuZova",
     -1, "medVevavuzuPond", kBattleStageTablePreviewBundle, "battle/vevavuzu_pond.bnd", 1, 1},
    {GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND, 2, "map_battle_vevavuzu_underground", kBattleStageTableIconBundle,
     "stageVevavuzuPond", -1, "largeVevavuzuUnderground", kBattleStageTablePreviewBundle,
     "battle/vevavuzu_underground.bnd", 1, 1},
    {GAMESTATE_BATTLE_ARMORY, 2, "map_battle_armorer", kBattleStageTableIconBundle, "stageArmory", 0, "largeArmory",
     kBattleStageTablePreviewBundle, "battle/armory.bnd", 1, 1},
    {GAMESTATE_BATTLE_BREWHALL, 0, "map_battle_brewhall", kBattleStageTableIconBundle, "stageBrewhall", -1,
     "smallBrewhall", kBattleStageTablePreviewBundle, "battle/brewhall.bnd", 1, 1},
    {GAMESTATE_BATTLE_ALCHEMY_LAB, 2, "map_battle_lab", kBattleStageTableIconBundle, "stageAlchemyLab", 0,
     "largeAlchemyLab", kBattleStageTablePreviewBundle, "battle/alchemy_lab.bnd", 1, 1},
    {GAMESTATE_BATTLE_CINDER_CITADEL, 2, "map_battle_lost", kBattleStageTableIconBundle, "stageCinderCitadel", 0,
     "largeCinderCitadel", kBattleStageTablePreviewBundle, "battle/cinder_citadel.bnd", 1, 1},
    {GAMESTATE_BATTLE_CINDER_CITADEL_CAVES, 2, "map_battle_cinder_citadel_caves", kBattleStageTableIconBundle,
     "stageCinderCitadelCave", 0, "largeCinderCitadelCaves", kBattleStageTablePreviewBundle,
     "battle/cinder_citadel_caves.bnd", 1, 1},
    {GAMESTATE_BATTLE_BRASS_NARWHAL, 2, "map_battle_whale", kBattleStageTableIconBundle, "stageBrassNarwhal", 0,
     "largeBrassNarwhal", kBattleStageTablePreviewBundle, "battle/brass_narwhal.bnd", 1, 1},
    {GAMESTATE_BATTLE_DERELICT_FRIGATE, 1, "map_battle_ship", kBattleStageTableIconBundle, "stageDerelictFrigate", 0,
     "medDerelictFrigateSwitch", kBattleStageTablePreviewBundle, "battle/derelict_frigate.bnd", 1, 1},
    {GAMESTATE_BATTLE_PLAINS_TRANSFORM, 1, "map_battle_plains_trans", kBattleStageTableIconBundle, "stagePlainsTrans",
     -1, "medDerelictFrigateGlaciers", kBattleStageTablePreviewBundle, "battle/plains_transform.bnd", 1, 1},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE, 1, "map_battle_clockwork", kBattleStageTableIconBundle, "stageClockwork", 0,
     "medClockworkGear", kBattleStageTablePreviewBundle, "battle/gearwork_spire.bnd", 1, 1},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE2, 2, "map_battle_clockwork_2", kBattleStageTableIconBundle, "stageClockwork2", -1,
     "largeClockworkPistons", kBattleStageTablePreviewBundle, "battle/gearwork_spire2.bnd", 1, 1},
    {GAMESTATE_BATTLE_HAWFEL, 1, "map_battle_hawfel", kBattleStageTableIconBundle, "stageHawfel", -1, "medHawfel",
     kBattleStageTablePreviewBundle, "battle/hawfel.bnd", 1, 1},
    {GAMESTATE_BATTLE_SKY_GALLEON, 1, "map_battle_flying", kBattleStageTableIconBundle, "stageSkyGalleon", 0,
     "medSkyGalleonArena", kBattleStageTablePreviewBundle, "battle/sky_galleon.bnd", 1, 1},
    {GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS, 1, "map_battle_flying_skiffs", kBattleStageTableIconBundle, "stageSkiffs", 0,
     "medSkyGalleonSkiffs", kBattleStageTablePreviewBundle, "battle/sky_galleon_skiffs.bnd", 1, 1},
    {GAMESTATE_BATTLE_TOWERHUB, 1, "map_battle_tower5", kBattleStageTableIconBundle, "stageTowerHub", 0, "medTowerHub",
     kBattleStageTablePreviewBundle, "battle/towerhub.bnd", 1, 1},
    {GAMESTATE_BATTLE_TOWER3, 1, "map_battle_tower3", kBattleStageTableIconBundle, "stageTower1", -1, "medTowerTour",
     kBattleStageTablePreviewBundle, "battle/tower3.bnd", 1, 1},
    {GAMESTATE_BATTLE_GIGA_MIRROR_ROOM, 1, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medGigaMirror", kBattleStageTablePreviewBundle, "battle/giga_mirror_room.bnd", 1, 1},
    {GAMESTATE_BATTLE_TARGETS, 1, "map_battle_targets", kBattleStageTableIconBundle, "stageGigaCardia", -1,
     "medTargets", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_GAMEOVER, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_STORYCHAR_INTRO, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_STORY_OUTRO, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_GIGA_MIRROR, 1, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medGigaMirror", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_MIRROR_ANTECHAMBER, 0, "map_battle_giga_mirror", kBattleStageTableIconBundle, "stageTower3", -1,
     "medColosseum3Plats", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_GYM, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_GYMAI, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
    {GAMESTATE_BATTLE_GYM_LOOP, 0, "map_battle_colosseum", kBattleStageTableIconBundle, "stageColosseum", -1,
     "smallColosseumMace", kBattleStageTablePreviewBundle, nullptr, 0, 0},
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
