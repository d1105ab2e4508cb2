#include "tbSampleBigGhost.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleBigGhost {
namespace {

using Writer = tbAnbBundleWriter;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;
constexpr Sequence kSequences[] = {
    {"idle", 2, 0.2f}, {"phaseIntro", 3, 0.05f}, {"phaseIdle", 2, 0.1f}, {"phaseOutro", 3, 0.05f}, {"death", 2, 0.1f},
};

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeBigGhost = 176;
constexpr unsigned kTileColor = 0xff403850u;

/// The layers the encounter names; only "PF" carries tiles.
constexpr const char* kEmptyLayers[] = {"BG",        "PF_BG",   "PF_ROOM_6",  "PF_BG_6", "PF_ROOM_5", "PF_BG_5",
                                        "PF_ROOM_4", "PF_BG_4", "ghostDoors", "LADDER",  "PF_DOOR3"};

using tbSamplePoints::Box;
using tbSamplePoints::Px;

/// The floor and both walls.
std::vector<Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

std::vector<uint8> Bundle() {
    Writer out;
    constexpr int w = 40, h = 40;
    int frame = 0;
    for (const Sequence& s : kSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(w, h, 0xffd8e0f0u);
            const int stripe = (frame++ * 5) % (w - 2) + 1;
            for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + stripe)] = 0xff303040u;
            out.AddSequenceFrame(sequence, out.AddFrame(p, -w * 0.5f, -h * 0.5f), s.seconds);
        }
    }
    out.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Writer::Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.4f, h * 0.4f));
    out.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    return out.Build();
}

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, Solids(), kTile));
    w.AddLayer(tbSampleArena::BackdropLayer(w, grid, uv, kTile));
    for (const char* name : kEmptyLayers) w.AddLayer(tbSampleArena::SolidLayer(grid, name, image, uv, {}, kTile));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        Solids(), {}, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kFloorTop);
    // The ladder's layer follows the rooms in this level's files.
    w.AddCollisionLayer(
        {"ladder", kLadderCategory, 0x2, {Box(kLadderX - 0.5f, kLadderX + 0.5f, kTop, kFloorTop + 4.8f)}});
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("bigGhost", kTypeBigGhost, kGhostX, kGhostY, {})));
    return w;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBundlePath, Bundle(), error);
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    tbLevelWriter encounter = Level();
    encounter.AddSpawnPoint(tbSampleArena::EncounterExit(tbSampleArena::kEncounterExitX, kFloorTop));
    return tbSampleArena::WritePak(folder, kArenaPak, kArenaLevelPath, Level(), kArenaLayerPath, Layers(), error) &&
           tbSampleArena::WritePak(folder, kKingEncounterPak, kKingEncounterLevelPath, encounter,
                                   kKingEncounterLayerPath, Layers(), error);
}

}  // namespace tbSampleBigGhost
