#include "tbSampleKingObjects.h"

#include <cmath>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePickups.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleKingObjects {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr uint32 kGlassColor = 0xffa08060u;
constexpr uint32 kPortraitColor = 0xff3060a0u;
constexpr uint16 kFirstTile = 0x8001;
constexpr uint16 kTypeLantern = 246, kTypeMirror = 419, kTypeCork = 347, kTypeSequenceTrigger = 47;
/// A spawn point without extents spawns this far below its stored place.
constexpr uint16 kTypeWell = 308;
constexpr uint32 kCandleColor = 0xff40e0f0u;
constexpr uint32 kStatueColor = 0xff80a0a0u;
constexpr uint32 kChairColor = 0xff2040a0u;
constexpr uint32 kCorkColor = 0xff4080b0u;
constexpr uint32 kCoreDimColor = 0xff604020u, kCoreLitColor = 0xfff0c040u;
constexpr uint32 kPipeColor = 0xff707070u;
constexpr uint32 kBubbleColor = 0xffe0a060u;

int32 Centred(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

void AddSeq(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// The darkness well's candle and the king's statue that stands in for it: "Default" only.
std::vector<uint8> WellBundle(int32 width, int32 height, uint32 colour) {
    Writer w;
    AddSeq(w, "Default", {Centred(w, width, height, colour), Centred(w, width, height - 2, colour)}, 0.15f);
    return w.Build();
}

/// The core lights up for good once a hero comes within its "trigger" box.
std::vector<uint8> CorkCore() {
    Writer w;
    AddSeq(w, "dim", {Centred(w, 12, 20, kCoreDimColor)}, 1.0f);
    AddSeq(w, "lit", {Centred(w, 12, 20, kCoreLitColor), Centred(w, 12, 18, kCoreLitColor)}, 0.1f);
    w.AddBundleNode(Node::Rect("trigger", 0.0f, 0.0f, 24.0f, 24.0f));
    return w.Build();
}

std::vector<uint8> Chair() {
    Writer w;
    AddSeq(w, "idle", {Centred(w, 14, 24, kChairColor)}, 0.2f);
    return w.Build();
}

/// The cork's three trembling stages are frames 0-2 of "corkBlock"; every pipe piece is one
/// 32-pixel tile with its bubbles a little smaller.
std::vector<uint8> Cork() {
    Writer w;
    AddSeq(w, "corkBlock",
           {Centred(w, 16, 16, kCorkColor), Centred(w, 16, 15, kCorkColor), Centred(w, 16, 14, kCorkColor)}, 0.2f);
    AddSeq(w, "corkPop", {Centred(w, 16, 12, kCorkColor), Centred(w, 16, 16, kCorkColor)}, 0.05f);
    AddSeq(w, "bubbling", {Centred(w, 12, 6, kBubbleColor), Centred(w, 12, 8, kBubbleColor)}, 0.1f);
    AddSeq(w, "bubblingBurst", {Centred(w, 16, 10, kBubbleColor), Centred(w, 18, 12, kBubbleColor)}, 0.08f);
    const int32 pipe = Centred(w, 32, 32, kPipeColor);
    const int32 bubbles = Centred(w, 24, 24, kBubbleColor);
    for (const char* name : {"pipeCap", "pipeVert", "pipeHoriz", "pipeElbowTop"}) AddSeq(w, name, {pipe}, 0.2f);
    for (const char* name : {"pipeCapBubbles", "pipeVertBubbles", "pipeHorizBubbles", "pipeElbowTopBubbles",
                             "pipeElbowTransitionBubbles"}) {
        AddSeq(w, name, {bubbles, Centred(w, 22, 22, kBubbleColor)}, 0.1f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 8.0f, 8.0f, 8.0f, 8.0f));
    return w.Build();
}

/// One layer with its own one-tile sheet, filled in a block of cells of one room.
void AddBlockLayer(tbLayerWriter& layers, const char* name, uint32 colour, f32 depth, unsigned rooms, unsigned room,
                   float left, float top, uint32 column0, uint32 column1, uint32 row0, uint32 row1) {
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    for (uint32 i = 0; i < kTilePixels * kTilePixels; ++i) sheet.pixels.push_back(colour);
    const uint32 image = layers.AddImage(sheet);
    const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = rooms;
    layer.roomsDown = 1;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    layer.depth = depth;
    for (uint32 r = 0; r < rooms; ++r) {
        std::vector<uint16> cells(kRoomW * kRoomH, 0);
        if (r == room) {
            for (uint32 y = row0; y <= row1; ++y) {
                for (uint32 x = column0; x <= column1; ++x) cells[size_t(y) * kRoomW + x] = kFirstTile;
            }
        }
        layer.rooms.push_back(cells);
    }
    layers.AddLayer(layer);
}

tbLevelWriter::Shape Rect(float x0, float top, float x1, float bottom) {
    tbLevelWriter::Shape s;
    s.x = int32(std::lround(x0 * 10.0f));
    s.y = int32(std::lround(-top * 10.0f));
    s.width = int32(std::lround((x1 - x0) * 10.0f));
    s.height = int32(std::lround((top - bottom) * 10.0f));
    return s;
}

}  // namespace

void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top) {
    // The glass sits behind the room, deep enough for the reflections to fit in front of it.
    AddBlockLayer(layers, kMirrorLayer, kGlassColor, 24.0f, rooms, room, left, top, 12, 16, 6, 12);
    AddBlockLayer(layers, kPortraitLayer, kPortraitColor, 20.0f, rooms, room, left, top, 18, 19, 4, 6);
}

void AddGymRoom(tbLevelWriter& level, float left, float ceilingY, float floorY) {
    const float x = left;
    level.AddCollisionLayer({"lantern_ceiling", 0x1, 0x2, {Rect(x, ceilingY + 1.6f, x + 16.0f, ceilingY)}});
    const float surface = floorY + 3.2f;
    level.AddCollisionLayer({"lantern_pool", 0x100, 0x2, {Rect(x + 12.0f, surface, x + 18.0f, floorY)}});
    level.AddSpawnPoint(tbSamplePoints::At("lantern_swing", kTypeLantern, x + 3.2f, ceilingY - 4.8f,
                                           {{"MOVE", ""}, {"CHAIN", ""}, {"HEIGHT", "4"}, {"TIME_CYCLE", "3"}}));
    level.AddSpawnPoint(tbSamplePoints::At("lantern_breakable", kTypeLantern, x + 8.0f, ceilingY - 4.0f,
                                           {{"BREAKABLE", ""}, {"CHAIN", ""}, {"HEIGHT", "3"}}));
    level.AddSpawnPoint(tbSamplePoints::At("lantern_water", kTypeLantern, x + 15.0f, surface, {{"WATER", ""}}));
    level.AddSpawnPoint(tbSamplePoints::At("mirror", kTypeMirror, x + 20.0f, floorY, {}));
    level.AddSpawnPoint(tbSamplePoints::At("well", kTypeWell, x + 27.0f, floorY, {{"RANGE", "4"}}));
    // The cork sits at the pipe's mouth and pops out to the right; the pipe runs left, then up.
    using tbSplineWriter::Line;
    const tbVector3 mouth(x + 34.0f, floorY + 1.6f, 0.0f);
    const tbVector3 a = mouth - tbVector3(3.2f, 0.0f, 0.0f), b = a - tbVector3(3.2f, 0.0f, 0.0f);
    level.AddSpline(
        tbSplineWriter::Build(kPipeSpline, {Line(mouth, a), Line(a, b), Line(b, b + tbVector3(0.0f, 3.2f, 0.0f))}));
    level.AddSpawnPoint(
        tbSamplePoints::At("cork", kTypeCork, mouth.x, mouth.y, {{"PATH", kPipeSpline}, {"DISTANCE", "2"}}));
    // A hero at the crystal by the left wall starts the cork beside it working for good.
    level.AddSpawnPoint(tbSamplePoints::At(
        kCorkCoreName, kTypeSequenceTrigger, x + 1.6f, floorY + 1.0f,
        {{"animResource", kCorkCorePath}, {"animSequence", "dim"}, {"animSequenceTrigger", "lit"}, {"USE_Y", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("cork_cored", kTypeCork, x + 4.8f, floorY + 1.6f,
                                           {{"CORE", kCorkCoreName}, {"DISTANCE", "1"}}));
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kChairPath, Chair(), error) &&
           tbToolFiles::Write(folder + "/" + kCorkPath, Cork(), error) &&
           tbToolFiles::Write(folder + "/" + kCorkCorePath, CorkCore(), error) &&
           tbToolFiles::Write(folder + "/" + kCandlePath, WellBundle(8, 20, kCandleColor), error) &&
           tbToolFiles::Write(folder + "/" + kStatuePath, WellBundle(16, 32, kStatueColor), error) &&
           // The well's orbs are the pickups' darkness orbs.
           tbSamplePickups::WriteBundles(folder, error);
}

}  // namespace tbSampleKingObjects
