#include "tbSampleZovaMenus.h"

#include <iterator>

#include "maps/ZovaMapNodes.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSampleTower.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleZovaMenus {
namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;
using Shape = tbLevelWriter::Shape;

constexpr int32 kFrameStyle = 2;
constexpr const char* kIconBundle = "menus/fastTravelZova.anb";
/// The stage portraits the mirror names that no other part of the sample data draws.
constexpr const char* kPortraits[] = {
    "dialogue/charPortraitBolt.anb", "dialogue/charPortraitPbK.anb", "dialogue/charPortraitsKbK.anb",
    "dialogue/charPortraitFNK.anb",  "dialogue/charPortraitE.anb",   "dialogue/charPortraitSFK.anb",
    "dialogue/charPortraitsRzK.anb",
};

// --- Layouts ----------------------------------------------------------------------------------------

/// Layout x and y are tenths of a world unit; the menu reads z in world units, smaller in front.
Item At(const std::string& name, float x, float y, float z) {
    Item item;
    item.name = name;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.z = z;
    return item;
}

Item Window(const std::string& name, float x, float y, int32 width, int32 height) {
    Item item = At(name, x, y, 10.0f);
    item.frameStyle = kFrameStyle;
    item.width = float(width);
    item.height = float(height);
    item.frameTileData = 1;
    return item;
}

Item Text(const std::string& name, float x, float y, const std::string& text = " ") {
    Item item = At(name, x, y, 2.0f);
    item.text = text;
    return item;
}

std::vector<Page> TravelPages() {
    return {Page{"base",
                 {Window("window1", -16.8f, 12.0f, 21, 5), Window("window2", -16.8f, 4.0f, 21, 3),
                  Window("window3", -16.8f, -1.0f, 21, 2)}},
            Page{"info",
                 {Text("stage_name", 0.0f, 6.4f), Text("info_travel", 4.0f, -2.0f, "mapTravel_travel"),
                  Text("info_exit", -6.0f, -2.0f, "mapTravel_exit")}}};
}

std::vector<Page> MirrorPages() {
    return {Page{"base",
                 // 22 tiles of 1.6 from 17.6 left of the centre: the frames end inside the view.
                 {Window("window1", -17.6f, 12.0f, 22, 5), Window("window2", -17.6f, 4.0f, 22, 4),
                  Window("window3", -17.6f, -2.4f, 22, 2)}},
            Page{"info",
                 {Text("stage_name", 0.0f, 6.0f), Text("collect_count", 8.0f, 10.4f), Text("gold_count", 8.0f, 9.2f),
                  Text("info_exit", -11.2f, -3.2f, "mirror_exit"), Text("info_info", -2.4f, -3.2f, "mirror_stageinfo"),
                  Text("info_play", 5.6f, -3.2f, "mirror_play")}}};
}

bool WriteLayout(const std::string& path, const std::vector<Page>& pages, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

// --- Bundles ----------------------------------------------------------------------------------------

/// A world's icon: a disc of its colour with a lighter core.
std::vector<uint8> WorldIcons() {
    constexpr uint32 kColours[ZovaMapNodes::kDestinationCount] = {0xff40a060u, 0xff4070c0u, 0xffc0a040u, 0xff8040a0u};
    Writer w;
    for (int32 i = 0; i < ZovaMapNodes::kDestinationCount; ++i) {
        const uint32 colour = kColours[i];
        const int32 frame = w.AddFrame(Writer::ShapePicture(24, 24, colour,
                                                            [](int32 x, int32 y) {
                                                                const int32 dx = x - 12, dy = y - 12;
                                                                return dx * dx + dy * dy <= 11 * 11;
                                                            }),
                                       -12.0f, -12.0f);
        w.AddSequenceFrame(w.AddSequence(ZovaMapNodes::kDestinations[i].iconAnim), frame, 1.0f);
    }
    return w.Build();
}

/// A keeper standing in the glass: a figure of its own colour, 40 pixels tall, feet at 0.
std::vector<uint8> Keeper(uint32 colour) {
    Writer w;
    const int32 a =
        w.AddFrame(Writer::ShapePicture(
                       20, 40, colour, [](int32 x, int32 y) { return y < 10 ? (x > 5 && x < 14) : (x > 2 && x < 17); }),
                   -10.0f, -40.0f);
    const int32 b =
        w.AddFrame(Writer::ShapePicture(20, 39, colour,
                                        [](int32 x, int32 y) { return y < 9 ? (x > 5 && x < 14) : (x > 2 && x < 17); }),
                   -10.0f, -39.0f);
    const int32 idle = w.AddSequence("idle");
    w.AddSequenceFrame(idle, a, 0.4f);
    w.AddSequenceFrame(idle, b, 0.4f);
    return w.Build();
}

std::vector<uint8> Portrait(uint32 colour) {
    Writer w;
    const int32 frame = w.AddFrame(Writer::DiscPicture(32, colour), -16.0f, -16.0f);
    w.AddSequenceFrame(w.AddSequence("Default"), frame, 1.0f);
    return w.Build();
}

/// A plain figure of its own colour, 16 x 32 pixels, feet at 0, with each named sequence of two
/// frames of 0.2 s (a one-shot sequence of these plays 0.4 s).
std::vector<uint8> Figure(uint32 colour, const std::vector<const char*>& sequences) {
    Writer w;
    const int32 a = w.AddFrame(Writer::ShapePicture(16, 32, colour, [](int32, int32) { return true; }), -8.0f, -32.0f);
    const int32 b = w.AddFrame(Writer::ShapePicture(16, 31, colour, [](int32, int32) { return true; }), -8.0f, -31.0f);
    for (const char* name : sequences) {
        const int32 sequence = w.AddSequence(name);
        w.AddSequenceFrame(sequence, a, 0.2f);
        w.AddSequenceFrame(sequence, b, 0.2f);
    }
    return w.Build();
}

/// The curio shop's keeper, his bride, the dance's red skeletons and the skull pile.
bool WriteCurioBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::Write(
               folder + "/" + kCurioPath,
               Figure(0xff70b0a0u,
                      {"idle",      "idleSkull", "HeadShake", "toss",       "walk",           "jumpRise",
                       "jumpFall",  "excited",   "surprise",  "revive",     "reviveHold",     "reviveOutro",
                       "bow",       "dance1",    "dance2",    "dance3",     "dance4",         "dance5",
                       "raisePose", "danceBow",  "lookDown",  "coupleWalk", "coupleJumpRise", "coupleFall"}),
               error) &&
           tbToolFiles::Write(
               folder + "/" + kBridePath,
               Figure(0xffe0d0f0u, {"idle", "skullIdle", "skullTransform", "jumpRise", "jumpFall", "walk", "dance1",
                                    "dance2", "dance2b", "dance3", "raisePose", "danceBow"}),
               error) &&
           tbToolFiles::Write(folder + "/" + kRedSkeletonPath, Figure(0xffc03030u, {"head", "riseFromGround", "dance"}),
                              error) &&
           tbToolFiles::MakeDirsFor(folder + "/" + kSkullPilePath, error) &&
           tbToolFiles::Write(folder + "/" + kSkullPilePath, Figure(0xffd0c8b0u, {"skullsIdle", "skullsJiggle"}),
                              error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/menus/mirrorChar", error) ||
        !tbToolFiles::MakeDirs(folder + "/dialogue", error) ||
        !tbToolFiles::Write(folder + "/" + kIconBundle, WorldIcons(), error)) {
        return false;
    }
    uint32 colour = 0xff506080u;
    for (const MirrorStageRecord& row : ZovaMapNodes::kMirrorStages) {
        colour += 0x00102010u;
        if (row.characterFile && !tbToolFiles::Write(folder + "/" + row.characterFile, Keeper(colour), error))
            return false;
    }
    for (const char* path : kPortraits) {
        colour += 0x00201008u;
        if (!tbToolFiles::Write(folder + "/" + path, Portrait(colour), error)) return false;
    }
    // The tower hub's comet and the rival walking off in its tower fall (the acolyte who walks
    // there instead is the rival knight's, tbSampleRivalKnight).
    return tbToolFiles::MakeDirs(folder + "/effects", error) && tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kCometPath,
                              Figure(0xfff0e0a0u, {"intro", "idle", "outro", "introSepia", "idleSepia", "outroSepia"}),
                              error) &&
           tbToolFiles::Write(folder + "/" + kRivalActorPath, Figure(0xff402060u, {"idle", "walk", "teleport"}),
                              error) &&
           tbToolFiles::MakeDirsFor(folder + "/" + kWindowPath, error) &&
           tbToolFiles::Write(folder + "/" + kWindowPath, Figure(0xffa0c0e0u, {"unbroken", "broken", "shatter"}),
                              error) &&
           tbToolFiles::Write(folder + "/" + kDecorPath,
                              Figure(0xff806040u, {"map_plains", "map_plainsComplete", "closed", "open"}), error) &&
           WriteCurioBundles(folder, error);
}

// --- The tower hub ----------------------------------------------------------------------------------

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr const char* kCarryPath = "ririrCarryPath";
constexpr uint16 kTypePlayer = 1, kTypeMirror = 243, kTypeLightningArea = 126;
constexpr uint16 kTypeNpc = 90, kTypeLantern = 246, kTypePet = 318, kTypeTowerScene = 274;
constexpr float kShelfTop = kFloorTop + 6.4f;
constexpr float kPetGapLeft = -11.2f, kPetGapRight = -8.8f, kPetX = -13.6f;
constexpr float kDancerX = 9.6f, kGrandmaX = 14.4f;
constexpr uint16 kTypeWindow = 275, kTypeUnlockTile = 294, kTypeWallMap = 303, kTypeUpgrades = 304;
/// The curio shop's keeper by the hub's start, his skull pile (an anim tile on the layer the
/// keeper shakes), and the challenge rooms right of the hub, one room each, that only his warp
/// reaches.
constexpr uint16 kTypeCurio = 307, kTypeAnimTile = 46;
constexpr float kRoomUnits = float(kRoomPixelsW) / 10.0f;
constexpr uint32 kRoomsAcross = 1 + uint32(std::size(kCurioRooms));
constexpr int32 kSkullLayer = 9;
constexpr uint16 kTypeItemPickup = 31;
constexpr int32 kHubGoldSkulls = 16;
constexpr float kFirstSkullX = -8.0f, kSkullStep = 1.4f;

using tbSamplePoints::Box;

std::vector<Shape> CurioRoomSolids() {
    std::vector<Shape> solids;
    for (size_t i = 0; i < std::size(kCurioRooms); ++i) {
        const float left = kLeft + kRoomUnits * float(i + 1), right = left + kRoomUnits;
        solids.push_back(Box(left, right, kFloorTop, kFloorTop - 2.4f));
        solids.push_back(Box(left, left + 1.6f, kTop, kFloorTop));
        solids.push_back(Box(right - 1.6f, right, kTop, kFloorTop));
        // A ledge to hop along the course.
        solids.push_back(Box(left + 16.0f, left + 22.4f, kFloorTop + 2.4f, kFloorTop + 1.6f));
    }
    return solids;
}

/// The shelves above the floor: the pet's on the left, broken by a gap it hops over, and on the
/// right the dancer's and the grandmother's, with the dancer's ledge above her home.
std::vector<Shape> Shelves() {
    return {Box(-16.4f, kPetGapLeft, kShelfTop, kShelfTop - 0.8f),
            Box(kPetGapRight, -4.0f, kShelfTop, kShelfTop - 0.8f), Box(5.6f, 16.4f, kShelfTop, kShelfTop - 0.8f),
            Box(kDancerX - 2.4f, kDancerX + 2.4f, kShelfTop + 2.2f, kShelfTop + 1.6f)};
}

std::vector<Shape> Solids() {
    std::vector<Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    for (const Shape& shelf : Shelves()) solids.push_back(shelf);
    for (const Shape& room : CurioRoomSolids()) solids.push_back(room);
    return solids;
}

/// The door the giant skeleton opens, standing on the floor before the right wall.
std::vector<Shape> Door() { return {Box(kDoorX - 0.8f, kDoorX + 0.8f, kFloorTop + kDoorHeight, kFloorTop)}; }

/// The mirror's frame on the floor, and the panes the glass and depth layers draw in it.
std::vector<Shape> MirrorPane(float inset) {
    return {Box(kMirrorX - 2.4f + inset, kMirrorX + 2.4f - inset, kFloorTop + 8.0f - inset, kFloorTop + inset)};
}

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW,     kRoomH,       kRoomsAcross,
                                   kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    // The stone takes the reaper's emotion tints (palette swaps 1 to 6) when he sits at his
    // locket after a flashback.
    const uint32 stone = tbSampleArena::AddSwappedTile(
        w, kTilePixels, {0xff605048u, 0xff706050u, 0xff504058u, 0xff584048u, 0xff485060u, 0xff605840u, 0xff403838u});
    const uint32 glass = tbSampleArena::AddPlainTile(w, kTilePixels, 0xffe0c0a0u);
    const uint32 depth = tbSampleArena::AddPlainTile(w, kTilePixels, 0xff803020u);
    const uint32 stained = tbSampleArena::AddPlainTile(w, kTilePixels, 0xff3060c0u);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BGStainedGlass", stained, uv,
                                         {Box(-14.0f, -8.0f, kTop - 3.2f, kTop - 9.6f)}, kTile, 4.0f));
    for (int32 i = 4; i >= 1; --i) {
        const std::string name = "mirrorDepth" + std::to_string(i);
        w.AddLayer(tbSampleArena::SolidLayer(grid, name.c_str(), depth, uv, MirrorPane(0.4f * float(i)), kTile,
                                             kDepthRestDepth));
    }
    w.AddLayer(tbSampleArena::SolidLayer(grid, "mirrorGlass2", glass, uv, MirrorPane(0.2f), kTile, kGlassRestDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "mirrorGlass1", glass, uv, MirrorPane(0.0f), kTile, kGlassRestDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", stone, uv, Solids(), kTile));
    const uint32 door = tbSampleArena::AddPlainTile(w, kTilePixels, 0xff402818u);
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_DOOR", door, uv, Door(), kTile));
    // The skull pile's layer (kSkullLayer): its anim tile is the pile itself.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "skulls1", door, uv, {}, kTile));
    return w;
}

/// The tower's residents along the floor, the lantern over the fire knight.
void AddResidents(tbLevelWriter& w) {
    using Keys = std::vector<tbLevelWriter::Property>;
    const auto npc = [&](const char* name, float x, const char* behavior, const char* bundle, Keys keys,
                         float lift = tbSamplePoints::kPointLift) {
        keys.insert(keys.begin(), {{"behavior", behavior}, {"animResource", bundle}, {"animSequence", "idle"}});
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(name, kTypeNpc, x, kFloorTop, keys, lift)));
    };
    npc("kissOfDeath", kKissX, "kissofdeath", tbSampleTower::kKissPath, {{"dialog", "KOD_1"}});
    npc("edgeFarmer", -14.8f, "edgeFarmer", tbSampleTower::kFarmerPath, {{"dialog", "EdgeFarmer_01"}});
    npc("minionKeep", -9.6f, "towerMinion", tbSampleTower::kMinionPath,
        {{"appearOn", "vuvavaruvkeepClear"},
         {"dialogInitial", "vuvavaruvMinion_01"},
         {"dialog", "vuvavaruvMinion_02"}});
    npc("minionPlains", -8.0f, "towerMinion", tbSampleTower::kMinionPath,
        {{"appearOn", "plainsClear"}, {"dialogInitial", "plainsMinion_00"}, {"dialog", "plainsMinion_01"}});
    npc("minionOssuary", -6.4f, "towerMinion", tbSampleTower::kMinionPath,
        {{"appearOn", "ossuaryClear"},
         {"noReward", ""},
         {"dialogInitial", "ossuaryMinion_01"},
         {"dialog", "ossuaryMinion_02"}});
    // A resident of the tower itself, there from the first visit.
    npc("minionTower", -4.8f, "towerMinion", tbSampleTower::kMinionPath, {{"dialog", "towerMinion_01"}});
    npc("patron", -3.2f, "patron", tbSampleTower::kPatronPath, {{"appearOn", "cindercitadelClear"}, {"d", "2.5"}});
    npc("barkeep", -1.6f, "darkBarkeep", tbSampleTower::kBarkeepPath, {});
    npc("eatingBoss", 5.6f, "towerBoss", tbSampleTower::kMinionPath, {});
    npc("relicJar", 8.0f, "relicUpgrade", tbSampleTower::kJarPath, {{"shop_nofunds", "shop_nofunds_curio"}});
    npc("armorJar", 10.4f, "armorerForm", tbSampleTower::kJarPath, {});
    npc("fireKnight", kKnightX, "lightOnFire", tbSampleTower::kKnightPath,
        {{"npcName", "fireRuzeze"}, {"dialog", "fireRuzeze_01"}, {"wanderRangeX", "2"}},
        tbSamplePoints::kWandererPointLift);
    npc("superSkeleton", kSkeletonX, "imDevedid", tbSampleTower::kSkeletonActorPath,
        {{"dialog", "SuperSkeletonDevedid_01"}});
    // The reaper campaign's movers: the dancer and the grandmother's mirror on the right shelf, a
    // hawfel in the air, the pet on the left shelf, and the double who carries Ririr along the
    // hub's path.
    const auto placed = [&](const char* name, float x, float y, const char* behavior, const char* bundle, Keys keys) {
        keys.insert(keys.begin(), {{"behavior", behavior}, {"animResource", bundle}, {"animSequence", "idle"}});
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(name, kTypeNpc, x, y, keys)));
    };
    placed("dancer", kDancerX, kShelfTop, "dancerDDVK", tbSampleTower::kDancerPath, {{"dialog", "NPC_dancer_ddvk_01"}});
    placed("grandmaMirror", kGrandmaX, kShelfTop, "grandmaMirror", tbSampleTower::kMirrorPath,
           {{"dialog", "grandmaMirror_01"}});
    // The hawfel flies about the room and is not talked to: Up beside a resident it passes over
    // talks to the resident.
    placed("hawfel", 0.0f, 4.0f, "barHawfel", tbSampleTower::kHawfelPath, {});
    placed("ririrCarry", kLeft + 4.0f, kTop - 4.0f, "ririrCarry", tbSampleTower::kCarrierPath,
           {{"PATH", kCarryPath}, {"WAIT", "2"}, {"START_WAIT", "1"}, {"TIME", "8"}});
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "pet", kTypePet, kPetX, kShelfTop,
        {{"animResource", tbSampleTower::kPetPath}, {"animSequence", "sleeping"}, {"dialog", "towerPet_01"}})));
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("knightLantern", kTypeLantern, kKnightX, kFloorTop + 8.0f,
                                                    {{"BREAKABLE", ""}, {"CHAIN", ""}, {"HEIGHT", "2"}}, 0.0f)));
}

/// The curio shop's keeper with his shop, his door and skull pile, and in each challenge room
/// the keeper who meets the hero there (built with the room, like the hub's keeper) and the
/// challenge's start and end.
void AddCurioShop(tbLevelWriter& w) {
    const auto keeper = [&](const char* name, float x, std::vector<tbLevelWriter::Property> keys) {
        keys.insert(keys.begin(), {{"animResource", kCurioPath}, {"animSequence", "idle"}});
        w.AddSpawnPoint(tbSamplePoints::At(name, kTypeCurio, x, kFloorTop, keys));
    };
    keeper("curio", kCurioX, {{"shop", "relicDevedid"}});
    w.AddMarker(tbSamplePoints::At("curio_door", 0, kCurioDoorX, kFloorTop, {}));
    tbLevelWriter::SpawnPoint pile = tbSampleArena::Permanent(
        tbSamplePoints::At("skullPile", kTypeAnimTile, kCurioX + 2.4f, kFloorTop + 0.8f,
                           {{"animResource", kSkullPilePath}, {"animSequence", "skullsIdle"}}, 0.0f));
    pile.layer = kSkullLayer;
    w.AddSpawnPoint(pile);
    // The gold skulls a reaper new to the tower finds lying along its floor: enough for each of
    // the keeper's three trials once (5, 8 and 3 skulls). Each is picked up once per file.
    for (int32 i = 0; i < kHubGoldSkulls; ++i) {
        const std::string name = "goldSkull" + std::to_string(i);
        w.AddSpawnPoint(tbSamplePoints::At(name, kTypeItemPickup, kFirstSkullX + kSkullStep * float(i),
                                           kFloorTop + 0.8f, {{"ITEM", "bloodSkull"}}, 0.0f));
    }
    for (size_t i = 0; i < std::size(kCurioRooms); ++i) {
        const float left = kLeft + kRoomUnits * float(i + 1);
        const std::string prefix = std::string("cc_") + kCurioRooms[i];
        w.AddMarker(tbSamplePoints::At(prefix + "_start", 0, left + 6.4f, kFloorTop, {}));
        w.AddMarker(tbSamplePoints::At(prefix + "_end", 0, left + kRoomUnits - 6.4f, kFloorTop, {}));
        keeper((std::string("curio_") + kCurioRooms[i]).c_str(), left + 9.6f, {});
    }
}

/// The hub; as the dark acolyte's challenge it asks for him beaten by the reaper.
tbLevelWriter Level(bool rivalChallenge = false) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, Solids()});
    std::vector<Shape> rooms;
    for (uint32 r = 0; r < kRoomsAcross; ++r)
        rooms.push_back({kLeftPixels + int32(r) * kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0});
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    w.AddCollisionLayer({"collision_hard_door", 0x1, 0x2, Door()});
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("player", kTypePlayer, kStartX, kFloorTop, {}, tbSamplePoints::kPlayerPointLift)));
    if (rivalChallenge)
        w.AddSpawnPoint(
            tbSampleArena::BossChallengePoint("GAMESTATE_CHALLENGE_DARKRIRIRDDVK", "DDVK", kStartX, kFloorTop));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("mirror", kTypeMirror, kMirrorX, kFloorTop, {})));
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("towerScene", kTypeTowerScene, kStartX, kFloorTop, {})));
    // The decor on the stained-glass layer (layer 0): the mirror's window, the wall map's
    // plains, the tower's unlock tile and the upgrade markers over the floor.
    const auto tile = [&](const char* name, uint16 type, float x, float y, const char* bundle, const char* look,
                          std::vector<tbLevelWriter::Property> keys) {
        keys.insert(keys.begin(), {{"animResource", bundle}, {"animSequence", look}});
        tbLevelWriter::SpawnPoint point = tbSampleArena::Permanent(tbSamplePoints::At(name, type, x, y, keys, 0.0f));
        point.layer = 0;
        w.AddSpawnPoint(point);
    };
    tile("mirrorWindow", kTypeWindow, kMirrorX - 4.0f, kFloorTop + 4.8f, kWindowPath, "unbroken", {});
    tile("wallMapPlains", kTypeWallMap, -12.0f, kFloorTop + 9.6f, kDecorPath, "map_plains", {{"LOC", "plains"}});
    tile("unlockTile", kTypeUnlockTile, -6.4f, kFloorTop + 9.6f, kDecorPath, "closed", {});
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("upgrades", kTypeUpgrades, -4.0f, kFloorTop, {})));
    // The storm over the hub stays calm: only the rival knight's thunder lights it.
    tbLevelWriter::SpawnPoint storm = tbSampleArena::Permanent(
        tbSamplePoints::At("hub_storm", kTypeLightningArea, 0.0f, 0.0f, {{"DISABLE", "1"}}, 0.0f));
    storm.param0 = float(kRoomPixelsW);
    storm.param1 = float(kRoomPixelsH);
    w.AddSpawnPoint(storm);
    const struct {
        const char* name;
        float x;
    } markers[] = {
        {"player_start", kStartX},  {"magic_mirror", kMirrorX}, {"fnk_bust_in", kTowerX},
        {"ririr_bust_in", kBurstX}, {"radar_bust_in", kBurstX}, {"locket_start", kKissX + 2.4f},
        {"tower_fall", kFallX},
    };
    for (const auto& marker : markers) w.AddMarker(tbSamplePoints::At(marker.name, 0, marker.x, kFloorTop, {}));
    // The hesmalin appears in the air before the mirror.
    w.AddMarker(tbSamplePoints::At("hesmalin_spawn", 0, kMirrorX - 4.0f, kFloorTop + kApparitionHeight, {}));
    // She comes for the dark acolyte before the mirror, on his side of the glass.
    w.AddMarker(tbSamplePoints::At("hesmalin_ririr", 0, kBurstX - 4.0f, kFloorTop + kApparitionHeight, {}));
    AddResidents(w);
    AddCurioShop(w);
    w.AddSpline(tbSplineWriter::Build(
        kCarryPath, {tbSplineWriter::Line({kLeft + 4.0f, kTop - 4.0f, 0.0f}, {0.0f, kTop - 6.0f, 0.0f}),
                     tbSplineWriter::Line({0.0f, kTop - 6.0f, 0.0f}, {-kLeft + 4.0f, kTop - 3.0f, 0.0f})}));
    return w;
}

bool WriteHub(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    if (!pak.AddFile(kHubLevelPath, Level().Build(), false, error) ||
        !pak.AddFile(kHubLayerPath, layers, false, error) || !pak.WriteFile(folder + "/" + kHubPak, error)) {
        return false;
    }
    // The dark acolyte's challenge is fought in the hub itself, where he bursts from the mirror.
    tbPakWriter challenge;
    return challenge.AddFile(kRivalChallengeLevelPath, Level(true).Build(), false, error) &&
           challenge.AddFile(kRivalChallengeLayerPath, layers, false, error) &&
           challenge.WriteFile(folder + "/" + kRivalChallengePak, error);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"mapTravel_travel", "Travel"},
        {"mapTravel_exit", "Exit"},
        // The mirror's keys: back closes it, select (M) tells of the stage, the menu's select
        // enters it.
        {"mirror_exit", "<b menuaction=cancelMenu></b> Exit"},
        {"mirror_stageinfo", "<b action=select></b> Info"},
        {"mirror_play", "<b menuaction=selectMenu></b> Enter"},
        // The banner over a curio challenge's start.
        {"cchallenge_intro_ddvk", "Curio Challenge"},
    };
    return rows;
}

bool Write(const std::string& folder, std::string* error) {
    return tbSampleTower::Write(folder, error) && WriteLayout(folder + "/menus/mapTravel.mnb", TravelPages(), error) &&
           WriteLayout(folder + "/menus/mirror.mnb", MirrorPages(), error) && WriteBundles(folder, error) &&
           WriteHub(folder, error);
}

}  // namespace tbSampleZovaMenus
