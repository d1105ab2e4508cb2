#include "tbSampleMapEncounters.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"

namespace tbSampleMapEncounters {
namespace {

/// The bonus warp's spawn type.
constexpr uint16 kTypeWarp = 2;
/// Above the floor by the warp's own half height, so a hero standing under it is inside.
constexpr float kWarpAboveFloor = 2.0f;

struct Place {
    int32 state;
    /// The room's colour, as the map's scenery around its marker shows it.
    uint32 colour;
};

constexpr Place kPlaces[] = {
    {GAMESTATE_BONUS_1, 0xff3a6a2au},
    {GAMESTATE_BONUS_2, 0xff6a2a4au},
    {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, 0xff2a3a7au},
    {GAMESTATE_ENCOUNTER_01, 0xff3a6a2au},
    {GAMESTATE_ENCOUNTER_02, 0xff4a4a6au},
};


tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("exit_warp", kTypeWarp, kWarpX, kFloorTop + kWarpAboveFloor, {})));
    return w;
}

}  // namespace

std::vector<int32> States() {
    std::vector<int32> states;
    for (const Place& place : kPlaces) states.push_back(place.state);
    return states;
}

bool Write(const std::string& folder, std::string* error) {
    const tbLevelWriter level = Level();
    for (const Place& place : kPlaces) {
        const GameStateDef& row = g_gameStates[place.state];
        const std::string path = row.levelPath;
        const std::string pak = std::string(row.shortName) + ".pak";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), (path + ".lvb").c_str(), level, (path + ".ltb").c_str(),
                                     tbSampleArena::OneRoomLayers(kFloorTop, place.colour), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleMapEncounters
