#include "tbSampleMobilityGym.h"

#include <string>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleMobilityGym {

namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15, kRooms = 2;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;

constexpr uint32 kSolid = 0x1, kDeathZone = 0x20, kLadder = 0x40;
constexpr uint32 kBodies = 0x2, kRoomShapes = 0x4;
constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeGem = 11, kTypeLevelCompanion = 409, kTypeAmphibian = 131;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kGroundTile = 0x8001, kLadderTile = 0x8002;

using Shape = tbLevelWriter::Shape;

using tbSamplePoints::Px;

const std::vector<Shape>& Solids() {
    const int32 groundY = Px(-kGroundTop);
    const int32 right = kLeftPixels + kRoomPixelsW * int32(kRooms);
    static const std::vector<Shape> solids = {
        {kLeftPixels, groundY, Px(kPitLeft) - kLeftPixels, 32, 0, 0},           // ground up to the pit
        {Px(kPitRight), groundY, Px(kNotchLeft) - Px(kPitRight), 32, 0, 0},     // ground after it
        {Px(kNotchLeft), groundY + 16, 16, 16, 0, 0},                           // the notch's floor
        {Px(kNotchLeft) + 16, groundY, right - Px(kNotchLeft) - 16, 32, 0, 0},  // ground after the notch
        {kLeftPixels, kTopPixels, 16, groundY - kTopPixels, 0, 0},              // the left wall
        {right - 16, kTopPixels, 16, groundY - kTopPixels, 0, 0},               // the right wall
        {Px(-28.0f), Px(-kCeilingBottom) - 16, 96, 16, 0, 0},                   // the low ceiling
        {Px(kLadderX + kLedgeGap), Px(-kLedgeTop), Px(kLadderX + 13.6f) - Px(kLadderX + kLedgeGap), 16, 0,
         0},  // the ledge
    };
    return solids;
}

Shape LadderShape() {
    const int32 groundY = Px(-kGroundTop);
    return {Px(kLadderX) - 8, Px(-kLedgeTop) - 16, 16, groundY - Px(-kLedgeTop) + 16, 0, 0};
}

bool Inside(const Shape& s, int32 x, int32 y) {
    return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels * 2;
    sheet.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x) sheet.pixels.push_back(x < kTilePixels ? kGroundColor : kLadderColor);
    }
    const uint32 image = w.AddImage(sheet);
    const uint32 uvs = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});
    // The ground in the playfield; the ladder in a layer of its own behind the hero, who climbs
    // in front of it.
    const Shape ladder = LadderShape();
    const tbSampleParts::TileRooms grid = {kTilePixels, kRoomW, kRoomH, kRooms, kLeftPixels, kTopPixels};
    const auto inGround = [](int32 x, int32 y) {
        for (const Shape& s : Solids()) {
            if (Inside(s, x, y)) return true;
        }
        return false;
    };
    w.AddLayer(tbSampleParts::TileLayer("PF_MAIN", 0.0f, image, uvs, grid, kGroundTile, inGround));
    w.AddLayer(tbSampleParts::TileLayer("LADDER", tbSampleArena::kBehindHeroDepth, image, uvs, grid, kLadderTile,
                                        [&](int32 x, int32 y) { return Inside(ladder, x, y) && !inGround(x, y); }));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolid, kBodies, Solids()});
    w.AddCollisionLayer({"ladder", kLadder, kBodies, {LadderShape()}});
    w.AddCollisionLayer(
        {"pit", kDeathZone, kBodies, {{Px(kPitLeft), Px(-kGroundTop) + 80, Px(kPitRight) - Px(kPitLeft), 40, 0, 0}}});
    w.AddCollisionLayer({"rooms",
                         0,
                         kRoomShapes,
                         {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
                          {kLeftPixels + kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    tbLevelWriter::SpawnPoint player =
        tbSamplePoints::At("player", kTypePlayer, kStartX, kGroundTop + 0.8f, {{"PLAYERNUM", "0"}});
    player.mode = kModePermanent;
    w.AddSpawnPoint(player);
    tbLevelWriter::SpawnPoint entry = tbSamplePoints::At("entry", 0, kStartX, kGroundTop + 0.8f, {});
    w.AddMarker(entry);
    // Level companions hovering near the start (the nearest stands by a hero that waits there)
    // and two treasure gems close together for the companions to visit.
    tbLevelWriter::SpawnPoint region =
        tbSamplePoints::At(kCompanionRegion, 0, kCompanionX[1] - 4.0f, kGroundTop, {}, 0.0f);
    region.param0 = 5.0f;
    region.param1 = 2.0f;
    w.AddMarker(region);
    const char* const kinds[] = {"sowop", "vudi", "dizadi"};
    for (int32 i = 0; i < 3; ++i) {
        std::vector<tbLevelWriter::Property> keys = {{"type", kinds[i]}};
        if (i == 1) keys.push_back({"region", kCompanionRegion});
        w.AddSpawnPoint(tbSamplePoints::At(std::string("companion_") + kinds[i], kTypeLevelCompanion, kCompanionX[i],
                                           kGroundTop + kCompanionLift, keys));
    }
    for (int32 i = 0; i < 2; ++i) {
        w.AddSpawnPoint(tbSamplePoints::At("gem" + std::to_string(i), kTypeGem, kGemX[i], kGroundTop + 0.8f, {}));
    }
    tbLevelWriter::SpawnPoint dummy =
        tbSamplePoints::At("coin_dummy", kTypeAmphibian, kCoinDummyX, kGroundTop, {{"SLEEP", "TRUE"}});
    dummy.mode = kModePermanent;
    w.AddSpawnPoint(dummy);
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleMobilityGym
