#include "tbSampleVevavuzuPond.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuSpit.h"
#include "towns/VevavuzuZovaNPC.h"

namespace tbSampleVevavuzuPond {
namespace {

using Writer = tbAnbBundleWriter;
using Node = tbAnbBundleWriter::Node;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeNpc = 90;
constexpr uint32 kBankColour = 0xff3a6a3au, kWaterColour = 0xff2a5ab0u, kStageColour = 0xff7a5a3au;
constexpr float kSceneFrameSeconds = 0.2f;

/// One sequence of a figure: its name, frame count, seconds a frame, the node its frames carry
/// (none when null), and whether its frames show nothing.
struct PondSequence {
    const char* name;
    int frames;
    float seconds;
    const char* node;
    bool clear = false;
};

/// The king: 4 units wide and 6 tall, his feet at his point; he spits from his mouth.
constexpr int32 kKingW = 40, kKingH = 60;
constexpr PondSequence kKingSequences[] = {
    {"rise", 2, 0.3f, nullptr},        {"idle", 2, 0.5f, nullptr},       {"danceSide", 2, 0.2f, nullptr},
    {"danceSide2", 2, 0.2f, nullptr},  {"danceFront", 2, 0.2f, nullptr}, {"danceFront2", 2, 0.2f, nullptr},
    {"danceWiggle", 2, 0.2f, nullptr}, {"spit", 4, 0.1f, "spit"},        {"excited", 2, 0.15f, nullptr},
};
constexpr float kSpitNodeX = -12.0f, kSpitNodeY = -48.0f;

constexpr int32 kFishW = 16, kFishH = 10;
constexpr PondSequence kFishSequences[] = {
    // A fish hidden in the king's tree shows nothing: the tree stands at the top of his pond's
    // room, under the HUD, and a drawn stand-in there sat among the health display.
    {"hidden", 1, 1.0f, nullptr, true},
    {"treeIdle", 2, 0.3f, nullptr},
    // Falling, level and rising: the fish shows the frame of its flight's slope.
    {"jump", 3, 1.0f, nullptr},
    {"treeDance", 2, 0.2f, nullptr},
};

constexpr int32 kDropSize = 6;
constexpr PondSequence kDropSequences[] = {{"ichorAngle", 2, 0.1f, nullptr}, {"ichorStraight", 2, 0.1f, nullptr}};

/// The scene figures, the townsfolk's size; the musician's pieces send notes from his hat.
constexpr int32 kFigureW = 12, kFigureH = 20;
constexpr PondSequence kSceneSequences[] = {
    {"idle", 2, 0.4f, nullptr},
    {"kneel", 2, kSceneFrameSeconds, nullptr},
    {"gooped", 2, kSceneFrameSeconds, nullptr},
    {"idleToRight", 2, kSceneFrameSeconds, nullptr},
    {"idleRight", 2, 0.4f, nullptr},
    {"idleLeft", 2, 0.4f, nullptr},
    {"turnLeft", 2, 0.1f, nullptr},
    {"turnRight", 2, 0.1f, nullptr},
    {"music1", 4, 0.15f, "note_point"},
    {"music2", 4, 0.15f, "note_point"},
    {"music3", 4, 0.15f, "note_point"},
};

/// A bundle of solid frames `width` x `height` pixels whose origin lies at (`originX`,
/// `originY`) of the picture; a light column that steps a pixel a frame tells the frames apart.
/// A sequence's node stands at (`nodeX`, `nodeY`) from the origin on each of its frames.
std::vector<uint8> Figure(const PondSequence* sequences, size_t count, int32 width, int32 height, float originX,
                          float originY, uint32 colour, float nodeX, float nodeY) {
    Writer w;
    int32 frame = 0;
    for (size_t s = 0; s < count; ++s) {
        const int32 sequence = w.AddSequence(sequences[s].name);
        for (int32 i = 0; i < sequences[s].frames; ++i, ++frame) {
            const bool clear = sequences[s].clear;
            Writer::Picture p = Writer::SolidPicture(width, height, clear ? 0u : colour);
            for (int32 y = 0; y < height && !clear; ++y) p.pixels[size_t(y * width + (frame % width))] = 0xffe0e0e0u;
            const int32 added = w.AddFrame(p, -originX, -originY);
            if (sequences[s].node) w.AddFrameNode(added, Node::Point(sequences[s].node, nodeX, nodeY));
            w.AddSequenceFrame(sequence, added, sequences[s].seconds);
        }
    }
    return w.Build();
}

template <size_t N>
std::vector<uint8> Figure(const PondSequence (&sequences)[N], int32 width, int32 height, bool feet, uint32 colour,
                          float nodeX = 0.0f, float nodeY = 0.0f) {
    return Figure(sequences, N, width, height, width * 0.5f, feet ? float(height) : height * 0.5f, colour, nodeX,
                  nodeY);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const auto write = [&](const char* path, const std::vector<uint8>& bytes) {
        return tbToolFiles::Write(folder + "/" + path, bytes, error);
    };
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           write(VevavuzuZovaNPC::kBundle,
                 Figure(kKingSequences, kKingW, kKingH, true, 0xff30a070u, kSpitNodeX, kSpitNodeY)) &&
           write(VevavuzuFish::kBundle, Figure(kFishSequences, kFishW, kFishH, false, 0xff000000u | kFishColour)) &&
           write(VevavuzuSpit::kBundle, Figure(kDropSequences, kDropSize, kDropSize, false, 0xffc040c0u)) &&
           write(kScenePath, Figure(kSceneSequences, kFigureW, kFigureH, true, 0xff8090a0u, 0.0f, -float(kFigureH)));
}

tbLevelWriter::SpawnPoint SceneFigure(const char* name, float x, bool facingLeft) {
    tbLevelWriter::SpawnPoint point = tbSampleArena::Permanent(tbSamplePoints::At(
        name, kTypeNpc, x, kFloorTop, {{"animResource", kScenePath}, {"animSequence", "idle"}, {"npcName", name}}));
    point.param0 = facingLeft ? -1.0f : 1.0f;
    point.param1 = 1.0f;
    return point;
}

}  // namespace

tbLevelWriter BuildLevel(bool stage) {
    tbLevelWriter w =
        tbSampleArena::ArenaLevel(tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop), {},
                                  {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kFloorTop);
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("marker_enter", 0, kStartX, kFloorTop, {}, 0.0f)));
    // The king stands where a hero's middle is, so that a hero on the floor talks to him.
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("vevavuzuZova", uint16(VevavuzuZovaNPC::kTypeKey), kKingX, kFloorTop, {})));
    if (stage) {
        // The reaper's scene: the acolyte before the king, Tilmal and the vevavuzu behind.
        w.AddSpawnPoint(SceneFigure("darkAcolyte", kKingX - 5.0f, false));
        w.AddSpawnPoint(SceneFigure("tilmal", kKingX - 8.0f, false));
        w.AddSpawnPoint(SceneFigure("vevavuzu", kKingX - 3.0f, true));
        // The performance: the two dancers either side of the king and the musician on the left.
        w.AddSpawnPoint(SceneFigure("vevavuzuGuy", kKingX + 4.0f, true));
        w.AddSpawnPoint(SceneFigure("vevavuzuL", kKingX - 10.0f, false));
        w.AddSpawnPoint(SceneFigure("vivavo", kKingX - 14.0f, false));
    }
    return w;
}

tbLayerWriter BuildLayers(bool stage) {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 floor = tbSampleArena::AddPlainTile(w, kTilePixels, stage ? kStageColour : kBankColour);
    const uint32 water = tbSampleArena::AddPlainTile(w, kTilePixels, kWaterColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "PF", floor, uv, tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop), kTile));
    // The water behind the king, from the middle of the screen to its right wall; its batch
    // value is the depth the fish rest at.
    tbLayerWriter::Layer pond = tbSampleArena::SolidLayer(
        grid, "PF_BG", water, uv, {tbSamplePoints::Box(0.0f, -kLeft - 1.6f, kFloorTop + 1.6f, kFloorTop)}, kTile,
        tbSampleArena::kBehindHeroDepth);
    pond.renderFactor = kPondDepth;
    w.AddLayer(pond);
    return w;
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    for (const bool stage : {false, true}) {
        const std::vector<uint8> layers = BuildLayers(stage).Build(error);
        if (layers.empty()) return false;
        tbPakWriter pak;
        if (!pak.AddFile(stage ? kStageLevelPath : kPondLevelPath, BuildLevel(stage).Build(), false, error) ||
            !pak.AddFile(stage ? kStageLayerPath : kPondLayerPath, layers, false, error) ||
            !pak.WriteFile(folder + "/" + (stage ? kStagePak : kPondPak), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleVevavuzuPond
