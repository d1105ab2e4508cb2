#include "tbSampleFairyGlade.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"

namespace tbSampleFairyGlade {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeNpc = 90, kTypeFairy = 409;
constexpr unsigned kMeadowColor = 0xff3a8a4au, kPodiumColor = 0xffd070c0u, kPodiumBackColor = 0xffa050a0u;
/// The podiums stand sunk below the floor; the godmother lifts them by their rise.
constexpr float kPodiumHalf = 1.6f, kPodiumGap = 4.0f, kPodiumTop = kFloorTop - 2.4f, kPodiumDepth = 9.6f;

std::vector<Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

Shape Podium(float x) { return Box(x - kPodiumHalf, x + kPodiumHalf, kPodiumTop, kPodiumTop - kPodiumDepth); }

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels,       kRoomW,       kRoomH,     1, -kRoomPixelsW / 2,
                                   -kRoomPixelsH / 2, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const uint32 meadow = tbSampleArena::AddPlainTile(w, kTilePixels, kMeadowColor);
    const uint32 podium = tbSampleArena::AddPlainTile(w, kTilePixels, kPodiumColor);
    const uint32 podiumBack = tbSampleArena::AddPlainTile(w, kTilePixels, kPodiumBackColor);
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", meadow, uv, Solids(), kTile));
    // The front podium left of her, the back one right of her behind the heroes.
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "FlowerPodiumPF", podium, uv, {Podium(kGodmotherX - kPodiumGap)}, kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FlowerPodiumPFBG", podiumBack, uv, {Podium(kGodmotherX + kPodiumGap)},
                                         kTile, tbSampleArena::kBehindHeroDepth));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        Solids(), {}, {{-kRoomPixelsW / 2, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kFloorTop);
    tbLevelWriter::SpawnPoint godmother =
        tbSampleArena::Permanent(tbSamplePoints::At("godmother", kTypeNpc, kGodmotherX, kFloorTop,
                                                    {{"animResource", tbSampleAirshipCrew::kPath},
                                                     {"animSequence", "idle"},
                                                     {"behavior", "fairyGlade"},
                                                     {"npcName", "godmother"}}));
    godmother.param0 = 1.0f;
    godmother.param1 = 1.0f;
    w.AddSpawnPoint(godmother);
    const struct {
        const char* kind;
        float x, y;
    } fairies[] = {{"sunfel", -8.0f, 0.0f}, {"radar", 0.0f, 2.4f}, {"bolt", 12.0f, -1.6f}};
    for (const auto& fairy : fairies) {
        w.AddSpawnPoint(tbSampleArena::Permanent(
            tbSamplePoints::At(fairy.kind, kTypeFairy, fairy.x, fairy.y, {{"type", fairy.kind}}, 0.0f)));
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!tbSampleAirshipCrew::Write(folder, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kLevelPath, Level().Build(), false, error) && pak.AddFile(kLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kPak, error);
}

}  // namespace tbSampleFairyGlade
