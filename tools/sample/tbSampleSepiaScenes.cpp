#include "tbSampleSepiaScenes.h"

#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleSepiaScenes {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeScene = 273, kTypeVova = 287, kTypeLightningArea = 126;
constexpr unsigned kTileColour = 0xff807060u, kVovaBlockColour = 0xff605040u;
/// The floor runs on past the first room's left edge, where the heroes walk in from.
constexpr float kIntroFloorLeft = kIntroRoomLeft - 16.0f, kIntroFloorRight = kIntroRoomLeft + 2.0f * kIntroRoomWidth;
/// A step of hard blocks near the camp that only Vova passes through.
constexpr float kVovaBlockLeft = 34.0f, kVovaBlockRight = 35.6f;

std::vector<Shape> IntroSolids() {
    return {Box(kIntroFloorLeft, kIntroFloorRight, kFloorTop, kFloorTop - 2.4f),
            Box(kIntroFloorLeft, kIntroFloorLeft + 1.6f, kTop, kFloorTop),
            Box(kIntroFloorRight - 1.6f, kIntroFloorRight, kTop, kFloorTop)};
}

std::vector<Shape> VovaBlocks() { return {Box(kVovaBlockLeft, kVovaBlockRight, kFloorTop + 1.6f, kFloorTop)}; }

tbLayerWriter Layers(const std::vector<Shape>& solids, float left, uint32 rooms) {
    const tbSampleArena::Grid grid{kTilePixels, rooms * kRoomW, kRoomH,     1, tbSamplePoints::Px(left),
                                   kTopPixels,  left + 0.8f,    kTop - 0.8f};
    tbLayerWriter w(kTilePixels, rooms * kRoomW, kRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, solids, kTile));
    return w;
}

tbLevelWriter IntroLevel() {
    const std::vector<Shape> rooms = {
        {tbSamplePoints::Px(kIntroRoomLeft), kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0},
        {tbSamplePoints::Px(kIntroRoomLeft + kIntroRoomWidth), kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(IntroSolids(), {{"collision_hard_vova", 0x1, 0x2, VovaBlocks()}}, rooms,
                                                kIntroStartX, kFloorTop);
    using tbSampleArena::Permanent;
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("sepiaScene", kTypeScene, kIntroStartX, kFloorTop, {})));
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("vova", kTypeVova, kIntroVovaX, kFloorTop, {})));
    w.AddMarker(Permanent(tbSamplePoints::At("endScene", 0, kIntroEndX, kFloorTop, {})));
    return w;
}

tbLevelWriter DeathLevel() {
    const float left = -20.0f;
    const std::vector<Shape> rooms = {{tbSamplePoints::Px(left), kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::WalledFloor(left, kTop, kFloorTop), {}, rooms,
                                                kDeathStartX, kFloorTop);
    using tbSampleArena::Permanent;
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("sepiaScene", kTypeScene, kDeathStartX, kFloorTop, {})));
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("vova", kTypeVova, kDeathVovaX, kFloorTop, {})));
    // The strike's storm over the room; it waits for the scene instead of striking at once.
    tbLevelWriter::SpawnPoint storm =
        Permanent(tbSamplePoints::At("sepia_storm", kTypeLightningArea, 0.0f, 0.0f, {{"NOSTARTSTRIKE", "1"}}, 0.0f));
    storm.param0 = float(kRoomPixelsW);
    storm.param1 = float(kRoomPixelsH);
    w.AddSpawnPoint(storm);
    return w;
}

bool WritePak(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
              const tbLevelWriter& level, const tbLayerWriter& layers, std::string* error) {
    const std::vector<uint8> layerBytes = layers.Build(error);
    if (layerBytes.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, level.Build(), false, error) && pak.AddFile(layerPath, layerBytes, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return WritePak(folder, kIntroPak, kIntroLevelPath, kIntroLayerPath, IntroLevel(),
                    Layers(IntroSolids(), kIntroFloorLeft, 3), error) &&
           WritePak(folder, kDeathPak, kDeathLevelPath, kDeathLayerPath, DeathLevel(),
                    Layers(tbSampleArena::WalledFloor(-20.0f, kTop, kFloorTop), -20.0f, 1), error);
}

}  // namespace tbSampleSepiaScenes
