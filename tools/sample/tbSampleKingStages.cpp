#include "tbSampleKingStages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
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
    return {Box(kLeft, right, kFloorTop, kFloorTop - 2.4f), Box(kLeft, kLeft + 1.6f, kTop, kFloorTop),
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
    const tbSampleArena::Grid grid{kTilePixels,       across,       kRoomH,     1, int32(kLeft * 10.0f),
                                   -kRoomPixelsH / 2, kLeft + 0.8f, kTop - 0.8f};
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

/// The type key of the exit warp any hero leaves a level by.
constexpr uint16 kTypeExitWarp = 2;

/// The same walk for the first hero's stages that no other writer lays out: the warp standing
/// on the floor where the rope would hang clears the stage for whoever walks into it (the king
/// leaves by it for his map as from any level), so the map opens the way on as after a boss.
tbLevelWriter WarpLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(), {}, Rooms(), kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("level_exit", kTypeExitWarp, kRopeX, kFloorTop + kWarpAboveFloor, {{"CLEAR", "TRUE"}})));
    return w;
}

/// The first hero's stages walked to the warp, and which of their files the sample data still
/// lacks: the first and reaper campaigns read the plain file, the later two the "_v2" one.
struct WarpStage {
    int32 state;
    bool plain, v2;
};
constexpr WarpStage kWarpStages[] = {
    {GAMESTATE_VUVAVARUV, true, true},        {GAMESTATE_ALCHEMY_LAB, false, true},
    {GAMESTATE_BRASS_NARWHAL, true, true},    {GAMESTATE_CINDER_CITADEL, true, true},
    {GAMESTATE_DERELICT_FRIGATE, true, true}, {GAMESTATE_SKY_GALLEON, false, true},
    {GAMESTATE_TOWER_OF_END_1, false, true},
};

/// A balloon scene: one walled room, the hero standing under the balloon's rope, which takes
/// him up at once and carries him through the clouds to the airship.
tbLevelWriter BalloonLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, kBalloonX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("balloon_rope", tbSampleRatRope::kTypeRope, kBalloonX,
                                                                kFloorTop + kRopeAboveFloor, {{"BALLOON", ""}})));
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

bool IsWarpStage(int32 state, uint32 hero) {
    const bool v2 = hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
    for (const WarpStage& stage : kWarpStages) {
        if (stage.state == state) return v2 ? stage.v2 : stage.plain;
    }
    return false;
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
        case GAMESTATE_ZVK_HOUSE:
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
        // The hat keeper's encounter lies in the third world, as his stage table says; the
        // house and the other encounters, outside the worlds, take the first world's colour.
        const int32 world = state == GAMESTATE_ZVK_ENCOUNTER_HAMBESK ? 2 : std::max(WorldOf(row.category), 0);
        const std::string path = row.levelPath;
        const std::string pak = std::string(row.shortName) + ".pak";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), (path + ".lvb").c_str(), level, (path + ".ltb").c_str(),
                                     Layers(kWorldColours[world & 3]), error)) {
            return false;
        }
    }
    if (!tbToolFiles::MakeDirs(folder + "/levels/core_v2", error)) return false;
    const tbLevelWriter warpLevel = WarpLevel();
    for (const WarpStage& stage : kWarpStages) {
        const GameStateDef& row = g_gameStates[stage.state];
        const std::string plain = row.levelPath;
        const std::string v2 = "levels/core_v2/" + std::string(row.shortName) + "_v2";
        const std::string pak = row.shortName;
        if (stage.plain && !tbSampleArena::WritePak(folder, (pak + ".pak").c_str(), (plain + ".lvb").c_str(), warpLevel,
                                                    (plain + ".ltb").c_str(), Layers(kWorldColours[0]), error))
            return false;
        if (stage.v2 && !tbSampleArena::WritePak(folder, (pak + "_v2.pak").c_str(), (v2 + ".lvb").c_str(), warpLevel,
                                                 (v2 + ".ltb").c_str(), Layers(kWorldColours[1]), error))
            return false;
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
