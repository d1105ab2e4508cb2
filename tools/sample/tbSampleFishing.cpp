#include "tbSampleFishing.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleTileLayers.h"
#include "tbToolFiles.h"

namespace tbSampleFishing {

namespace {

using Writer = tbAnbBundleWriter;
using tbSamplePoints::Box;

constexpr uint16 kTypeFishingPoint = 104, kTypeLavaPool = 61;
constexpr uint32 kSolid = 0x1, kWater = 0x100, kDeathZone = 0x20, kBodies = 0x2;
constexpr float kTile = 1.6f;
/// The ground is two tiles deep; the spots sparkle just under its bottom.
constexpr float kGroundDepth = 3.2f, kSpotDepth = 3.2f;
/// A hero at a ledge's edge casts this far ahead of him: the spots lie under the hook.
constexpr float kCastReach = 5.2f;
/// A spot's box lies this far left of its point.
constexpr float kSpotShift = 0.8f;

int32 Solid(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -0.5f * f32(width), -f32(height));
}

void Loop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 sequence = w.AddSequence(name);
    for (int32 frame : frames) w.AddSequenceFrame(sequence, frame, seconds);
}

/// A fish of a colour: two frames of its flop.
std::vector<int32> Fish(Writer& w, int32 length, uint32 colour) {
    return {Solid(w, length, 6, colour), Solid(w, length - 2, 8, colour)};
}

std::vector<uint8> FishBundle() {
    Writer w;
    Loop(w, "small", Fish(w, 10, 0xff80a0c0u), 0.15f);
    Loop(w, "medium", Fish(w, 14, 0xff6080e0u), 0.15f);
    Loop(w, "large", Fish(w, 18, 0xff4060f0u), 0.15f);
    Loop(w, "golden", Fish(w, 14, 0xff20c0ffu), 0.15f);
    Loop(w, "vevavuzu", Fish(w, 14, 0xffe040c0u), 0.15f);
    Loop(w, "health", Fish(w, 14, 0xff4040ffu), 0.15f);
    Loop(w, "idle", {Solid(w, 8, 8, 0xff30d0f0u)}, 1.0f);
    // Trash: a boot, a can and a bone, one shown still.
    Loop(w, "trash", {Solid(w, 8, 10, 0xff305070u), Solid(w, 6, 8, 0xff909090u), Solid(w, 12, 4, 0xffe0e0e0u)}, 1.0f);
    return w.Build();
}

std::vector<uint8> RodBundle() {
    Writer w;
    Loop(w, "anchor", {Solid(w, 4, 4, 0xff405060u)}, 1.0f);
    Loop(w, "lineLower", {Solid(w, 1, 16, 0xffe0e0e0u), Solid(w, 1, 16, 0xffc0c0c0u)}, 0.1f);
    Loop(w, "lineEnd", {Solid(w, 1, 8, 0xffe0e0e0u), Solid(w, 1, 16, 0xffe0e0e0u)}, 0.1f);
    Loop(w, "exclamation", {Solid(w, 4, 12, 0xff2020ffu)}, 1.0f);
    // The hook: where the line strikes.
    const int32 hook = Solid(w, 4, 4, 0xffa0a0a0u);
    w.AddFrameNode(hook, Writer::Node::Rect("attack_collision", 0.0f, 2.0f, 3.0f, 3.0f));
    Loop(w, "hook", {hook}, 1.0f);
    // The hook's body and where the rod sits above the line's origin.
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, 0.0f, 2.0f, 2.0f));
    return w.Build();
}

tbLevelWriter::SpawnPoint Spot(const std::string& name, float column, float y,
                               std::vector<tbLevelWriter::Property> keys) {
    return tbSamplePoints::At(name, kTypeFishingPoint, column + kSpotShift, y, std::move(keys));
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kFishPath, FishBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRodPath, RodBundle(), error);
}

std::vector<tbLevelWriter::Shape> Ground(float left, float floorTop) {
    std::vector<tbLevelWriter::Shape> ground;
    float from = left;
    for (float pit : kPitLeft) {
        ground.push_back(Box(from, left + pit, floorTop, floorTop - kGroundDepth));
        from = left + pit + kPitWidth;
    }
    if (from < left + kRoomWidth) ground.push_back(Box(from, left + kRoomWidth, floorTop, floorTop - kGroundDepth));
    ground.push_back(Box(left - kTile, left, floorTop + 24.0f, floorTop - kGroundDepth));
    return ground;
}

void AddLayers(tbLayerWriter& layers, unsigned roomW, unsigned roomH, float left, float top) {
    // One flat colour a tile (tiles count from 1): ground, water, the pits' dark.
    const uint32 colours[] = {0xff305838u, 0xffc08040u, 0xff201410u};
    const tbSampleTileLayers::Sheet sheet =
        tbSampleTileLayers::AddColourSheet(layers, {std::begin(colours), std::end(colours)});
    const unsigned floorRow = roomH - 2;
    const auto pitOf = [&](unsigned x) {
        const float at = (float(x) + 0.5f) * kTile;
        for (int pit = 0; pit < 4; ++pit) {
            if (at > kPitLeft[pit] && at < kPitLeft[pit] + kPitWidth) return pit;
        }
        return -1;
    };
    const auto add = [&](const char* name, float depth, uint16 tile,
                         const std::function<bool(unsigned, unsigned)>& inside) {
        tbSampleTileLayers::AddMaskLayer(layers, sheet, name, depth, tile, roomW, roomH, left, top, inside);
    };
    add("PF_FISHING", 0.0f, 1, [&](unsigned x, unsigned y) { return y >= floorRow && pitOf(x) < 0; });
    add("PF_FISHING_WATER", -0.5f, 2, [&](unsigned x, unsigned y) { return y >= floorRow && pitOf(x) == 2; });
    add("BG_FISHING_PITS", 5.0f, 3, [&](unsigned x, unsigned y) {
        const int pit = pitOf(x);
        return y >= floorRow && pit >= 0 && pit != 2;
    });
}

void AddGymRoom(tbLevelWriter& level, float left, float floorTop) {
    const float bottom = floorTop - kPitDepth;
    std::vector<tbLevelWriter::Shape> death;
    for (float pit : kPitLeft) death.push_back(Box(left + pit, left + pit + kPitWidth, bottom, bottom - kGroundDepth));
    level.AddCollisionLayer({"fishing_death", kDeathZone, kBodies, death});
    // The third pit holds water at its top: a fish dropped there swims.
    const float water = left + kPitLeft[2];
    level.AddCollisionLayer(
        {"fishing_water", kWater, kBodies, {Box(water, water + kPitWidth, floorTop - 0.8f, floorTop - kGroundDepth)}});

    // A hero at a pit's left edge casts into its right column, one at its right edge into its left.
    const float y = floorTop - kSpotDepth;
    const auto rightOf = [&](int pit) { return left + kPitLeft[pit] + kPitWidth + kTile * 0.25f - kCastReach; };
    const auto leftOf = [&](int pit) { return left + kPitLeft[pit] - kTile * 0.25f + kCastReach; };
    level.AddSpawnPoint(Spot("fishing_medium", leftOf(0), y, {{"FISH", "medium"}}));
    level.AddSpawnPoint(Spot("fishing_ichor", rightOf(0), y, {{"FISH", "ichorCelerity"}}));
    level.AddSpawnPoint(Spot("fishing_song", leftOf(1), y, {{"SONG", "3"}, {"HEIGHT", "3"}}));
    level.AddSpawnPoint(Spot("fishing_golden", rightOf(1), y, {{"FISH", "golden"}, {"HANG", "2"}}));
    level.AddSpawnPoint(Spot("fishing_alchemist", leftOf(2), y, {{"DVK_FISH", "magicLarge"}, {"FISH", "large"}}));
    level.AddSpawnPoint(Spot("fishing_small", rightOf(2), y, {{"FISH", "small"}}));
    // The last pit shows lava under its top: a spot-less cast there brings up a lava fish. The
    // pools have no body, so the hook sinks past them.
    const int pools = int(kPitWidth / kTile + 0.5f);
    for (int i = 0; i < pools; ++i) {
        const char* type = i == 0 ? "3" : (i == pools - 1 ? "9" : "5");
        level.AddSpawnPoint(tbSamplePoints::At("fishing_lava_" + std::to_string(i), kTypeLavaPool,
                                               left + kPitLeft[3] + kTile * (float(i) + 0.5f) + kTile * 0.5f,
                                               floorTop - kGroundDepth, {{"TYPE", type}, {"NOPHYSICS", "1"}}, 0.0f));
    }
}

}  // namespace tbSampleFishing
