#include "cutscenes/CinemaSceneTable.h"

#include <new>

#include "core/tbAssert.h"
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

const Row kRows[] = {
    {GAMESTATE_CINEMA_ENDING_FLYBY_START, kFirst, "CinemaEventFlybyStart", &Make<CinemaEventFlybyStart>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_PR, kFirst, "CinemaEventFlybyVuvavaruv", &Make<CinemaEventFlybyVuvavaruv>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_PR, kAlchemist, "CinemaEventFlybyVuvavaruv", &Make<CinemaEventFlybyVuvavaruv>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_DV, kFirst, "CinemaEventFlybyDeathVillage", &Make<CinemaEventFlybyDeathVillage>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kFirst, "CinemaEventFlybyBrassNarwhal", &Make<CinemaEventFlybyBrassNarwhal>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kAlchemist, "CinemaEventFlybyBrassNarwhal", &Make<CinemaEventFlybyBrassNarwhal>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_DV, kAlchemist, "CinemaEventDevoveFlybyDeathVillage",
     &Make<CinemaEventDevoveFlybyDeathVillage>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_AL, kFirst, "CinemaEventFlybyAlchemyLab", &Make<CinemaEventFlybyAlchemyLab>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_AL, kAlchemist, "CinemaEventDevoveFlybyAlchemyLab",
     &Make<CinemaEventDevoveFlybyAlchemyLab>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LC, kFirst, "CinemaEventFlybyCinderCitadel", &Make<CinemaEventFlybyCinderCitadel>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LC, kAlchemist, "CinemaEventDevoveFlybyCinderCitadel",
     &Make<CinemaEventDevoveFlybyCinderCitadel>},
    {GAMESTATE_CINEMA_ENDING_D4D, kAlchemist, "CinemaEventEndingD4D", &Make<CinemaEventEndingD4D>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_FM, kFirst, "CinemaEventFlybySkyGalleon", &Make<CinemaEventFlybySkyGalleon>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_FM, kAlchemist, "CinemaEventDevoveFlybySkyGalleon",
     &Make<CinemaEventDevoveFlybySkyGalleon>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CT, kFirst, "CinemaEventFlybyGearworkSpire", &Make<CinemaEventFlybyGearworkSpire>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CT, kAlchemist, "CinemaEventDevoveFlybyGearworkSpire",
     &Make<CinemaEventDevoveFlybyGearworkSpire>},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kFirst, "CinemaEventCampfirePre", &MakeAt<CinemaEventCampfirePre>},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, kFirst, "CinemaEventCampfirePost", &MakeAt<CinemaEventCampfirePost>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_START, kKing, "CinemaEventZovaFlybyStart", &Make<CinemaEventZovaFlybyStart>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TR, kKing, "CinemaEventZovaFlybyVevavuzu", &Make<CinemaEventZovaFlybyVevavuzu>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_IW, kKing, "CinemaEventZovaFlybyBrassNarwhal",
     &Make<CinemaEventZovaFlybyBrassNarwhal>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, kKing, "CinemaEventZovaFlybyTowerHub",
     &Make<CinemaEventZovaFlybyTowerHub>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, kKing, "CinemaEventZovaFlybyCardHouse",
     &Make<CinemaEventZovaFlybyCardHouse>},
    {GAMESTATE_CINEMA_ENDING_ARMORY, kKing, "CinemaEventZovaFlybyArmory", &Make<CinemaEventZovaFlybyArmory>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS, kKing, "CinemaEventZovaFlybyHallOfLaurels",
     &Make<CinemaEventZovaFlybyHallOfLaurels>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE, kKing, "CinemaEventZovaFlybyHouse", &Make<CinemaEventZovaFlybyHouse>},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kKing, "CinemaEventZovaVuvavaruvPre", &Make<CinemaEventZovaVuvavaruvPre>},
    {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, kKing, "CinemaEventZovaVuvavaruvPost",
     &Make<CinemaEventZovaVuvavaruvPost>},
    {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, kKing, "CinemaEventZovaFlybyHawfel", &Make<CinemaEventZovaFlybyHawfel>},
};

}  // namespace

uint32 HeroKey(uint32 heroType) {
    return (heroType == kPlayerType_Devove || heroType == kPlayerType_Devedid || heroType == kPlayerType_Zova)
               ? heroType
               : kFirst;
}

const Row* Find(int32 state, uint32 heroType) {
    const uint32 hero = HeroKey(heroType);
    for (const Row& row : kRows) {
        if (row.state == state && row.hero == hero) return &row;
    }
    return nullptr;
}

CinemaEvent* Build(int32 state, uint32 heroType, gkEnv* env, CameraController* controller, const tbVector3& position) {
    const Row* row = Find(state, heroType);
    if (!row) {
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
