#include "tbSampleTravellers.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleTravellers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr int32 kTilePixels = 16;
constexpr uint32 kPlatformColor = 0xff60a0c0u;
constexpr uint32 kSepiaColor = 0xff5080a0u;
constexpr uint32 kSpikeColor = 0xffc0c0c0u;
constexpr uint32 kIceColor = 0xfff0e0a0u;
constexpr uint32 kGhostColor = 0xff807060u;
constexpr uint32 kLadderColor = 0xff2870a8u;
constexpr uint32 kRollerColor = 0xff404040u;
constexpr uint32 kBoneColor = 0xffd0e0e8u;
constexpr uint32 kValveColor = 0xff3040c0u;
constexpr uint32 kSnowColor = 0xfffff8f0u;

int32 Centred(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

/// A tile piece whose picture hangs from its top-left corner, as the tiled rectangles lay them.
int32 Tile(Writer& w, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(kTilePixels, kTilePixels, colour), 0.0f, 0.0f);
}

int32 Loop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
    return s;
}

std::vector<uint8> PlatformBundle(uint32 colour) {
    Writer w;
    const f32 halfW = kPlatformWidth * 0.5f, halfH = kPlatformHeight * 0.5f;
    const Node body = Node::Rect("world_collision", 0.0f, 0.0f, halfW, halfH);
    const int32 plain = Centred(w, kPlatformWidth, kPlatformHeight, colour);
    w.AddFrameNode(plain, body);
    Loop(w, "Default", {plain}, 1.0f);
    const int32 spiked = Centred(w, kPlatformWidth, kPlatformHeight + 2 * kSpikeHeight, kSpikeColor);
    w.AddFrameNode(spiked, body);
    const f32 spikeY = halfH + kSpikeHeight * 0.5f;
    w.AddFrameNode(spiked, Node::Rect("spike_collision", 0.0f, -spikeY, halfW, kSpikeHeight * 0.5f));
    w.AddFrameNode(spiked, Node::Rect("spike_collision2", 0.0f, spikeY, halfW, kSpikeHeight * 0.5f));
    Loop(w, "spikes", {spiked}, 1.0f);
    const int32 icy = Centred(w, kPlatformWidth, kPlatformHeight, kIceColor);
    w.AddFrameNode(icy, body);
    w.AddFrameNode(icy, Node::Rect("ice", 0.0f, 0.0f, halfW, halfH));
    w.AddFrameNode(icy, Node::Bool("dir_up", true));
    Loop(w, "ice", {icy}, 1.0f);
    return w.Build();
}

std::vector<uint8> GhostWallBundle() {
    Writer w;
    Loop(w, "ghostWallSingle", {Tile(w, kGhostColor)}, 1.0f);
    const int32 front = Centred(w, kTilePixels, kTilePixels * 2, kGhostColor);
    w.AddFrameNode(front, Node::Rect("world_collision", 0.0f, 0.0f, kTilePixels * 0.5f, kTilePixels * 1.0f));
    Loop(w, "ghostWallFront", {front}, 1.0f);
    return w.Build();
}

std::vector<uint8> LadderBundle(bool conveyor) {
    Writer w;
    // The rungs scroll: two frames a quarter tile apart.
    const int32 a = Tile(w, kLadderColor), b = Tile(w, kLadderColor & 0xffe0e0e0u);
    Loop(w, "up", {a, b}, 0.1f);
    if (!conveyor) {
        Loop(w, "ladder", {a}, 1.0f);
        Loop(w, "ladderTop", {Tile(w, kLadderColor | 0x00202020u)}, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> RollerBundle() {
    Writer w;
    for (const char* name : {"cornerUL", "cornerUR", "top"}) Loop(w, name, {Tile(w, kRollerColor), Tile(w, kRollerColor | 0x00101010u)}, 0.08f);
    for (const char* name : {"bottomLL", "bottomLR", "bottom"}) Loop(w, name, {Tile(w, kRollerColor)}, 1.0f);
    return w.Build();
}

std::vector<uint8> WeightedBundle() {
    Writer w;
    // Frames 0 to 2 of the top pieces: no rider, one rider, several (the bones sink lower).
    for (const char* name : {"skellyUL", "skellUR", "skellyTop"}) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 0; i < 3; ++i) w.AddSequenceFrame(s, Tile(w, kBoneColor - uint32(i) * 0x00202020u), 1.0f);
    }
    for (const char* name : {"center", "left", "right", "centerSingle"}) Loop(w, name, {Tile(w, kBoneColor & 0xff808080u)}, 1.0f);
    return w.Build();
}

std::vector<uint8> ValveBundle() {
    Writer w;
    const int32 wheel = Centred(w, 24, 24, kValveColor);
    w.AddFrameNode(wheel, Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    Loop(w, "idle", {wheel}, 1.0f);
    Loop(w, "lever", {Centred(w, 4, 20, kValveColor | 0x00404040u), Centred(w, 20, 4, kValveColor | 0x00404040u)},
         0.1f);
    return w.Build();
}

std::vector<uint8> SnowBundle() {
    Writer w;
    for (const char* name : {"idle", "fall", "onSpikes"}) {
        const int32 f = Tile(w, kSnowColor);
        w.AddFrameNode(f, Node::Rect("defense_collision", 8.0f, 8.0f, 8.0f, 8.0f));
        Loop(w, name, {f}, 1.0f);
    }
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::string o = folder + "/";
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(o + kPlatformPath, PlatformBundle(kPlatformColor), error) &&
           tbToolFiles::Write(o + kSepiaPlatformPath, PlatformBundle(kSepiaColor), error) &&
           tbToolFiles::Write(o + kGhostWallPath, GhostWallBundle(), error) &&
           tbToolFiles::Write(o + kLadderPath, LadderBundle(false), error) &&
           tbToolFiles::Write(o + kConveyorLadderPath, LadderBundle(true), error) &&
           tbToolFiles::Write(o + kRollerPath, RollerBundle(), error) &&
           tbToolFiles::Write(o + kWeightedPath, WeightedBundle(), error) &&
           tbToolFiles::Write(o + kValvePath, ValveBundle(), error) &&
           tbToolFiles::Write(o + kSnowPath, SnowBundle(), error);
}

}  // namespace tbSampleTravellers
