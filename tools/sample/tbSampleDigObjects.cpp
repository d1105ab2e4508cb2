#include "tbSampleDigObjects.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleDigObjects {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr int32 kPileStages = 5;
constexpr int32 kBigStages = 8;
constexpr int32 kBuriedStages = 5;

/// A heap `width` pixels wide and `height` tall, its foot half a tile below the origin.
int32 Heap(Writer& w, int32 width, int32 height, uint32 colour, uint32 spots) {
    Writer::Picture p = Writer::SolidPicture(width, height, 0);
    for (int32 y = 0; y < height; ++y) {
        // A mound: narrower toward its top.
        const int32 inset = (width / 4) * (height - 1 - y) / (height > 1 ? height - 1 : 1);
        for (int32 x = inset; x < width - inset; ++x) {
            p.pixels[size_t(y * width + x)] = ((x + y) % 5 == 0 && spots) ? spots : colour;
        }
    }
    return w.AddFrame(p, -width * 0.5f, 8.0f - f32(height));
}

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> PileBundle(uint32 colour) {
    Writer w;
    AddPileSequences(w, colour, 24);
    // The clods a dug or struck pile throws: the debris picks one of two frames.
    AddLoop(w, "particles", {Heap(w, 6, 6, colour, 0), Heap(w, 4, 4, colour, 0)}, kShineFrameSeconds);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 2.0f, 12.0f, 10.0f));
    return w.Build();
}

std::vector<uint8> BigPileBundle() {
    Writer w;
    const int32 whole = Heap(w, 48, 32, kDirtColor, 0);
    AddLoop(w, "idle", {whole}, 1.0f);
    AddLoop(w, "timeOut", {Heap(w, 48, 33, kDirtColor, kShineColor), Heap(w, 48, 31, kDirtColor, 0), whole},
            kShineFrameSeconds);
    std::vector<int32> shrink;
    for (int32 stage = 0; stage < kBigStages; ++stage)
        shrink.push_back(Heap(w, 48 - 4 * stage, 32 - 3 * stage, kDirtColor, 0));
    AddLoop(w, "shrink", shrink, 1.0f);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 6.0f, 24.0f, 16.0f));
    return w.Build();
}

std::vector<uint8> ClodBundle(uint32 glint) {
    Writer w;
    const int32 stuck = Heap(w, 20, 20, kClodColor, 0);
    AddLoop(w, "stuck", {stuck}, 1.0f);
    AddLoop(w, "glimmer", {Heap(w, 20, 20, kClodColor, glint), stuck}, kShineFrameSeconds);
    AddLoop(w, "spurt", {Heap(w, 20, 20, kClodColor, 0xffff8040u), stuck}, kShineFrameSeconds);
    AddLoop(w, "rock", {Heap(w, 18, 18, kClodColor, 0), Heap(w, 18, 17, kClodColor, 0)}, kShineFrameSeconds);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 10.0f, 10.0f, 10.0f));
    tbSampleDebris::AddPieces(w, glint ? kClodPath : kWaterClodPath);
    return w.Build();
}

std::vector<uint8> CampFireBundle() {
    Writer w;
    AddLoop(w, "fire", {Heap(w, 20, 24, kFireColor, 0xff40c0ffu), Heap(w, 20, 20, kFireColor, 0)}, kShineFrameSeconds);
    AddLoop(w, "fireDay", {Heap(w, 24, 12, kAshColor, 0)}, 1.0f);
    const char* const buried[kBuriedStages] = {"fireBuried1", "fireBuried2", "fireBuried3", "fireBuried4",
                                               "fireBuried5"};
    for (int32 i = 0; i < kBuriedStages; ++i)
        AddLoop(w, buried[i], {Heap(w, 24 - 3 * i, 12 - 2 * i, kAshColor, 0)}, 1.0f);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 2.0f, 12.0f, 8.0f));
    return w.Build();
}

std::vector<uint8> CarrotBundle() {
    Writer w;
    AddLoop(w, "idle", {Heap(w, 6, 14, 0xff2080f0u, 0xff20c040u)}, 1.0f);
    return w.Build();
}

// --- The gym room --------------------------------------------------------------------------------

constexpr uint16 kTypePile = 13;
constexpr uint16 kTypeClod = 112;
constexpr uint16 kTypeCampFire = 133;
constexpr uint16 kTypeDisplacer = 424;
constexpr uint16 kTypeBigPile = 445;
constexpr uint32 kWaterCategory = 0x100;
constexpr uint32 kWallCategory = 0x20;
constexpr uint32 kLayerBodies = 0x2;
/// Wall-piece shape flags: each becomes one of the collision flags 0x800 to 0x4000.
constexpr uint32 kWallUp = 0x2, kWallDown = 0x4, kWallLeft = 0x8, kWallRight = 0x10;

tbLevelWriter::Shape Rect(float x0, float top, float x1, float bottom, uint32 flags = 0) {
    return {int32(x0 * 10.0f), int32(-top * 10.0f), int32((x1 - x0) * 10.0f), int32((top - bottom) * 10.0f), flags, 0};
}

}  // namespace

void AddPileSequences(tbAnbBundleWriter& w, unsigned colour, int width) {
    std::vector<int32> shrink;
    for (int32 stage = 0; stage < kPileStages; ++stage)
        shrink.push_back(Heap(w, width - 3 * stage, 16 - 2 * stage, colour, 0));
    AddLoop(w, "shrink", shrink, 1.0f);
    const char* const shines[kPileStages] = {"shine1", "shine2", "shine3", "shine4", "shine5"};
    for (int32 stage = 0; stage < kPileStages; ++stage) {
        AddLoop(w, shines[stage],
                {Heap(w, width - 3 * stage, 16 - 2 * stage, colour, kShineColor), shrink[size_t(stage)]},
                kShineFrameSeconds);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kPilePath, PileBundle(kDirtColor), error) &&
           tbToolFiles::Write(folder + "/" + kDigThroughPath, PileBundle(0xff3a3a5au), error) &&
           tbToolFiles::Write(folder + "/" + kBigPilePath, BigPileBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kClodPath, ClodBundle(kShineColor), error) &&
           tbToolFiles::Write(folder + "/" + kWaterClodPath, ClodBundle(0), error) &&
           tbToolFiles::Write(folder + "/" + kCampFirePath, CampFireBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCarrotPath, CarrotBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float x = left;
    // Objects stand on the floor with their place half a tile above it.
    const float ground = floorY + 0.8f;
    level.AddSpawnPoint(tbSamplePoints::At("dig_pile", kTypePile, x + 3.0f, ground, {}));
    level.AddSpawnPoint(tbSamplePoints::At("dig_grave", kTypePile, x + 6.0f, ground, {{"GRAVE", "TRUE"}}));
    level.AddSpawnPoint(tbSamplePoints::At("dig_carrot", kTypePile, x + 9.0f, ground, {{"CARROT", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("dig_through", kTypePile, x + 12.0f, ground, {{"DIGTHROUGH", "1"}}));
    // Clods stuck in the floor, one facing each way, and one that holds water.
    tbLevelWriter::SpawnPoint clod = tbSamplePoints::At("dig_clod", kTypeClod, x + 15.0f, ground, {}, 0.0f);
    clod.param0 = 1.0f;
    clod.param1 = 1.0f;
    level.AddSpawnPoint(clod);
    tbLevelWriter::SpawnPoint leftClod =
        tbSamplePoints::At("dig_clod_left", kTypeClod, x + 18.0f, ground, {{"MONEYDROP", "70000"}}, 0.0f);
    leftClod.param0 = -1.0f;
    leftClod.param1 = 1.0f;
    level.AddSpawnPoint(leftClod);
    tbLevelWriter::SpawnPoint waterClod =
        tbSamplePoints::At("dig_clod_water", kTypeClod, x + 21.0f, ground, {{"WATERSPURT", "1"}}, 0.0f);
    waterClod.param0 = waterClod.param1 = 1.0f;
    level.AddSpawnPoint(waterClod);
    level.AddSpawnPoint(tbSamplePoints::At("dig_mound", kTypeBigPile, x + 27.5f, ground, {}));
    // A pile standing in a pool.
    level.AddSpawnPoint(tbSamplePoints::At("dig_pile_water", kTypePile, x + 34.0f, ground, {}));
    level.AddCollisionLayer(
        {"dig_pool", kWaterCategory, kLayerBodies, {Rect(x + 31.0f, floorY + 4.0f, x + 37.0f, floorY)}});
    // Wall pieces that push treasure out of them, one of each flag, above the floor.
    level.AddCollisionLayer({"dig_walls",
                             kWallCategory,
                             kLayerBodies,
                             {Rect(x + 2.0f, floorY + 9.6f, x + 4.0f, floorY + 8.0f, kWallUp),
                              Rect(x + 6.0f, floorY + 9.6f, x + 8.0f, floorY + 8.0f, kWallDown),
                              Rect(x + 10.0f, floorY + 9.6f, x + 12.0f, floorY + 8.0f, kWallLeft),
                              Rect(x + 14.0f, floorY + 9.6f, x + 16.0f, floorY + 8.0f, kWallRight)}});
    // A camp fire whose pit burns on the floor, 5.5 units left of the scene: away from the
    // night's dream it stays alight, and only a woken camp's ashes are dug.
    level.AddSpawnPoint(tbSamplePoints::At("dig_camp_fire", kTypeCampFire, x + 29.0f, ground - 1.61f, {}));
    // A rectangle over the mound that carries its gems up out of the hollow.
    tbLevelWriter::SpawnPoint displacer =
        tbSamplePoints::At("dig_displacer", kTypeDisplacer, x + 27.5f, floorY + 2.0f, {}, 0.0f);
    displacer.param0 = 80.0f;
    displacer.param1 = 40.0f;
    level.AddSpawnPoint(displacer);
}

}  // namespace tbSampleDigObjects
