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
/// How far left of his start the rival knight's intro brings the hero back in.
constexpr float kIntroStepBack = 12.8f;
constexpr uint16 kTypeBeetleHopper = 258, kTypeHorseHopper = 60, kTypeAmphibian = 131, kTypeRivalKnight = 150;

/// A foe an encounter holds, facing the hero on the room's left.
struct Foe {
    const char* name;
    uint16 type;
    float x;
    std::vector<tbLevelWriter::Property> properties;
};

struct Place {
    int32 state;
    /// The room's colour, as the map's scenery around its marker shows it.
    uint32 colour;
    /// An encounter's foes stand between the hero and the warp, which opens once they are beaten.
    std::vector<Foe> foes;
    /// Where the hero lands.
    float startX = kStartX;
};

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {GAMESTATE_BONUS_1, 0xff3a6a2au, {}},
        {GAMESTATE_BONUS_2, 0xff6a2a4au, {}},
        // The rival knight's fight on the map, with its first-visit intro.
        // The rival knight's fight on the map. His first-visit intro takes the hero off the
        // screen and brings him back in from kIntroStepBack further left, so he lands that far
        // right of where the others start.
        {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE,
         0xff2a3a7au,
         {{"rivalKnight", kTypeRivalKnight, 8.0f, {{"bossType", "1"}}}},
         kStartX + kIntroStepBack},
        // The roaming bands of the plains: hoppers by day, and by night the marsh's amphibians
        // among them.
        {GAMESTATE_ENCOUNTER_01,
         0xff3a6a2au,
         {{"beetleNear", kTypeBeetleHopper, -2.0f, {}},
          {"horseHopper", kTypeHorseHopper, 3.0f, {}},
          {"beetleFar", kTypeBeetleHopper, 7.0f, {}}}},
        {GAMESTATE_ENCOUNTER_02,
         0xff4a4a6au,
         {{"amphibian", kTypeAmphibian, -2.0f, {}},
          {"horseHopper", kTypeHorseHopper, 3.0f, {}},
          {"amphibianFar", kTypeAmphibian, 7.0f, {}}}},
    };
    return places;
}

tbLevelWriter Level(const Place& place) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, place.startX, kFloorTop);
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("exit_warp", kTypeWarp, kWarpX, kFloorTop + kWarpAboveFloor, {})));
    for (const Foe& foe : place.foes) {
        tbLevelWriter::SpawnPoint point =
            tbSampleArena::Permanent(tbSamplePoints::At(foe.name, foe.type, foe.x, kFloorTop, foe.properties));
        point.param0 = -1.0f;
        point.param1 = 1.0f;
        w.AddSpawnPoint(point);
    }
    return w;
}

/// The colours a layer shows from its own (swap 0) to the darkest storm sky (swap
/// kStormSteps - 1): the rival knight's first-visit intro darkens every layer of the room and
/// lets it brighten again step by step.
constexpr uint32 kStormSteps = 5;
constexpr uint32 kStormColour = 0xff201030u;

std::vector<uint32> StormSteps(uint32 colour) {
    std::vector<uint32> steps;
    for (uint32 step = 0; step < kStormSteps; ++step) {
        uint32 mixed = 0xff000000u;
        for (uint32 shift = 0; shift < 24; shift += 8) {
            const uint32 own = (colour >> shift) & 0xffu, storm = (kStormColour >> shift) & 0xffu;
            mixed |= ((own * (kStormSteps - 1 - step) + storm * step) / (kStormSteps - 1)) << shift;
        }
        steps.push_back(mixed);
    }
    return steps;
}

tbLayerWriter Layers(uint32 colour) {
    const tbSampleArena::Grid grid = tbSampleArena::OneRoomGrid();
    tbLayerWriter w(grid.tilePixels, grid.roomW, grid.roomH);
    const uint32 room = tbSampleArena::AddSwappedTile(w, grid.tilePixels, StormSteps(colour));
    const uint32 doorway = tbSampleArena::AddSwappedTile(w, grid.tilePixels, StormSteps(kDoorwayColour));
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
    for (const Place& place : Places()) states.push_back(place.state);
    return states;
}

bool Write(const std::string& folder, std::string* error) {
    for (const Place& place : Places()) {
        const tbLevelWriter level = Level(place);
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
