#include "tbSampleKingStages.h"

#include <string>
#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSampleRatRope.h"
#include "tbToolFiles.h"

namespace tbSampleKingStages {
namespace {

using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr float kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
/// The stage's colour by world, as its map shows the world.
constexpr uint32 kWorldColours[4] = {0xff3a6a2au, 0xff2a3a7au, 0xff7a7a7au, 0xff6a2a4au};

constexpr uint32 kBalloonColour = 0xff8a6a4au;

float Right() { return kLeft + kRoomWidth * float(kRooms); }

/// The floor over the whole walk, the end walls and the two steps.
std::vector<tbLevelWriter::Shape> Solids() {
    const float right = Right();
    return {Box(kLeft, right, kFloorTop, kFloorTop - 2.4f),
            Box(kLeft, kLeft + 1.6f, kTop, kFloorTop),
            Box(kEndWallLeft, kEndWallLeft + 1.6f, kTop, kFloorTop),
            Box(kStepLeft, kStepLeft + kStepWidth, kFloorTop + kStepHeight, kFloorTop),
            Box(kSecondStepLeft, kSecondStepLeft + kStepWidth, kFloorTop + kStepHeight, kFloorTop)};
}

std::vector<tbLevelWriter::Shape> Rooms() {
    std::vector<tbLevelWriter::Shape> rooms;
    for (int32 r = 0; r < kRooms; ++r) {
        rooms.push_back({int32(kLeft * 10.0f) + r * kRoomPixelsW, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0});
    }
    return rooms;
}

tbLayerWriter Layers(uint32 colour) {
    // One tile room across the whole walk: the level's extent is its layer's.
    const uint32 across = kRoomW * uint32(kRooms);
    const tbSampleArena::Grid grid{kTilePixels, across, kRoomH, 1, int32(kLeft * 10.0f), -kRoomPixelsH / 2,
                                   kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, across, kRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kTilePixels, colour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, Solids(), kTile));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(), {}, Rooms(), kStartX, kFloorTop);
    // The rope the king jumps to at the walk's end: riding it up completes the stage.
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("exit_rope", tbSampleRatRope::kTypeRope, kRopeX, kFloorTop + kRopeAboveFloor, {})));
    return w;
}

/// A balloon scene: one walled room, the hero standing under the balloon's rope, which takes
/// him up at once and carries him through the clouds to the airship.
tbLevelWriter BalloonLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, kBalloonX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "balloon_rope", tbSampleRatRope::kTypeRope, kBalloonX, kFloorTop + kRopeAboveFloor, {{"BALLOON", ""}})));
    return w;
}

int32 WorldOf(const char* category) {
    const std::string c = category ? category : "";
    const std::string stem = "ZovaWorld/World-";
    if (c.rfind(stem, 0) != 0 || c.size() <= stem.size()) return -1;
    return c[stem.size()] - '1';
}

}  // namespace

bool IsBossStage(int32 state) {
    return state == GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS || state == GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS ||
           state == GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS;
}

bool IsBalloonScene(int32 state) {
    return state >= 0 && state < kGameStateCount && g_gameStates[state].category &&
           std::string(g_gameStates[state].category) == "ZovaWorld/Balloon";
}

bool IsKingStage(int32 state) {
    if (state < 0 || state >= kGameStateCount) return false;
    const GameStateDef& row = g_gameStates[state];
    const std::string category = row.category ? row.category : "";
    const std::string tail = "/Stage";
    return WorldOf(row.category) >= 0 && category.size() > tail.size() &&
           category.compare(category.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsWalkedEvent(int32 state) {
    switch (state) {
        case GAMESTATE_ZVK_WORLD1_RELIC_1:
        case GAMESTATE_ZVK_WORLD1_RELIC_2:
        case GAMESTATE_ZVK_WORLD1_RELIC_3:
        case GAMESTATE_ZVK_WORLD1_GEM_1:
        case GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1:
        case GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2:
        case GAMESTATE_ZVK_WORLD1_ROLL_COURSE:
        case GAMESTATE_ZVK_WORLD2_RELIC_1:
        case GAMESTATE_ZVK_WORLD2_RELIC_2:
        case GAMESTATE_ZVK_WORLD2_RELIC_3:
        case GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_1:
        case GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_2:
        case GAMESTATE_ZVK_WORLD3_RELIC_1:
        case GAMESTATE_ZVK_WORLD3_GEM_1:
        case GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1:
        case GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_2:
        case GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_3:
        case GAMESTATE_ZVK_ENCOUNTER_HAMBESK: return true;
        default: return false;
    }
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/coreZova", error)) return false;
    const tbLevelWriter level = Level();
    for (int32 state = 0; state < kGameStateCount; ++state) {
        if ((!IsKingStage(state) || IsBossStage(state)) && !IsWalkedEvent(state)) continue;
        const GameStateDef& row = g_gameStates[state];
        // The hat keeper's encounter lies in the third world, as his stage table says.
        const int32 world = state == GAMESTATE_ZVK_ENCOUNTER_HAMBESK ? 2 : WorldOf(row.category);
        const std::string path = row.levelPath;
        const std::string pak = std::string(row.shortName) + ".pak";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), (path + ".lvb").c_str(), level, (path + ".ltb").c_str(),
                                     Layers(kWorldColours[world & 3]), error)) {
            return false;
        }
    }
    const tbLevelWriter balloon = BalloonLevel();
    for (int32 state = 0; state < kGameStateCount; ++state) {
        if (!IsBalloonScene(state)) continue;
        const GameStateDef& row = g_gameStates[state];
        const std::string path = row.levelPath;
        const std::string pak = std::string(row.shortName) + ".pak";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), (path + ".lvb").c_str(), balloon, (path + ".ltb").c_str(),
                                     tbSampleArena::OneRoomLayers(kFloorTop, kBalloonColour), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleKingStages
