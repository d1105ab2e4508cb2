#include "tbSampleAirship.h"

#include <set>
#include <utility>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleAirshipDecor.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"
#include "towns/AirshipHubScene.h"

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
constexpr uint16 kTypeNpc = 90, kTypePainting = 377, kTypeWheel = 397, kTypeHubScene = 369;
constexpr unsigned kDeckColor = 0xff3a5a8au, kStatueColor = 0xffc0a040u, kFancyColor = 0xff8a5a3au;
constexpr unsigned kShopColor = 0xff6a8a3au, kCardTableColor = 0xff2a6a3au;
constexpr f32 kSkyDepth = 60.0f;

/// The layers the ghost darkens and the hub's upgrade and shop layers; only the deck's styles and
/// the shop carry tiles.
constexpr const char* kAirshipEmptyLayers[] = {"LADDER",
                                               "PF_BG",
                                               "PF_BG_fancy",
                                               "PF_BG_fancy2",
                                               "SOFT PLATFORMS",
                                               "SOFT PLATFORMS_FANCY",
                                               "SOFT PLATFORMS_FANCY2",
                                               "NOCLIMB",
                                               "PF_ATTACK",
                                               "PF_ATTACK_FANCY",
                                               "PF_ATTACK_FANCY2",
                                               "PF_BG0",
                                               "PF_BG0_Fancy",
                                               "PF_BG0_Fancy2",
                                               "PF_BG0_STATUE_CARD",
                                               "FSHOP_MG",
                                               "FSHOP_BG",
                                               "FSHOP_BG2",
                                               "FSHOP_PF_FANCY2",
                                               "FSHOP_MG_FANCY2",
                                               "FSHOP_BG_FANCY2"};
/// The crew's posts on the deck, one per member of the crew table, from the door toward the table.
constexpr const char* kAirshipCrewMarkers[] = {
    "mbard",  "mhelmsman", "mrooster",  "mmom",   "mvuvavaruv", "macolyte",  "mhawfel",  "mhatknight", "mpelmek",
    "mghost", "mhorse",    "mshoreman", "mrobot", "mhedge",     "mvevavuzu", "mpainter", "mselmik",    "mkinesk"};
constexpr f32 kAirshipFirstPostX = -16.0f, kAirshipPostStep = 1.8f;
constexpr f32 kShopLeft = -8.0f, kShopRight = -4.0f, kShopTop = -4.8f;

std::vector<Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

/// The sky under the ship, where the attack's fight falls once its boss breaks the deck: a
/// room as wide as the deck's and 48 units deep.
constexpr int32 kSkyPixelsH = 480;
/// What kills a hero blown off the ship before the deck breaks: a pit under the deck, wider
/// than the ship, that the king's fall through the broken deck opens.
constexpr uint32 kDeathPitCategory = 0x20;
constexpr f32 kDeathPitTop = kFloorTop - 6.4f;

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 deck = tbSampleArena::AddPlainTile(w, kTilePixels, kDeckColor);
    const uint32 statue = tbSampleArena::AddPlainTile(w, kTilePixels, kStatueColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const uint32 fancy = tbSampleArena::AddPlainTile(w, kTilePixels, kFancyColor);
    const uint32 shop = tbSampleArena::AddPlainTile(w, kTilePixels, kShopColor);
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", deck, uv, Solids(), kTile));
    // The upgraded decks: the same boards in the upgrades' colour.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_fancy", fancy, uv, Solids(), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_fancy2", fancy, uv, Solids(), kTile));
    // The hat shop's ledge, over its own collider.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "FSHOP_PF", shop, uv, {tbSamplePoints::Box(kShopLeft, kShopRight, kShopTop, kShopTop - 0.8f)}, kTile));
    for (const char* name : kAirshipEmptyLayers) w.AddLayer(tbSampleArena::SolidLayer(grid, name, deck, uv, {}, kTile));
    // The bard's merit statue behind the war-room table.
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_MERIT", statue, uv,
                                  {tbSamplePoints::Box(kBardX + 1.0f, kBardX + 2.6f, kFloorTop + 3.2f, kFloorTop)},
                                  kTile, tbSampleArena::kBehindHeroDepth));
    // The card table, low on the deck before the heroes.
    const uint32 table = tbSampleArena::AddPlainTile(w, kTilePixels, kCardTableColor);
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "cardTable", table, uv,
        {tbSamplePoints::Box(kCardTableX - 1.6f, kCardTableX + 0.4f, kFloorTop + 1.6f, kFloorTop)}, kTile));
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

tbLevelWriter::SpawnPoint AirshipMarker(const char* name, float x, float y = kFloorTop) {
    return tbSampleArena::Permanent(tbSamplePoints::At(name, 0, x, y, {}, 0.0f));
}

tbLevelWriter Level() {
    const std::vector<tbLevelWriter::CollisionLayer> colliders = {
        {"collision_hard_shop", 0x1, 0, {tbSamplePoints::Box(kShopLeft, kShopRight, kShopTop, kShopTop - 0.8f)}},
        {"ladder", 0x1, 0, {tbSamplePoints::Box(kDoorX + 1.6f, kDoorX + 2.4f, kTop - 2.4f, kFloorTop + 4.8f)}},
        {"collision_hard_attack", 0x1, 0, {tbSamplePoints::Box(-2.0f, 2.0f, kFloorTop + 6.4f, kFloorTop + 5.6f)}},
        // The deck and its rails are the attack's boss's own hard collision: his fight opens them.
        {"collision_hard_boss", 0x1, 0x2, Solids()},
        {"death_pit",
         kDeathPitCategory,
         0x2,
         {tbSamplePoints::Box(kLeft - 8.0f, -kLeft + 8.0f, kDeathPitTop, kDeathPitTop - 0.8f)}},
    };
    tbLevelWriter w =
        tbSampleArena::ArenaLevel({}, colliders,
                                  {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                                   {kLeftPixels, kTopPixels + kRoomPixelsH, kRoomPixelsW, kSkyPixelsH, 0, 0}},
                                  kStartX, kFloorTop);
    for (const auto& marker : {std::make_pair("table_center", kTableX), std::make_pair("jump_to_pos", kJumpX),
                               std::make_pair("exit_door", kDoorX), std::make_pair("propeller_room", 0.0f),
                               std::make_pair("wamsel_spawn", 12.0f), std::make_pair("ship_rope", kJumpX)}) {
        w.AddMarker(AirshipMarker(marker.first, marker.second));
    }
    for (size_t i = 0; i < sizeof(kAirshipCrewMarkers) / sizeof(kAirshipCrewMarkers[0]); ++i) {
        w.AddMarker(AirshipMarker(kAirshipCrewMarkers[i], kAirshipFirstPostX + kAirshipPostStep * f32(i)));
    }
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("airship_hub", kTypeHubScene, kTableX, kFloorTop, {})));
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
    // The card teacher, hidden until a hero passes, and a beaten boss at the card table.
    w.AddSpawnPoint(Crew("teacher", "entranceCardDialog", kTeacherX, {{"dialog", "cardTeacher_01"}}));
    w.AddSpawnPoint(Crew("tableBoss", "cardTableBoss", kCardTableX));
    w.AddMarker(AirshipMarker("boss_chair", kCardTableX - 2.4f));
    tbSampleAirshipDecor::AddToAirship(w, kFloorTop);
    return w;
}

/// A flat sky far behind the ship, filling the room.
std::vector<uint8> AirshipBackdrop(uint32 colour, std::string* error) {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 sky = tbSampleArena::AddPlainTile(w, kTilePixels, colour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "BG_SKY", sky, uv, {tbSamplePoints::Box(kLeft, -kLeft, kTop, -kTop)},
                                         kTile, kSkyDepth));
    return w.Build(error);
}

bool WriteAirshipBackdrops(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/event", error)) return false;
    std::set<std::string> written;
    // Every balloon region, and a state outside them for the sky galleon's own sky.
    for (int32 state = AirshipHubScene::kFirstDestination; state <= AirshipHubScene::kLastDestination + 1; ++state) {
        const std::string path = AirshipHubScene::GetBackdropLevelPathFor(state);
        if (!written.insert(path).second) continue;
        const uint32 shade = uint32(state - AirshipHubScene::kFirstDestination) * 12u;
        const std::vector<uint8> layers =
            AirshipBackdrop(0xff000000u | ((0xc0u - shade) << 16) | ((0x90u + shade / 2) << 8) | 0x60u, error);
        if (layers.empty() || !tbToolFiles::Write(folder + "/" + path, layers, error)) return false;
    }
    return true;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!tbSampleAirshipCrew::Write(folder, error)) return false;
    if (!WriteAirshipBackdrops(folder, error)) return false;
    if (!tbSampleAirshipDecor::Write(folder, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kLevelPath, Level().Build(), false, error) && pak.AddFile(kLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kPak, error);
}

}  // namespace tbSampleAirship
