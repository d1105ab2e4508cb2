#include "tbSampleZovaGym.h"

#include <string>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleCardHouse.h"
#include "tbSampleLaunchers.h"
#include "tbSamplePoints.h"
#include "tbSampleRatRope.h"
#include "tbSampleTownsfolk.h"
#include "tbSampleZovaHero.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleZovaGym {
namespace {

constexpr uint32 kZovaGymTilePixels = 16;
constexpr uint32 kZovaGymRoomW = 25, kZovaGymRoomH = 15;
constexpr int32 kZovaGymRoomPixelsW = int32(kZovaGymRoomW * kZovaGymTilePixels);
constexpr int32 kZovaGymRoomPixelsH = int32(kZovaGymRoomH * kZovaGymTilePixels);
constexpr int32 kZovaGymLeftPixels = -kZovaGymRoomPixelsW / 2;
constexpr int32 kZovaGymTopPixels = -kZovaGymRoomPixelsH / 2;
constexpr float kZovaGymLeft = -20.0f, kZovaGymTop = 12.0f;
constexpr float kZovaGymCeiling = 8.0f;
constexpr uint16 kZovaGymTile = 0x8001;
constexpr uint16 kZovaGymTypePlayer = 1, kZovaGymTypeAmphibian = 131, kZovaGymTypeRat = 33, kZovaGymTypeDigPile = 13;
constexpr uint16 kZovaGymTypeRail = 272, kZovaGymTypeNpc = 90, kZovaGymTypeChest = 20, kZovaGymTypeSpinPad = 268;
constexpr uint16 kZovaGymModePermanent = 3;
/// Kept through the room (the whirlwinds read a permanent mode as their intro's).
constexpr uint16 kZovaGymModeRoom = 4;
constexpr uint16 kZovaGymTypeWhirlwind = 385, kZovaGymTypeBigPile = 445, kZovaGymTypeFan = 40;
/// A fan's spawn rotation that turns it to blow left, and where its block stands from its point.
constexpr float kZovaGymFanLeftTurn = 1.5708f;
constexpr float kZovaGymFanShiftX = -0.4f, kZovaGymFanShiftY = -2.45f, kZovaGymFanHalf = 0.8f;
constexpr uint32 kZovaGymBodies = 0x2, kZovaGymRoomShapes = 0x4;

using tbSamplePoints::Px;

tbLevelWriter::Shape ZovaGymBox(float x0, float x1, float top, float bottom) {
    tbLevelWriter::Shape s;
    s.x = Px(x0);
    s.y = -Px(top);
    s.width = Px(x1) - Px(x0);
    s.height = Px(top) - Px(bottom);
    return s;
}

/// The solid rectangles: the floor on both sides of the pit, the two walls, the high and the
/// low ceiling.
std::vector<tbLevelWriter::Shape> ZovaGymSolids() {
    return {ZovaGymBox(kZovaGymLeft, kPitLeft, kFloorTop, kFloorTop - 3.2f),
            ZovaGymBox(kPitRight, -kZovaGymLeft, kFloorTop, kFloorTop - 3.2f),
            ZovaGymBox(kZovaGymLeft, kWallLeft, kZovaGymCeiling, kFloorTop),
            ZovaGymBox(kWallRight, -kZovaGymLeft, kZovaGymCeiling, kFloorTop),
            ZovaGymBox(kZovaGymLeft, -kZovaGymLeft, kZovaGymTop, kZovaGymCeiling),
            ZovaGymBox(kLowCeilingLeft, kLowCeilingRight, kLowCeilingBottom + 1.6f, kLowCeilingBottom)};
}

std::vector<tbLevelWriter::Shape> ZovaGymDrawn() {
    std::vector<tbLevelWriter::Shape> shapes = ZovaGymSolids();
    shapes.push_back(ZovaGymBox(kSpikesLeft, kSpikesRight, kSpikesTop, kFloorTop));
    shapes.push_back(ZovaGymBox(kPlatformLeft, kPlatformRight, kPlatformTop, kPlatformTop - 0.4f));
    return shapes;
}

tbLayerWriter ZovaGymLayers() {
    tbLayerWriter w(kZovaGymTilePixels, kZovaGymRoomW, kZovaGymRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kZovaGymTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kZovaGymTilePixels, kZovaGymRoomW,     kZovaGymRoomH,       1,
                                      kZovaGymLeftPixels, kZovaGymTopPixels, kZovaGymLeft + 0.8f, kZovaGymTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, kMainLayer, image, uv, ZovaGymDrawn(), kZovaGymTile));
    return w;
}

tbLevelWriter ZovaGymLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolidCategory, kZovaGymBodies, ZovaGymSolids()});
    w.AddCollisionLayer({"oneway",
                         kOneWayCategory,
                         kZovaGymBodies,
                         {ZovaGymBox(kPlatformLeft, kPlatformRight, kPlatformTop, kPlatformTop - 0.4f)}});
    w.AddCollisionLayer(
        {"spikes", kSpikeCategory, kZovaGymBodies, {ZovaGymBox(kSpikesLeft, kSpikesRight, kSpikesTop, kFloorTop)}});
    w.AddCollisionLayer({"pit",
                         kDeathZoneCategory,
                         kZovaGymBodies,
                         {ZovaGymBox(kPitLeft, kPitRight, kFloorTop - 4.0f, kFloorTop - 6.0f)}});
    w.AddCollisionLayer(
        {"water", kWaterCategory, kZovaGymBodies, {ZovaGymBox(kWaterLeft, kWaterRight, kWaterTop, kFloorTop)}});
    w.AddCollisionLayer({"rooms",
                         0,
                         kZovaGymRoomShapes,
                         {{kZovaGymLeftPixels, kZovaGymTopPixels, kZovaGymRoomPixelsW, kZovaGymRoomPixelsH, 0, 0}}});
    // After the rooms' layer, whose place the level's rooms name.
    w.AddCollisionLayer(
        {"ice", kIceCategory, kZovaGymBodies, {ZovaGymBox(kIceLeft, kIceRight, kFloorTop, kFloorTop - 0.4f)}});
    tbLevelWriter::SpawnPoint player =
        tbSamplePoints::At("player", kZovaGymTypePlayer, kStartX, kStartY, {{"fall_in", "TRUE"}});
    player.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(player);
    for (int32 i = 0; i < kDummyRowCount; ++i) {
        tbLevelWriter::SpawnPoint dummy =
            tbSamplePoints::At(i == 0 ? "dummy" : "dummy_row", kZovaGymTypeAmphibian,
                               kDummyX + kDummySpacing * float(i), kFloorTop, {{"SLEEP", "TRUE"}});
        dummy.mode = kZovaGymModePermanent;
        w.AddSpawnPoint(dummy);
    }
    // The exit rope by the right wall: the king jumps to it and leaves the gym.
    tbLevelWriter::SpawnPoint rope =
        tbSamplePoints::At("exit_rope", tbSampleRatRope::kTypeRope, kExitRopeX, kExitRopeY, {});
    rope.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(rope);
    tbLevelWriter::SpawnPoint pad =
        tbSamplePoints::At("spin_pad", kZovaGymTypeSpinPad, kSpinPadX, kFloorTop, {{"bounceHeight", kSpinPadBounce}});
    pad.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(pad);
    // The row of rats hovering over the pit, to chain spins across.
    for (int32 i = 0; i < kRatRowCount; ++i) {
        tbLevelWriter::SpawnPoint rat =
            tbSamplePoints::At("rat_row", kZovaGymTypeRat, kPitLeft + 0.4f + 1.2f * float(i), kRatRowY, {});
        rat.mode = kZovaGymModePermanent;
        w.AddSpawnPoint(rat);
    }
    tbLevelWriter::SpawnPoint pile =
        tbSamplePoints::At("soft_target", kZovaGymTypeDigPile, kSoftTargetX, kFloorTop, {});
    pile.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(pile);
    const struct {
        const char* name;
        float x;
    } whirlwinds[] = {{"whirlwind", kWhirlwindX}, {"whirlwind_partner", kWhirlwindPartnerX}};
    for (const auto& wind : whirlwinds) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(wind.name, kZovaGymTypeWhirlwind, wind.x, kFloorTop,
                                                             {{"ID", kWhirlwindLink}, {"SOUND", "TRUE"}});
        point.mode = kZovaGymModeRoom;
        w.AddSpawnPoint(point);
    }
    // The fan's block is centred half a tile in from the right wall, its stream's middle half a
    // tile over the platform's top.
    tbLevelWriter::SpawnPoint fan =
        tbSamplePoints::At("fan_over_platform", kZovaGymTypeFan, kFanLeft + kZovaGymFanHalf - kZovaGymFanShiftX,
                           (kFanStreamBottom + kFanStreamTop) * 0.5f - kZovaGymFanShiftY,
                           {{"LENGTH", kFanLength}, {"VELCAP", kFanSpeed}}, 0.0f);
    fan.param2 = kZovaGymFanLeftTurn;
    fan.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(fan);
    tbLevelWriter::SpawnPoint bigPile =
        tbSamplePoints::At("drill_target", kZovaGymTypeBigPile, kDrillTargetX, kFloorTop, {});
    bigPile.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(bigPile);
    const tbVector3 railFrom(kRailLeft, kRailY, 0.0f), railTo(kRailRight, kRailY, 0.0f);
    w.AddSpline(tbSplineWriter::Build(kRailSpline, {tbSplineWriter::Line(railFrom, railTo)}));
    tbLevelWriter::SpawnPoint rail =
        tbSamplePoints::At("rail", kZovaGymTypeRail, kRailLeft, kRailY, {{"PATH", kRailSpline}});
    rail.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(rail);
    tbLevelWriter::SpawnPoint merchant = tbSamplePoints::At("upgrade_merchant", kZovaGymTypeNpc, kMerchantX, kFloorTop,
                                                            {{"animResource", tbSampleTownsfolk::kPath},
                                                             {"animSequence", "idle"},
                                                             {"npcName", "upgradeGuy"},
                                                             {"shop", kMerchantShop},
                                                             {"dialog", "NPC_upgradeGuy_01"}});
    merchant.mode = kZovaGymModePermanent;
    w.AddSpawnPoint(merchant);
    // The chest's box hangs 1.6 below its point: placed so that the box stands on the floor.
    tbLevelWriter::SpawnPoint chest =
        tbSamplePoints::At("chest_money", kZovaGymTypeChest, kMoneyChestX, kFloorTop + 2.4f,
                           {{"MONEYDROP", std::to_string(kMoneyChestAmount)}}, 0.0f);
    w.AddSpawnPoint(chest);
    // The decrees: read from the inventory's decree places once the chests are opened.
    const struct {
        const char* name;
        float x;
        const char* decree;
    } decrees[] = {{"chest_decree_attack", kAttackDecreeChestX, "decreeAttack"},
                   {"chest_decree_heal", kHealDecreeChestX, "decreeHeal"}};
    for (const auto& d : decrees) {
        w.AddSpawnPoint(tbSamplePoints::At(d.name, kZovaGymTypeChest, d.x, kPlatformTop + 2.4f,
                                           {{"MONEYDROP", "250"}, {"LOOTDROP", d.decree}}, 0.0f));
    }
    tbLevelWriter::SpawnPoint fallIn = tbSamplePoints::At("fall_in", 0, kStartX, kStartY, {});
    fallIn.mode = kZovaGymModePermanent;
    w.AddMarker(fallIn);
    tbLevelWriter::SpawnPoint entry = tbSamplePoints::At("entry", 0, kStartX, kStartY, {});
    entry.mode = kZovaGymModePermanent;
    w.AddMarker(entry);
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) && tbSampleZovaHero::Write(folder, error) &&
           tbSampleCardHouse::WriteBundles(folder, error) && tbSampleLaunchers::WriteBundles(folder, error) &&
           tbSampleRatRope::Write(folder, error) && ZovaGymLevel().WriteFile(folder + "/" + kLevelPath, error) &&
           ZovaGymLayers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleZovaGym
