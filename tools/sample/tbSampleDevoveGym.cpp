#include "tbSampleDevoveGym.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDevoveBombs.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleDevoveGym {
namespace {

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypePlayer = 1;
constexpr uint16 kModePermanent = 3;

using tbSamplePoints::Px;

/// The solid rectangles: floor, block, ceiling and the two walls.
std::vector<tbLevelWriter::Shape> Solids() {
    auto box = [](float x0, float x1, float top, float bottom) {
        tbLevelWriter::Shape s;
        s.x = Px(x0);
        s.y = -Px(top);
        s.width = Px(x1) - Px(x0);
        s.height = Px(top) - Px(bottom);
        return s;
    };
    return {box(kLeft, kFloorRight, kFloorTop, kFloorTop - 3.2f), box(kBlockLeft, kBlockRight, kBlockTop, kFloorTop),
            box(kLeft, -kLeft, kTop, kCeiling), box(kGapLeft - 3.2f, kGapLeft, kCeiling, kFloorTop),
            box(kGapRight, kGapRight + 1.6f, kCeiling, kFloorTop)};
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kTilePixels, kRoomW,     kRoomH,       1,
                                      kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, kMainLayer, image, uv, Solids(), kTile));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, Solids()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    w.AddCollisionLayer({"ladder",
                         kLadderCategory,
                         0x2,
                         {{Px(kLadderX) - 5, -Px(kLadderTop), 10, Px(kLadderTop) - Px(kFloorTop), 0, 0}}});
    tbLevelWriter::SpawnPoint player = tbSamplePoints::At("player", kTypePlayer, kStartX, kStartY, {});
    player.mode = kModePermanent;
    w.AddSpawnPoint(player);
    tbLevelWriter::SpawnPoint entry = tbSamplePoints::At("entry", 0, kStartX, kStartY, {});
    entry.mode = kModePermanent;
    w.AddMarker(entry);
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) && tbSampleDevoveBombs::WriteBundles(folder, error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleDevoveGym
