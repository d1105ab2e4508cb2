#include "tbSampleGuardPosts.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleGuards.h"
#include "tbSamplePoints.h"
#include "tbSampleTownsfolk.h"

namespace tbSampleGuardPosts {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeNpc = 90, kTypeGuard = 201;
/// The level collision of a body that moves with its layer: a mover of its own.
constexpr uint32 kMoverFlags = 0x3;
constexpr uint32 kSolidCategory = 0x1, kSolidFlags = 0x2;
/// Writer colours (red lowest): the hall's stone and its lit look, its night sky, the wall; the arena's sand and
/// its trap door.
constexpr unsigned kHallColor = 0xff606078u, kHallLitColor = 0xff9090b0u, kHallSkyColor = 0xff302838u;
constexpr unsigned kWallColor = 0xff3050a0u;
constexpr unsigned kArenaColor = 0xff4080b0u, kTrapColor = 0xff305070u;
constexpr float kSkyDepth = 20.0f;

const tbSampleArena::Grid kGrid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};

Shape Wall() { return Box(kWallLeft, kWallRight, kFloorTop + kWallHeight, kFloorTop); }
Shape TrapDoor() { return Box(kTrapLeft, kTrapRight, kFloorTop, kFloorTop - 2.4f); }
Shape Room() { return {kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}; }

/// An NPC of the story figures' bundle standing on the floor at x.
tbLevelWriter::SpawnPoint StoryNpc(const char* name, float x, const char* behavior,
                                   std::vector<tbLevelWriter::Property> keys, bool facingLeft = false) {
    keys.insert(keys.begin(),
                {{"animResource", tbSampleTownsfolk::kStoryPath}, {"animSequence", "idle"}, {"behavior", behavior}});
    if (!facingLeft) return tbSampleArena::Permanent(tbSamplePoints::At(name, kTypeNpc, x, kFloorTop, keys));
    // Placed with a scale, the point spawns where it is stored: no lift.
    tbLevelWriter::SpawnPoint point = tbSamplePoints::At(name, kTypeNpc, x, kFloorTop, keys, 0.0f);
    point.param0 = -1.0f;
    point.param1 = 1.0f;
    return tbSampleArena::Permanent(point);
}

std::vector<uint8> HallLayers(std::string* error) {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 stone = tbSampleArena::AddIndexedTile(w, kTilePixels, kHallColor, kHallLitColor);
    const uint32 sky = tbSampleArena::AddPlainTile(w, kTilePixels, kHallSkyColor);
    const uint32 wall = tbSampleArena::AddPlainTile(w, kTilePixels, kWallColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "BG", sky, uv, {Box(kLeft, -kLeft, kTop, -kTop)}, kTile, kSkyDepth));
    w.AddLayer(
        tbSampleArena::SolidLayer(kGrid, "PF", stone, uv, tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "PF_BG", stone, uv, {}, kTile));
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "ghostDoors", wall, uv, {}, kTile));
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "trapDoor", wall, uv, {Wall()}, kTile));
    return w.Build(error);
}

tbLevelWriter HallLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop),
                                                {{"collision_hard1", kSolidCategory, kMoverFlags, {Wall()}}}, {Room()},
                                                kHallStartX, kFloorTop);
    w.AddSpawnPoint(
        StoryNpc("hallGuard", kHallGuardX, "museumGuardDevove", {{"SONG", "2"}, {"dialog", "HallOfLaurels_01"}}));
    // Once the run has begun he leaps in and speaks; his talk hands the hero control back.
    tbLevelWriter::SpawnPoint guard = tbSamplePoints::At(
        "hallGuardEnemy", kTypeGuard, kHallEnemyX, kFloorTop,
        {{"enter", "top"}, {"enterOnce", "1"}, {"dialogue", tbSampleGuards::kGuardDialogueKey}}, 0.0f);
    guard.param0 = -1.0f;
    guard.param1 = 1.0f;
    w.AddSpawnPoint(tbSampleArena::Permanent(guard));
    return w;
}

/// The arena's floor with the trap door's gap.
std::vector<Shape> ArenaSolids() {
    std::vector<Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    solids[0] = Box(kLeft, kTrapLeft, kFloorTop, kFloorTop - 2.4f);
    solids.push_back(Box(kTrapRight, -kLeft, kFloorTop, kFloorTop - 2.4f));
    return solids;
}

std::vector<uint8> ArenaLayers(std::string* error) {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 sand = tbSampleArena::AddPlainTile(w, kTilePixels, kArenaColor);
    const uint32 trap = tbSampleArena::AddPlainTile(w, kTilePixels, kTrapColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "PF", sand, uv, ArenaSolids(), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(kGrid, "trapDoor", trap, uv, {TrapDoor()}, kTile));
    return w.Build(error);
}

tbLevelWriter ArenaLevel() {
    tbLevelWriter w =
        tbSampleArena::ArenaLevel(ArenaSolids(), {{"collision_hard1", kSolidCategory, kSolidFlags, {TrapDoor()}}},
                                  {Room()}, kArenaStartX, kFloorTop);
    w.AddSpawnPoint(StoryNpc("passMaster", kPassMasterX, "passbyGuard", {{"dialog", "SPArena_Passmaster_01"}}));
    w.AddSpawnPoint(StoryNpc("divozevo", kGateGuardX, "entranceDialog", {{"keepout", "1"}}, true));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const std::vector<uint8> hallLayers = HallLayers(error);
    if (hallLayers.empty()) return false;
    const std::vector<uint8> arenaLayers = ArenaLayers(error);
    if (arenaLayers.empty()) return false;
    tbPakWriter hall, arena;
    return hall.AddFile(kHallLevelPath, HallLevel().Build(), false, error) &&
           hall.AddFile(kHallLayerPath, hallLayers, false, error) && hall.WriteFile(folder + "/" + kHallPak, error) &&
           arena.AddFile(kArenaLevelPath, ArenaLevel().Build(), false, error) &&
           arena.AddFile(kArenaLayerPath, arenaLayers, false, error) &&
           arena.WriteFile(folder + "/" + kArenaPak, error);
}

}  // namespace tbSampleGuardPosts
