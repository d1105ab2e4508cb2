#include "tbSampleWrapRoom.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleWrapRoom {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// One 16-pixel tile with its origin at the top-left corner, as tiled pieces lie.
int32 Tile(Writer& w, uint32 colour) { return w.AddFrame(Writer::SolidPicture(16, 16, colour), 0.0f, 0.0f); }

void Single(Writer& w, const char* name, int32 frame, f32 seconds) {
    const int32 s = w.AddSequence(name);
    w.AddSequenceFrame(s, frame, seconds);
}

std::vector<uint8> Edge() {
    Writer w;
    const int32 s = w.AddSequence("idle");
    w.AddSequenceFrame(s, Tile(w, kEdgeColor), 0.1f);
    w.AddSequenceFrame(s, Tile(w, kEdgeColor & 0xffc0c0c0u), 0.1f);
    return w.Build();
}

std::vector<uint8> Strip() {
    Writer w;
    Single(w, "center", Tile(w, kCenterColor), 0.2f);
    Single(w, "corner", Tile(w, kCornerColor), 0.2f);
    Single(w, "bar", Tile(w, kBarColor), 0.2f);
    Single(w, "columnTop", Tile(w, 0xff2080f0u), 0.2f);
    Single(w, "columnMiddle", Tile(w, 0xff20f080u), 0.2f);
    Single(w, "columnBottom", Tile(w, 0xfff08020u), 0.2f);
    return w.Build();
}

/// "clap": a frame with a known event, a quiet one, a frame with an event no project holds
/// and one that sounds only on screen.
std::vector<uint8> Emitter() {
    Writer w;
    const int32 s = w.AddSequence("clap");
    const int32 frames[4] = {Tile(w, 0xff3030c0u), Tile(w, 0xff3060c0u), Tile(w, 0xff3090c0u), Tile(w, 0xff30c0c0u)};
    for (int32 f : frames) w.AddSequenceFrame(s, f, 0.1f);
    w.AddFrameNode(frames[0], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kEmitterEvent)));
    w.AddFrameNode(frames[2], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kUnknownEvent)));
    w.AddFrameNode(frames[3], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kEmitterEvent)));
    w.AddFrameNode(frames[3], Node::Bool("onScreen", true));
    return w.Build();
}

std::vector<uint8> Marker() {
    Writer w;
    const int32 s = w.AddSequence("idle");
    w.AddSequenceFrame(s, w.AddFrame(Writer::SolidPicture(16, 16, kMarkerColor), -8.0f, -8.0f), 1.0f);
    return w.Build();
}

constexpr uint32 kWrapTilePixels = 16;
constexpr uint32 kWrapRoomW = 25, kWrapRoomH = 15;
constexpr uint16 kTypeAnimTile = 46;
constexpr uint16 kTypeSoundParam = 188;
constexpr uint16 kTypeRoomFeat = 226;
constexpr uint16 kTypeWrapArea = 298;
constexpr uint16 kTypeNoRespawn = 317;
/// Spawned with the level and never culled: an area reaches far from its place.
constexpr uint16 kWrapModePermanent = 3;
constexpr float kWrapTile = 1.6f;

/// A sized spawn point: its centre at (x, y) units, its size in pixels; sized points are
/// stored where they stand.
tbLevelWriter::SpawnPoint Sized(const char* name, uint16 type, uint16 mode, float x, float y, float width, float height,
                                std::vector<tbLevelWriter::Property> keys) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, type, x, y, std::move(keys), 0.0f);
    p.mode = mode;
    p.param0 = width * 10.0f;
    p.param1 = height * 10.0f;
    return p;
}

}  // namespace

void AddGymRoom(tbLevelWriter& level, float left, float top, float floorY) {
    const float right = left + kRoomWidth, bottom = top - 24.0f;
    const float pitLeft = left + kWrapTile * float(kPitFirst), pitRight = left + kWrapTile * float(kPitLast + 1);
    const float pitCentre = (pitLeft + pitRight) * 0.5f, pitWidth = pitRight - pitLeft;
    const uint16 m = kWrapModePermanent;
    // Inside the room: the hero wraps before it walks into the room to the left.
    level.AddSpawnPoint(Sized(kLeftName, kTypeWrapArea, m, left + 0.8f, 0.0f, 1.6f, 24.0f,
                              {{"LEFT", "1"}, {"ACTUAL", "1"}, {"PARTNER", kRightName}}));
    level.AddSpawnPoint(
        Sized(kRightName, kTypeWrapArea, m, right + 0.8f, 0.0f, 1.6f, 24.0f, {{"RIGHT", "1"}, {"PARTNER", kLeftName}}));
    level.AddSpawnPoint(Sized(kBottomName, kTypeWrapArea, m, pitCentre, bottom - 0.8f, pitWidth, 1.6f,
                              {{"BOTTOM", "1"}, {"PARTNER", kTopName}}));
    level.AddSpawnPoint(Sized(kTopName, kTypeWrapArea, m, pitCentre, top + 0.8f, pitWidth, 1.6f,
                              {{"TOP", "1"}, {"CANWRAP", "1"}, {"PARTNER", kBottomName}}));
    // Warp areas move only actors that ask for them, such as the heroes, high up in the room.
    level.AddSpawnPoint(Sized(kWarpName, kTypeWrapArea, m, left + 8.0f, top - 6.0f, 3.2f, 3.2f,
                              {{"WARP", "1"}, {"ACTUAL", "1"}, {"PARTNER", kWarpExitName}}));
    level.AddSpawnPoint(Sized(kWarpExitName, kTypeWrapArea, m, left + 32.0f, top - 6.0f, 3.2f, 3.2f,
                              {{"WARP", "1"}, {"ACTUAL", "1"}, {"PARTNER", kWarpName}}));
    level.AddSpawnPoint(Sized(kLonelyName, kTypeWrapArea, m, left + 20.0f, top - 4.0f, 3.2f, 3.2f,
                              {{"LEFT", "1"}, {"ACTUAL", "1"}, {"PARTNER", "wrap_nobody"}}));
    level.AddSpawnPoint(Sized("wrap_no_respawn", kTypeNoRespawn, 0, pitCentre, floorY, pitWidth + 3.2f, 3.2f, {}));
    level.AddSpawnPoint(tbSamplePoints::At("wrap_music", kTypeSoundParam, left + 1.6f, floorY,
                                           {{"POS_X", "1"}, {"INDEX", "0"}, {"VALUE", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("wrap_feat", kTypeRoomFeat, left + 4.0f, floorY, {{"feat", "dvk_room"}}));
    // An anim tile is stored a half tile left of where it stands.
    tbLevelWriter::SpawnPoint marker = tbSamplePoints::At(kMarkerName, kTypeAnimTile, left + 0.8f, kMarkerHeight,
                                                          {{"animResource", kMarkerPath}, {"animSequence", "idle"}});
    level.AddSpawnPoint(marker);
}

void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top) {
    tbLayerWriter::Image sheet;
    sheet.width = kWrapTilePixels;
    sheet.height = kWrapTilePixels;
    for (uint32 i = 0; i < kWrapTilePixels * kWrapTilePixels; ++i) sheet.pixels.push_back(kGamePlusColor);
    const uint32 image = layers.AddImage(sheet);
    const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    tbLayerWriter::Layer layer;
    layer.name = kGamePlusLayer;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = rooms;
    layer.roomsDown = 1;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    layer.depth = 40.0f;
    for (uint32 r = 0; r < rooms; ++r) {
        std::vector<uint16> cells(kWrapRoomW * kWrapRoomH, 0);
        if (r == room) {
            for (uint32 y = 3; y <= 6; ++y) {
                for (uint32 x = 16; x <= 22; ++x) cells[size_t(y) * kWrapRoomW + x] = 0x8001;
            }
        }
        layer.rooms.push_back(cells);
    }
    layers.AddLayer(layer);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/effects", error) && tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kEdgePath, Edge(), error) &&
           tbToolFiles::Write(folder + "/" + kStripPath, Strip(), error) &&
           tbToolFiles::Write(folder + "/" + kEmitterPath, Emitter(), error) &&
           tbToolFiles::Write(folder + "/" + kMarkerPath, Marker(), error);
}

}  // namespace tbSampleWrapRoom
