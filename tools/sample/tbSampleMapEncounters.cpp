#include "tbSampleMapEncounters.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"

namespace tbSampleMapEncounters {
namespace {

/// The exit warp's spawn type.
constexpr uint16 kTypeWarp = 2;
/// Above the floor by the warp's own half height, so a hero standing under it is inside.
constexpr float kWarpAboveFloor = 2.0f;
/// The warp draws nothing of its own: a doorway of this colour behind it shows the player where
/// the room lets him out.
constexpr uint32 kDoorwayColour = 0xffd0d0d0u;
constexpr float kDoorwayHalfWidth = 1.6f, kDoorwayHeight = 4.8f;
constexpr uint16 kTile = 0x8001;
/// The encounters' foe: a beetle hopper, which one strike beats, facing the hero.
constexpr uint16 kTypeBeetleHopper = 258;

struct Place {
    int32 state;
    /// The room's colour, as the map's scenery around its marker shows it.
    uint32 colour;
    /// An encounter: a foe stands between the hero and the warp, which opens once he is beaten.
    bool foe;
};

constexpr Place kPlaces[] = {
    {GAMESTATE_BONUS_1, 0xff3a6a2au, false},
    {GAMESTATE_BONUS_2, 0xff6a2a4au, false},
    {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, 0xff2a3a7au, true},
    {GAMESTATE_ENCOUNTER_01, 0xff3a6a2au, true},
    {GAMESTATE_ENCOUNTER_02, 0xff4a4a6au, true},
};


tbLevelWriter Level(bool foe) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("exit_warp", kTypeWarp, kWarpX, kFloorTop + kWarpAboveFloor, {})));
    if (foe) {
        tbLevelWriter::SpawnPoint beetle = tbSampleArena::Permanent(
            tbSamplePoints::At("beetle", kTypeBeetleHopper, kFoeX, kFloorTop, {}));
        beetle.param0 = -1.0f;
        beetle.param1 = 1.0f;
        w.AddSpawnPoint(beetle);
    }
    return w;
}

tbLayerWriter Layers(uint32 colour) {
    const tbSampleArena::Grid grid = tbSampleArena::OneRoomGrid();
    tbLayerWriter w(grid.tilePixels, grid.roomW, grid.roomH);
    const uint32 room = tbSampleArena::AddPlainTile(w, grid.tilePixels, colour);
    const uint32 doorway = tbSampleArena::AddPlainTile(w, grid.tilePixels, kDoorwayColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", room, uv, tbSampleArena::OneRoomSolids(kFloorTop), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_DOORWAY", doorway, uv,
                                         {tbSamplePoints::Box(kWarpX - kDoorwayHalfWidth, kWarpX + kDoorwayHalfWidth,
                                                              kFloorTop + kDoorwayHeight, kFloorTop)},
                                         kTile, tbSampleArena::kBehindHeroDepth));
    return w;
}

}  // namespace

std::vector<int32> States() {
    std::vector<int32> states;
    for (const Place& place : kPlaces) states.push_back(place.state);
    return states;
}

bool Write(const std::string& folder, std::string* error) {
    for (const Place& place : kPlaces) {
        const tbLevelWriter level = Level(place.foe);
        const GameStateDef& row = g_gameStates[place.state];
        const std::string path = row.levelPath;
        const std::string pak = std::string(row.shortName) + ".pak";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), (path + ".lvb").c_str(), level, (path + ".ltb").c_str(),
                                     Layers(place.colour), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleMapEncounters
