#include "tbSampleAirship.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"

namespace tbSampleAirship {
namespace {

using Shape = tbLevelWriter::Shape;
using Property = tbLevelWriter::Property;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeNpc = 90, kTypePainting = 377, kTypeWheel = 397;
constexpr unsigned kDeckColor = 0xff3a5a8au, kStatueColor = 0xffc0a040u;

/// The layers the ghost darkens; only "PF" carries tiles.
constexpr const char* kAirshipEmptyLayers[] = {"PF_fancy",    "PF_fancy2",    "LADDER",         "PF_BG",
                                               "PF_BG_fancy", "PF_BG_fancy2", "SOFT PLATFORMS", "NOCLIMB"};

std::vector<Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 deck = tbSampleArena::AddPlainTile(w, kTilePixels, kDeckColor);
    const uint32 statue = tbSampleArena::AddPlainTile(w, kTilePixels, kStatueColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", deck, uv, Solids(), kTile));
    for (const char* name : kAirshipEmptyLayers) w.AddLayer(tbSampleArena::SolidLayer(grid, name, deck, uv, {}, kTile));
    // The bard's merit statue behind the war-room table.
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_MERIT", statue, uv,
                                  {tbSamplePoints::Box(kBardX + 1.0f, kBardX + 2.6f, kFloorTop + 3.2f, kFloorTop)},
                                  kTile, tbSampleArena::kBehindHeroDepth));
    return w;
}

tbLevelWriter::SpawnPoint Crew(const char* name, const char* behavior, float x, std::vector<Property> keys = {}) {
    keys.push_back({"animResource", tbSampleAirshipCrew::kPath});
    keys.push_back({"animSequence", "idle"});
    keys.push_back({"behavior", behavior});
    keys.push_back({"npcName", name});
    // Spawned with the deck, facing right at their drawn size.
    tbLevelWriter::SpawnPoint point = tbSampleArena::Permanent(tbSamplePoints::At(name, kTypeNpc, x, kFloorTop, keys));
    point.param0 = 1.0f;
    point.param1 = 1.0f;
    return point;
}

tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        Solids(), {}, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kFloorTop);
    w.AddSpawnPoint(Crew("mom", "shipMom", kMomX, {{"dialog", "NPC_healthShop_01"}}));
    w.AddSpawnPoint(Crew("vuvavaruv", "shipVuvavaruv", kSmithX, {{"dialog", "NPC_armorShop_01"}}));
    w.AddSpawnPoint(Crew("selmik", "shipSelmik", kSelmikX));
    w.AddSpawnPoint(Crew("ghost", "shipGhost", kGhostX, {{"dialog", "ghostSalesman_01"}}));
    w.AddSpawnPoint(Crew("painter", "shipPainter", kPainterX));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("painting", kTypePainting, kPainterX + 1.6f, kFloorTop + 3.2f, {})));
    w.AddSpawnPoint(Crew("fancy", "shipFancy", kFancyX));
    // She flies off screen and back: her permanent point keeps her running.
    w.AddSpawnPoint(Crew("witch", "grandmaWitch", kWitchX));
    w.AddSpawnPoint(Crew("helmsman", "shipWheel", kHelmsmanX));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("wheel", kTypeWheel, kWheelX, kFloorTop, {{"animResource", tbSampleAirshipCrew::kPath}})));
    w.AddSpawnPoint(Crew("rooster", "shipRooster", kRoosterX, {{"dialog", "roosterGentAirship_plains"}}));
    w.AddSpawnPoint(Crew("bard", "shipBard", kBardX));
    // The vevavuzu guests: they show once the slot has the skiff's arrival or the winch scene done.
    w.AddSpawnPoint(Crew("vevavuzuGuy", "shipVevavuzuGuy", kVevavuzuGuyX));
    w.AddSpawnPoint(Crew("vevavuzuZova", "shipVevavuzuZova", kVevavuzuZovaX));
    // The winged hog sits by the deck's edge: a knock short of it carries it there to teeter.
    w.AddSpawnPoint(Crew("kinesk", "kinesk", kKineskX));
    w.AddMarker(tbSamplePoints::At("ledge", 0, kKineskLedgeX, kFloorTop, {}, 0.0f));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!tbSampleAirshipCrew::Write(folder, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kLevelPath, Level().Build(), false, error) && pak.AddFile(kLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kPak, error);
}

}  // namespace tbSampleAirship
