#include "cutscenes/CinemaSceneTable.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaEventCampfirePost.h"
#include "cutscenes/CinemaEventCampfirePre.h"
#include "cutscenes/CinemaEventDevoveFlybyAlchemyLab.h"
#include "cutscenes/CinemaEventDevoveFlybyCinderCitadel.h"
#include "cutscenes/CinemaEventDevoveFlybyDeathVillage.h"
#include "cutscenes/CinemaEventDevoveFlybyGearworkSpire.h"
#include "cutscenes/CinemaEventDevoveFlybySkyGalleon.h"
#include "cutscenes/CinemaEventEndingD4D.h"
#include "cutscenes/CinemaEventFlybyAlchemyLab.h"
#include "cutscenes/CinemaEventFlybyBrassNarwhal.h"
#include "cutscenes/CinemaEventFlybyCinderCitadel.h"
#include "cutscenes/CinemaEventFlybyDeathVillage.h"
#include "cutscenes/CinemaEventFlybyGearworkSpire.h"
#include "cutscenes/CinemaEventFlybySkyGalleon.h"
#include "cutscenes/CinemaEventFlybyStart.h"
#include "cutscenes/CinemaEventFlybyVuvavaruv.h"
#include "cutscenes/CinemaEventZovaFlybyArmory.h"
#include "cutscenes/CinemaEventZovaFlybyBrassNarwhal.h"
#include "cutscenes/CinemaEventZovaFlybyCardHouse.h"
#include "cutscenes/CinemaEventZovaFlybyHallOfLaurels.h"
#include "cutscenes/CinemaEventZovaFlybyHawfel.h"
#include "cutscenes/CinemaEventZovaFlybyHouse.h"
#include "cutscenes/CinemaEventZovaFlybyStart.h"
#include "cutscenes/CinemaEventZovaFlybyTowerHub.h"
#include "cutscenes/CinemaEventZovaFlybyVevavuzu.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPost.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPre.h"
#include "cutscenes/DevedidSceneAlchemyLab.h"
#include "cutscenes/DevedidSceneArmory.h"
#include "cutscenes/DevedidSceneCampfire.h"
#include "cutscenes/DevedidSceneBrassNarwhal.h"
#include "cutscenes/DevedidSceneCoronation.h"
#include "cutscenes/DevedidSceneEndingStart.h"
#include "cutscenes/DevedidSceneGearworkSpire.h"
#include "cutscenes/DevedidSceneLocket.h"
#include "cutscenes/DevedidSceneSepiaPost.h"
#include "cutscenes/DevedidSceneSkyGalleon.h"
#include "cutscenes/DevedidSceneVillageOfDeath.h"
#include "cutscenes/DevedidSceneVuvavaruv.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"

namespace CinemaSceneTable {

namespace {

template <class T>
CinemaEvent* Make(gkEnv* env, CameraController* controller, const tbVector3&) {
    return new (std::nothrow) T(env, controller);
}

/// The camp-fire scenes stand about the controller's own position.
template <class T>
CinemaEvent* MakeAt(gkEnv* env, CameraController* controller, const tbVector3& p) {
    return new (std::nothrow) T(env, controller, p.x, p.y, p.z);
}

constexpr uint32 kFirst = kPlayerType_Gorvin;
constexpr uint32 kAlchemist = kPlayerType_Devove;
constexpr uint32 kKing = kPlayerType_Zova;
constexpr uint32 kReaper = kPlayerType_Devedid;

const Row kRows[] = {
    {GAMESTATE_SEPIA_POST, kReaper, "DevedidSceneSepiaPost", &Make<DevedidSceneSepiaPost>, nullptr, nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_START, kReaper, "DevedidSceneEndingStart", &Make<DevedidSceneEndingStart>, nullptr,
     nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_PR, kReaper, "DevedidSceneVuvavaruv", &Make<DevedidSceneVuvavaruv>,
     "ending_vuvavaruv_title", "ending_vuvavaruv_desc_devedid", 0xFF00B8FCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TR, kReaper, nullptr, nullptr, "ending_vevavuzu_title",
     "ending_vevavuzu_desc_devedid", 0xFF0038FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_DV, kReaper, "DevedidSceneVillageOfDeath", &Make<DevedidSceneVillageOfDeath>,
     "ending_villageofdeath_title", "ending_villageofdeath_desc_devedid", 0xFF78F8DCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kReaper, "DevedidSceneBrassNarwhal", &Make<DevedidSceneBrassNarwhal>,
     "ending_brassnarwhal_title", "ending_brassnarwhal_desc_devedid", 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_AL, kReaper, "DevedidSceneAlchemyLab", &Make<DevedidSceneAlchemyLab>,
     "ending_alchemylab_title", "ending_alchemylab_desc_devedid", 0xFF00B800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LC, kReaper, nullptr, nullptr, "ending_cindercitadel_title",
     "ending_cindercitadel_desc_devedid", 0xFF0038FCu, 6.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_FM, kReaper, "DevedidSceneSkyGalleon", &Make<DevedidSceneSkyGalleon>,
     "ending_skygalleon_title", "ending_skygalleon_desc_devedid", 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CT, kReaper, "DevedidSceneGearworkSpire", &Make<DevedidSceneGearworkSpire>,
     "ending_gearworkspire_title", "ending_gearworkspire_desc_devedid", 0xFF948800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_END, kReaper, nullptr, nullptr, "ending_derelictfrigate_title",
     "ending_derelictfrigate_desc_devedid", 0xFFFCE8A4u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kReaper, "DevedidSceneCampfire", &MakeAt<DevedidSceneCampfire>, nullptr,
     nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_LOCKET, kReaper, "DevedidSceneLocket", &Make<DevedidSceneLocket>, nullptr, nullptr, 0,
     0.0f},
    {GAMESTATE_CINEMA_ENDING_CORONATION, kReaper, "DevedidSceneCoronation", &Make<DevedidSceneCoronation>,
     "ending_coronation_title", nullptr, 0xFFD400DCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_ARMORY, kReaper, "DevedidSceneArmory", &Make<DevedidSceneArmory>, "ending_armory_title",
     "ending_armory_desc_devedid", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_VILLAGE, kReaper, nullptr, nullptr, "ending_village_title", "ending_village_desc_devedid",
     0xFF00A800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_START, kKing, "CinemaEventZovaFlybyStart", &Make<CinemaEventZovaFlybyStart>, nullptr,
     nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TR, kKing, "CinemaEventZovaFlybyVevavuzu", &Make<CinemaEventZovaFlybyVevavuzu>,
     "ending_vevavuzu_title", "ending_vevavuzu_desc_zova", 0xFF0038FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kKing, "CinemaEventZovaFlybyBrassNarwhal",
     &Make<CinemaEventZovaFlybyBrassNarwhal>, "ending_brassnarwhal_title", "ending_brassnarwhal_desc_zova", 0xFF8C0094u,
     8.0f},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kKing, "CinemaEventZovaVuvavaruvPre", &Make<CinemaEventZovaVuvavaruvPre>,
     nullptr, nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, kKing, "CinemaEventZovaVuvavaruvPost", &Make<CinemaEventZovaVuvavaruvPost>,
     nullptr, nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_ARMORY, kKing, "CinemaEventZovaFlybyArmory", &Make<CinemaEventZovaFlybyArmory>,
     "ending_armory_title", "ending_armory_desc_zova", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, kKing, "CinemaEventZovaFlybyTowerHub", &Make<CinemaEventZovaFlybyTowerHub>,
     "ending_towerhub_title_zova", "ending_towerhub_desc_zova", 0xFF78F8DCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS, kKing, "CinemaEventZovaFlybyHallOfLaurels",
     &Make<CinemaEventZovaFlybyHallOfLaurels>, "ending_halloflaurels_title", "ending_halloflaurels_desc_zova",
     0xFF78F8DCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, kKing, "CinemaEventZovaFlybyCardHouse",
     &Make<CinemaEventZovaFlybyCardHouse>, "ending_cardhouse_title", "ending_cardhouse_desc_zova", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE, kKing, "CinemaEventZovaFlybyHouse", &Make<CinemaEventZovaFlybyHouse>,
     "ending_kinghouse_title", "ending_kinghouse_desc_zova", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, kKing, "CinemaEventZovaFlybyHawfel", &Make<CinemaEventZovaFlybyHawfel>,
     "ending_hawfel_title", "ending_hawfel_desc_zova", 0xFF948800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_PR, kAlchemist, "CinemaEventFlybyVuvavaruv", &Make<CinemaEventFlybyVuvavaruv>,
     "ending_vuvavaruv_title", "ending_vuvavaruv_desc_devove", 0xFF00B8FCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TR, kAlchemist, nullptr, nullptr, "ending_vevavuzu_title",
     "ending_vevavuzu_desc_devove", 0xFF0038FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_DV, kAlchemist, "CinemaEventDevoveFlybyDeathVillage",
     &Make<CinemaEventDevoveFlybyDeathVillage>, "ending_villageofdeath_title", "ending_villageofdeath_desc_devove",
     0xFF78F8DCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kAlchemist, "CinemaEventFlybyBrassNarwhal", &Make<CinemaEventFlybyBrassNarwhal>,
     "ending_brassnarwhal_title", "ending_brassnarwhal_desc_devove", 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_AL, kAlchemist, "CinemaEventDevoveFlybyAlchemyLab",
     &Make<CinemaEventDevoveFlybyAlchemyLab>, "ending_alchemylab_title", "ending_alchemylab_desc_devove", 0xFF00B800u,
     8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LC, kAlchemist, "CinemaEventDevoveFlybyCinderCitadel",
     &Make<CinemaEventDevoveFlybyCinderCitadel>, "ending_cindercitadel_title", "ending_cindercitadel_desc_devove",
     0xFF0038FCu, 6.0f},
    {GAMESTATE_CINEMA_ENDING_D4D, kAlchemist, "CinemaEventEndingD4D", &Make<CinemaEventEndingD4D>, "ending_d4d_title",
     "ending_d4d_desc_devove", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_FM, kAlchemist, "CinemaEventDevoveFlybySkyGalleon",
     &Make<CinemaEventDevoveFlybySkyGalleon>, "ending_skygalleon_title", nullptr, 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CT, kAlchemist, "CinemaEventDevoveFlybyGearworkSpire",
     &Make<CinemaEventDevoveFlybyGearworkSpire>, "ending_gearworkspire_title", "ending_gearworkspire_desc_devove",
     0xFF948800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_END, kAlchemist, nullptr, nullptr, "ending_derelictfrigate_title",
     "ending_derelictfrigate_desc_devove", 0xFFFCE8A4u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_START, kFirst, "CinemaEventFlybyStart", &Make<CinemaEventFlybyStart>, nullptr,
     nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_PR, kFirst, "CinemaEventFlybyVuvavaruv", &Make<CinemaEventFlybyVuvavaruv>,
     "ending_vuvavaruv_title", "ending_vuvavaruv_desc", 0xFF00B8FCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TR, kFirst, nullptr, nullptr, "ending_vevavuzu_title", "ending_vevavuzu_desc",
     0xFF0038FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_DV, kFirst, "CinemaEventFlybyDeathVillage", &Make<CinemaEventFlybyDeathVillage>,
     "ending_villageofdeath_title", "ending_villageofdeath_desc", 0xFF78F8DCu, 7.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kFirst, "CinemaEventFlybyBrassNarwhal", &Make<CinemaEventFlybyBrassNarwhal>,
     "ending_brassnarwhal_title", "ending_brassnarwhal_desc", 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_AL, kFirst, "CinemaEventFlybyAlchemyLab", &Make<CinemaEventFlybyAlchemyLab>,
     "ending_alchemylab_title", "ending_alchemylab_desc", 0xFF00B800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LC, kFirst, "CinemaEventFlybyCinderCitadel", &Make<CinemaEventFlybyCinderCitadel>,
     "ending_cindercitadel_title", "ending_cindercitadel_desc", 0xFF0038FCu, 6.0f},
    {GAMESTATE_CINEMA_ENDING_D4D, kFirst, nullptr, nullptr, "ending_d4d_title", "ending_d4d_desc", 0xFF48A0FCu, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_FM, kFirst, "CinemaEventFlybySkyGalleon", &Make<CinemaEventFlybySkyGalleon>,
     "ending_skygalleon_title", "ending_skygalleon_desc", 0xFF8C0094u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CT, kFirst, "CinemaEventFlybyGearworkSpire", &Make<CinemaEventFlybyGearworkSpire>,
     "ending_gearworkspire_title", "ending_gearworkspire_desc", 0xFF948800u, 8.0f},
    {GAMESTATE_CINEMA_ENDING_FLYBY_END, kFirst, nullptr, nullptr, "ending_derelictfrigate_title", nullptr, 0xFFFCE8A4u,
     8.0f},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kFirst, "CinemaEventCampfirePre", &MakeAt<CinemaEventCampfirePre>, nullptr,
     nullptr, 0, 0.0f},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, kFirst, "CinemaEventCampfirePost", &MakeAt<CinemaEventCampfirePost>,
     nullptr, nullptr, 0, 0.0f},
};

}  // namespace

uint32 HeroKey(uint32 heroType) {
    return (heroType == kPlayerType_Devove || heroType == kPlayerType_Devedid || heroType == kPlayerType_Zova)
               ? heroType
               : kFirst;
}

const Row* FindVignette(int32 state, uint32 heroType) {
    const uint32 hero = HeroKey(heroType);
    for (const Row& row : kRows) {
        if (row.state == state && row.hero == hero) return &row;
    }
    return nullptr;
}

const Row* Find(int32 state, uint32 heroType) {
    const Row* row = FindVignette(state, heroType);
    return row && row->make ? row : nullptr;
}

CinemaEvent* Build(int32 state, uint32 heroType, gkEnv* env, CameraController* controller, const tbVector3& position) {
    const Row* row = FindVignette(state, heroType);
    if (!row || !row->make) {
        tbLog("CameraController: no ending scene for game state %d and hero type %u; the camera only flies\n", state,
              heroType);
        return nullptr;
    }
    CinemaEvent* scene = row->make(env, controller, position);
    if (!scene) tbLog("CameraController: the scene %s could not be made\n", row->sceneName);
    return scene;
}

int32 GetRowCount() { return int32(TB_ARRAY_SIZE(kRows)); }

const Row& GetRow(int32 index) { return kRows[index]; }

}  // namespace CinemaSceneTable
