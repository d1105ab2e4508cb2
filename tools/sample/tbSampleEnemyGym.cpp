#include "tbSampleEnemyGym.h"

#include <utility>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleBlobs.h"
#include "tbSampleCasters.h"
#include "tbSampleDrifters.h"
#include "tbSampleEnemies.h"
#include "tbSampleGuards.h"
#include "tbSampleKnights.h"
#include "tbSampleHatBoss.h"
#include "tbSampleMoleBoss.h"
#include "tbSamplePotionMaster.h"
#include "tbSampleRainbowBird.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleShooters.h"
#include "tbSampleSpawners.h"
#include "tbSampleSetPieces.h"
#include "tbSampleThrowers.h"
#include "tbSampleMimics.h"
#include "tbSampleUndead.h"
#include "tbSamplePacers.h"
#include "tbSampleFliers.h"
#include "tbSampleRunners.h"
#include "tbSampleWaterDwellers.h"
#include "tbSampleWindBlowers.h"
#include "tbToolFiles.h"

namespace tbSampleEnemyGym {
namespace {

constexpr uint32 kTilePixels = 16;
/// The last room, the spawners', takes two places of the grid.
constexpr uint32 kRoomW = 25, kRoomH = 15, kRooms = 23;
/// The knights' room.
constexpr uint32 kKnightRoom = 4;
/// The blobs' and bubbles' room.
constexpr uint32 kBlobRoom = 2;
/// The shooters' room: whelps, gryphons, wakubs and the mage.
constexpr uint32 kShooterRoom = 3;
/// The guards' and the tospel's room.
constexpr uint32 kGuardRoom = 5;
/// The throwers' room: arc tossers, crow bombers over a water belt and lizard men.
constexpr uint32 kThrowerRoom = 10;
/// The water dwellers' room: a pool, a lava strip and a ceiling.
constexpr uint32 kWaterRoom = 6;
/// The bodiless drifters' room: encroachers, ghosts, chained orbs, face pods and ladder climbers.
constexpr uint32 kDrifterRoom = 8;
/// The wind blowers' and flying rats' room: hover fatties, hampufs, rats and rat kings.
constexpr uint32 kWindBlowerRoom = 9;
/// The set pieces' room: the big bug, the flying stomper and the owl totems.
constexpr uint32 kSetPieceRoom = 7;
/// The undead's room: skeletons, the big skeleton, zombies and mole minions.
constexpr uint32 kUndeadRoom = 11;
/// The pacers' and leapers' room: sumo knights, fimpalts, slime clones, spear vikings and
/// propeller minions.
constexpr uint32 kPacerRoom = 12;
/// The runners' and crawlers' room.
constexpr uint32 kRunnerRoom = 13;
/// The fliers' and swimmers' room: sky fish schools, mantas, sine knives and pond fish.
constexpr uint32 kFlierRoom = 14;
/// The casters' room: wizards of every spell.
constexpr uint32 kCasterRoom = 15;
/// The mimics' room: mimic chests by two pits and a pile of mimic balls.
constexpr uint32 kMimicRoom = 16;
/// The mole minion boss's room.
constexpr uint32 kMoleBossRoom = 17;
/// The hat boss's shop.
constexpr uint32 kHatBossRoom = 18;
/// The potion master's room: his chest, break blocks, a wind and a water belt.
constexpr uint32 kPotionMasterRoom = 19;
/// The rainbow bird's room, with two slash lanterns.
constexpr uint32 kRainbowBirdRoom = 20;
/// The endless spawners' room, two grid places wide: bubbles, cannonballs, rats, a manager's
/// trio and a bouncer zone.
constexpr uint32 kSpawnerRoom = 21;
constexpr uint32 kSpawnerRoomPlaces = 2;
static_assert(kSpawnerRoom + kSpawnerRoomPlaces == kRooms, "the spawners' room closes the row");
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr uint32 kSolid = 0x1, kDeathZone = 0x20;
constexpr uint32 kBodies = 0x2, kRoomShapes = 0x4;
constexpr uint16 kModePermanent = 3, kModeOrdinary = 1;
constexpr uint16 kGroundTile = 0x8001;
constexpr float kPi = 3.14159265f;

// Entity types of the enemies placed.
constexpr uint16 kTypePlayer = 1, kTypeJouster = 35, kTypeHorseHopper = 60, kTypeHermitCrab = 108, kTypeAmphibian = 131,
                 kTypeDireWolf = 142, kTypeBeetleHopper = 258, kTypeBarrelBot = 384, kTypeVova = 287;

using Shape = tbLevelWriter::Shape;

float KnightRoomLeft() { return (kLeftPixels + int32(kKnightRoom * kRoomPixelsW)) / 10.0f; }
float BlobRoomLeft() { return (kLeftPixels + int32(kBlobRoom * kRoomPixelsW)) / 10.0f; }
float ShooterRoomLeft() { return (kLeftPixels + int32(kShooterRoom * kRoomPixelsW)) / 10.0f; }
float GuardRoomLeft() { return (kLeftPixels + int32(kGuardRoom * kRoomPixelsW)) / 10.0f; }
float ThrowerRoomLeft() { return (kLeftPixels + int32(kThrowerRoom * kRoomPixelsW)) / 10.0f; }
float WaterRoomLeft() { return (kLeftPixels + int32(kWaterRoom * kRoomPixelsW)) / 10.0f; }
float DrifterRoomLeft() { return (kLeftPixels + int32(kDrifterRoom * kRoomPixelsW)) / 10.0f; }
float WindBlowerRoomLeft() { return (kLeftPixels + int32(kWindBlowerRoom * kRoomPixelsW)) / 10.0f; }
float SetPieceRoomLeft() { return (kLeftPixels + int32(kSetPieceRoom * kRoomPixelsW)) / 10.0f; }
float UndeadRoomLeft() { return (kLeftPixels + int32(kUndeadRoom * kRoomPixelsW)) / 10.0f; }
float PacerRoomLeft() { return (kLeftPixels + int32(kPacerRoom * kRoomPixelsW)) / 10.0f; }
float RunnerRoomLeft() { return (kLeftPixels + int32(kRunnerRoom * kRoomPixelsW)) / 10.0f; }
float FlierRoomLeft() { return (kLeftPixels + int32(kFlierRoom * kRoomPixelsW)) / 10.0f; }
float CasterRoomLeft() { return (kLeftPixels + int32(kCasterRoom * kRoomPixelsW)) / 10.0f; }
float MimicRoomLeft() { return (kLeftPixels + int32(kMimicRoom * kRoomPixelsW)) / 10.0f; }
float MoleBossRoomLeft() { return (kLeftPixels + int32(kMoleBossRoom * kRoomPixelsW)) / 10.0f; }
float HatBossRoomLeft() { return (kLeftPixels + int32(kHatBossRoom * kRoomPixelsW)) / 10.0f; }
float PotionMasterRoomLeft() { return (kLeftPixels + int32(kPotionMasterRoom * kRoomPixelsW)) / 10.0f; }
float RainbowBirdRoomLeft() { return (kLeftPixels + int32(kRainbowBirdRoom * kRoomPixelsW)) / 10.0f; }
float SpawnerRoomLeft() { return (kLeftPixels + int32(kSpawnerRoom * kRoomPixelsW)) / 10.0f; }

using tbSamplePoints::Box;
using tbSamplePoints::Px;

const std::vector<Shape>& Solids() {
    const float roomTop = -float(kTopPixels) / 10.0f, roomBottom = roomTop - kRoomPixelsH / 10.0f;
    const float left = kLeftPixels / 10.0f, right = kRoom1Right;
    static const std::vector<Shape> solids = [&] {
        std::vector<Shape> list = {
            Box(left, kPitLeft, kFloorTop, roomBottom),                               // the floor up to the pit
            Box(kPitRight, right, kFloorTop, roomBottom),                             // the floor after it
            Box(left, left + 1.6f, roomTop, kFloorTop),                               // the left wall
            Box(right - 1.6f, right, roomTop, kFloorTop),                             // the right wall
            Box(kCeilingLeft, kCeilingRight, kCeilingBottom + 1.6f, kCeilingBottom),  // the low ceiling
            Box(kBlockLeft, kBlockRight, kBlockTop, kFloorTop),                       // the block to walk round
            Box(kLedgeLeft, kLedgeRight, kLedgeTop, kLedgeTop - 1.6f),                // the ledge
            Box(kStepLeft, right - 1.6f, kStepTop, kFloorTop),                        // the step
        };
        for (const Shape& shape : tbSampleKnights::RoomSolids(KnightRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleBlobs::RoomSolids(BlobRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleShooters::RoomSolids(ShooterRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleGuards::RoomSolids(GuardRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleThrowers::RoomSolids(ThrowerRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleWaterDwellers::RoomSolids(WaterRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleDrifters::RoomSolids(DrifterRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleWindBlowers::RoomSolids(WindBlowerRoomLeft(), kFloorTop))
            list.push_back(shape);
        for (const Shape& shape : tbSampleSetPieces::RoomSolids(SetPieceRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleUndead::RoomSolids(UndeadRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSamplePacers::RoomSolids(PacerRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleRunners::RoomSolids(RunnerRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleFliers::RoomSolids(FlierRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleCasters::RoomSolids(CasterRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleMimics::RoomSolids(MimicRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleMoleBoss::RoomSolids(MoleBossRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSampleHatBoss::RoomSolids(HatBossRoomLeft(), kFloorTop)) list.push_back(shape);
        for (const Shape& shape : tbSamplePotionMaster::RoomSolids(PotionMasterRoomLeft(), kFloorTop))
            list.push_back(shape);
        for (const Shape& shape : tbSampleRainbowBird::RoomSolids(RainbowBirdRoomLeft(), kFloorTop))
            list.push_back(shape);
        for (const Shape& shape : tbSampleSpawners::RoomSolids(SpawnerRoomLeft(), kFloorTop)) list.push_back(shape);
        return list;
    }();
    return solids;
}

bool Inside(const Shape& s, int32 x, int32 y) {
    return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    sheet.pixels.assign(kTilePixels * kTilePixels, kGroundColor);
    const uint32 image = w.AddImage(sheet);
    const uint32 uvs = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const std::vector<Shape> blockTiles = tbSampleSetPieces::RoomBlockTiles(SetPieceRoomLeft(), kFloorTop);
    const auto inGround = [&](int32 x, int32 y) {
        for (const Shape& s : Solids()) {
            if (Inside(s, x, y)) return true;
        }
        for (const Shape& s : blockTiles) {
            if (Inside(s, x, y)) return true;
        }
        return false;
    };
    const tbSampleParts::TileRooms grid = {kTilePixels, kRoomW, kRoomH, kRooms, kLeftPixels, kTopPixels};
    w.AddLayer(tbSampleParts::TileLayer("PF_MAIN", 0.0f, image, uvs, grid, kGroundTile, inGround));
    return w;
}

struct Placed {
    const char* name;
    uint16 type;
    float x, y;
    /// The placed scale's x: negative faces the enemy left.
    float facing;
    float angle;
    std::vector<tbLevelWriter::Property> keys;
};

/// Vova waits in the run-up (room 0), clear of room 1's low ceiling, whose top his landing search
/// would take for a ledge; he runs after the hero, leaps at the wall spot on the run-up's left
/// wall while a hero is near it, and at the one above room 1's step, where a strike does not
/// knock him off. His depth markers name the ground layer.
void AddVova(tbLevelWriter& w) {
    tbLevelWriter::SpawnPoint vova = tbSamplePoints::At("vova", kTypeVova, kRoom1Left - 6.4f, kFloorTop, {});
    vova.mode = kModePermanent;
    w.AddSpawnPoint(vova);
    const float left = kLeftPixels / 10.0f;
    w.AddMarker(tbSamplePoints::At("vovaDepthRunUp", 0, left, kFloorTop, {{"vovaD", "PF_MAIN"}}));
    w.AddMarker(tbSamplePoints::At("vovaDepthRoom1", 0, kRoom1Left, kFloorTop, {{"vovaD", "PF_MAIN"}}));
    w.AddMarker(tbSamplePoints::At(
        "vovaWallRunUp", 0, left + 2.2f, kFloorTop + 4.0f,
        {{"vovaTarget", ""}, {"FACING", ""}, {"RANGE_XLEFT", "2"}, {"RANGE_XRIGHT", "10"}, {"RUN_SCALE", "1.5"}}));
    w.AddMarker(tbSamplePoints::At("vovaWallStep", 0, kRoom1Right - 2.2f, kStepTop + 3.2f,
                                   {{"vovaTarget", ""},
                                    {"FACING", ""},
                                    {"FLIP", ""},
                                    {"NOEXIT", ""},
                                    {"RANGE_XLEFT", "6"},
                                    {"RANGE_XRIGHT", "2"},
                                    {"RANGE_LEAVE_X", "3"}}));
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolid, kBodies, Solids()});
    std::vector<Shape> pits = {Box(kPitLeft, kPitRight, kFloorTop - 4.0f, kFloorTop - 6.0f)};
    for (const Shape& shape : tbSampleUndead::RoomPit(UndeadRoomLeft(), kFloorTop)) pits.push_back(shape);
    for (const Shape& shape : tbSamplePacers::RoomPit(PacerRoomLeft(), kFloorTop)) pits.push_back(shape);
    for (const Shape& shape : tbSampleRunners::RoomPit(RunnerRoomLeft(), kFloorTop)) pits.push_back(shape);
    for (const Shape& shape : tbSampleMimics::RoomPit(MimicRoomLeft(), kFloorTop)) pits.push_back(shape);
    w.AddCollisionLayer({"pit", kDeathZone, kBodies, pits});
    w.AddCollisionLayer(
        {"goo", tbSampleBlobs::kGooCategory, kBodies, tbSampleBlobs::RoomGoo(BlobRoomLeft(), kFloorTop)});
    std::vector<Shape> water = tbSampleWaterDwellers::RoomWater(WaterRoomLeft(), kFloorTop);
    for (const Shape& shape : tbSampleUndead::RoomWater(UndeadRoomLeft(), kFloorTop)) water.push_back(shape);
    for (const Shape& shape : tbSamplePacers::RoomWater(PacerRoomLeft(), kFloorTop)) water.push_back(shape);
    for (const Shape& shape : tbSampleRunners::RoomWater(RunnerRoomLeft(), kFloorTop)) water.push_back(shape);
    for (const Shape& shape : tbSampleFliers::RoomWater(FlierRoomLeft(), kFloorTop)) water.push_back(shape);
    w.AddCollisionLayer({"water", tbSampleWaterDwellers::kWaterCategory, kBodies, water});
    w.AddCollisionLayer({"safe_ground", tbSampleRunners::kSafeGroundCategory, kBodies,
                         tbSampleRunners::RoomSafeGround(RunnerRoomLeft(), kFloorTop)});
    w.AddCollisionLayer({"lava", kDeathZone, kBodies, tbSampleWaterDwellers::RoomLava(WaterRoomLeft(), kFloorTop)});
    std::vector<Shape> rooms;
    for (uint32 r = 0; r < kRooms; ++r) {
        const uint32 places = r == kSpawnerRoom ? kSpawnerRoomPlaces : 1;
        rooms.push_back(
            {kLeftPixels + int32(r * kRoomPixelsW), kTopPixels, int32(places) * kRoomPixelsW, kRoomPixelsH, 0, 0});
        r += places - 1;
    }
    w.AddCollisionLayer({"rooms", 0, kRoomShapes, rooms});
    tbLevelWriter::SpawnPoint player = tbSamplePoints::At("player", kTypePlayer, kStartX, kFloorTop,
                                                          {{"PLAYERNUM", "0"}}, tbSamplePoints::kPlayerPointLift);
    player.mode = kModePermanent;
    w.AddSpawnPoint(player);
    w.AddMarker(tbSamplePoints::At("entry", 0, kStartX, kFloorTop, {}));

    const float ceilingFeet = kCeilingBottom;
    const Placed enemies[] = {
        {"beetleLeap", kTypeBeetleHopper, 10.4f, kFloorTop, 1.0f, 0.0f, {{"JUMP", "4"}, {"PLAYER_TIMER", "2"}}},
        {"beetleWait", kTypeBeetleHopper, 37.0f, kStepTop, -1.0f, 0.0f, {{"WAIT_OFFSCREEN", "1"}}},
        {"amphibianSleep", kTypeAmphibian, 6.4f, kFloorTop, 1.0f, 0.0f, {{"SLEEP", "TRUE"}}},
        {"amphibian", kTypeAmphibian, 17.0f, kFloorTop, 1.0f, 0.0f, {}},
        {"horseHopper", kTypeHorseHopper, 9.0f, kFloorTop, 1.0f, 0.0f, {}},
        {"horseHopperIce", kTypeHorseHopper, 28.8f, kLedgeTop, -1.0f, 0.0f, {{"ICE", "1"}}},
        {"barrelPatrol", kTypeBarrelBot, 16.0f, kFloorTop, -1.0f, 0.0f, {{"PATROL_X", "2"}, {"EDGE", "1"}}},
        {"barrelAsleep", kTypeBarrelBot, 24.0f, kFloorTop, 1.0f, 0.0f, {{"WAKE_RANGE_X", "6"}, {"SLEEP", "1"}}},
        {"jouster", kTypeJouster, 33.0f, kFloorTop, -1.0f, 0.0f, {{"CHARGE_MAX_X", "14"}}},
        {"crab", kTypeHermitCrab, 12.8f, kBlockTop, 1.0f, 0.0f, {}},
        {"crabSteel", kTypeHermitCrab, 6.4f, ceilingFeet - 1.6f, 1.0f, kPi, {{"STEEL", "1"}}},
        {"wolf", kTypeDireWolf, 30.0f, kFloorTop, -1.0f, 0.0f, {{"EDGE", "1"}}},
        {"wolfFire", kTypeDireWolf, 28.0f, kLedgeTop, -1.0f, 0.0f, {{"FIRE", "1"}, {"RANGE_X", "10"}}},
        {"wolfFireRunning", kTypeDireWolf, 23.6f, kFloorTop, 1.0f, 0.0f, {{"FIRE", "1"}, {"RANGE_X", "0"}}},
    };
    for (const Placed& e : enemies) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(e.name, e.type, e.x, e.y, e.keys);
        // Spawned as the camera comes to them and back after a cull; gone once killed.
        point.mode = kModeOrdinary;
        point.param0 = e.facing;
        point.param1 = 1.0f;
        point.param2 = e.angle;
        w.AddSpawnPoint(point);
    }
    AddVova(w);
    tbSampleKnights::AddRoomPoints(w, KnightRoomLeft(), kFloorTop);
    tbSampleBlobs::AddRoomPoints(w, BlobRoomLeft(), kFloorTop);
    tbSampleShooters::AddRoomPoints(w, ShooterRoomLeft(), kFloorTop);
    tbSampleGuards::AddRoomPoints(w, GuardRoomLeft(), kFloorTop);
    tbSampleThrowers::AddRoomPoints(w, ThrowerRoomLeft(), kFloorTop);
    tbSampleWaterDwellers::AddRoomPoints(w, WaterRoomLeft(), kFloorTop);
    tbSampleDrifters::AddRoomPoints(w, DrifterRoomLeft(), kFloorTop);
    tbSampleWindBlowers::AddRoomPoints(w, WindBlowerRoomLeft(), kFloorTop);
    tbSampleSetPieces::AddRoomPoints(w, SetPieceRoomLeft(), kFloorTop);
    tbSampleUndead::AddRoomPoints(w, UndeadRoomLeft(), kFloorTop);
    tbSamplePacers::AddRoomPoints(w, PacerRoomLeft(), kFloorTop);
    tbSampleRunners::AddRoomPoints(w, RunnerRoomLeft(), kFloorTop);
    tbSampleFliers::AddRoomPoints(w, FlierRoomLeft(), kFloorTop);
    tbSampleCasters::AddRoomPoints(w, CasterRoomLeft(), kFloorTop);
    tbSampleMimics::AddRoomPoints(w, MimicRoomLeft(), kFloorTop);
    tbSampleMoleBoss::AddRoomPoints(w, MoleBossRoomLeft(), kFloorTop);
    tbSampleHatBoss::AddRoomPoints(w, HatBossRoomLeft(), kFloorTop);
    tbSamplePotionMaster::AddRoomPoints(w, PotionMasterRoomLeft(), kFloorTop);
    tbSampleRainbowBird::AddRoomPoints(w, RainbowBirdRoomLeft(), kFloorTop);
    tbSampleSpawners::AddRoomPoints(w, SpawnerRoomLeft(), kFloorTop);
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) &&
           Layers().WriteFile(folder + "/" + kLayerPath, error) && tbSampleEnemies::WriteBundles(folder, error);
}

}  // namespace tbSampleEnemyGym
