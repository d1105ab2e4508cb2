#include "tbSampleRoundTable.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleRoundTable {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr unsigned kSpoolColor = 0xff406080u, kHeroColor = 0xff30a040u;

using tbSampleParts::Sequence;

/// One sequence per name, each frame a solid block with a marked column so frames differ.
void AddSequences(Writer& w, const Sequence* sequences, int count, int width, int height, unsigned colour, bool centred,
                  bool hangNodes) {
    int frame = 0;
    for (int s = 0; s < count; ++s) {
        const int sequence = w.AddSequence(sequences[s].name);
        for (int i = 0; i < sequences[s].frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(width, height, colour);
            p.pixels[size_t((frame * 3) % width)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -width * 0.5f, centred ? -height * 0.5f : -float(height));
            if (hangNodes) {
                w.AddFrameNode(f, Node::Point("hangOnHands", kHandsX, kHandsY));
                w.AddFrameNode(f, Node::Point("hangOnFeet", kFeetX, kFeetY));
            }
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
}

std::vector<uint8> BuildSpool() {
    Writer w;
    constexpr Sequence kSequences[] = {{"spool", 4}, {"loop", 2}, {"end", 3}};
    AddSequences(w, kSequences, 3, 16, 16, kSpoolColor, true, false);
    return w.Build();
}

std::vector<uint8> BuildSeatedHero() {
    Writer w;
    constexpr Sequence kSequences[] = {{"idle", 2}, {"timeOut", 3}, {"react", 3}, {"hangOn", 2}};
    AddSequences(w, kSequences, 4, 20, 36, kHeroColor, false, true);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 18.0f, 8.0f, 18.0f));
    return w.Build();
}

// --- The arena -------------------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr uint32 kRoomsAcross = 2;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr float kLeft = -20.0f, kTop = 12.0f, kRoomWidth = 40.0f;
constexpr uint16 kTile = 0x8001;
constexpr unsigned kFloorColour = 0xff584838u, kTableColour = 0xff305078u, kWaterColour = 0x80c08040u,
                   kReaperColour = 0xff603060u;

/// The floor under both rooms, the way out on the right included.
std::vector<Shape> Floor() { return {Box(kLeft, kLeft + 2.0f * kRoomWidth, kFloorTop, kFloorTop - 2.4f)}; }
/// The table's platforms: they sink away when the escape opens.
std::vector<Shape> UpperPlatforms() {
    return {Box(-14.4f, -8.0f, kFloorTop + 5.6f, kFloorTop + 4.8f),
            Box(8.0f, 14.4f, kFloorTop + 5.6f, kFloorTop + 4.8f)};
}
/// The reaper boss's platforms, there only in his round.
std::vector<Shape> LowerPlatforms() { return {Box(-4.0f, 4.0f, kFloorTop + 3.2f, kFloorTop + 2.4f)}; }
/// The water's bodies: the whole arena above the floor, solid only in the rirozudo boss's round.
std::vector<Shape> Water() { return {Box(kLeft, -kLeft, kFloorTop + 20.8f, kFloorTop)}; }

tbLayerWriter::Layer TileLayer(const char* name, uint32 image, uint32 uv, const std::vector<Shape>& shapes,
                               float depth) {
    const tbSampleArena::Grid grid{kTilePixels,       kRoomW,       kRoomH,     kRoomsAcross, -kRoomPixelsW / 2,
                                   -kRoomPixelsH / 2, kLeft + 0.8f, kTop - 0.8f};
    return tbSampleArena::SolidLayer(grid, name, image, uv, shapes, kTile, depth);
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    auto image = [&](unsigned colour) { return tbSampleArena::AddPlainTile(w, kTilePixels, colour); };
    w.AddLayer(TileLayer("PF", image(kFloorColour), uv, Floor(), 0.0f));
    w.AddLayer(TileLayer("PF2", image(kTableColour), uv, UpperPlatforms(), 0.0f));
    w.AddLayer(TileLayer("devedidl", image(kReaperColour), uv, LowerPlatforms(), 0.0f));
    // The water starts below the floor; the arena lifts the layer by its offset.
    w.AddLayer(
        TileLayer("waterl", image(kWaterColour), uv, {Box(kLeft, -kLeft, kFloorTop - 2.4f, kFloorTop - 23.2f)}, -1.0f));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w =
        tbSampleArena::ArenaLevel(Floor(),
                                  {{"water2", 0x100, 0x2, Water()},
                                   {"collision_hard2", 0x1, 0x2, UpperPlatforms()},
                                   {"collision_hard4", 0x1, 0x2, LowerPlatforms()}},
                                  {{-kRoomPixelsW / 2, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0},
                                   {kRoomPixelsW / 2, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0}},
                                  kStartX, kFloorTop);
    // The seats stand 1.6 below the arena's point, on the floor.
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("roundTable", kArenaType, 0.0f, kFloorTop + 1.6f, {})));
    return w;
}

}  // namespace

bool WriteSeatBundle(const std::string& path, std::string* error) {
    return tbToolFiles::Write(path, BuildSeatedHero(), error);
}

bool Write(const std::string& folder, std::string* error) {
    for (const char* dir : {"/objects", "/enemies"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    if (!tbToolFiles::Write(folder + "/" + kSpoolPath, BuildSpool(), error) ||
        !WriteSeatBundle(folder + "/" + kSeatedHeroPath, error)) {
        return false;
    }
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    const std::vector<uint8> level = Level().Build();
    // The reaper and king campaigns read the level's second version; it is the same arena.
    tbPakWriter pak, pakV2;
    return pak.AddFile(kArenaLevelPath, level, false, error) && pak.AddFile(kArenaLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kArenaPak, error) && pakV2.AddFile(kArenaV2LevelPath, level, false, error) &&
           pakV2.AddFile(kArenaV2LayerPath, layers, false, error) && pakV2.WriteFile(folder + "/" + kArenaV2Pak, error);
}

}  // namespace tbSampleRoundTable
