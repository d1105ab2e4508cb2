#include "tbSampleSunfel.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleSunfel {
namespace {

using tbSampleParts::BodyBundle;
using tbSampleParts::Sequence;
using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr float kLoop = 0.1f, kOnce = 0.05f;

std::vector<Sequence> BossSequences() {
    return {{"idle", 2, 0.3f},
            {"jumpRise", 1, kLoop},
            {"blockDrop", 3, kOnce},
            {"blockDropEX", 3, kOnce},
            {"blockPunch", 4, kOnce},
            {"blockPunchEX", 4, kOnce},
            {"slide", 2, kLoop},
            {"diveRise", 2, kLoop},
            {"diveRiseEX", 2, kLoop},
            {"diveFall", 2, kLoop},
            {"diveLand", 3, kOnce},
            {"diveWiggle", 2, kLoop},
            {"floorRevealIntro", 2, kLoop},
            {"floorRevealLand", 2, kLoop},
            {"lavaShotIntro", 4, kOnce},
            {"lavaShotIdle", 2, kLoop}};
}

/// Writes the bundle, making its folder first.
bool WriteBundle(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, data, error);
}

/// A bundle of one picture size whose sequences all loop or play once.
bool WritePlain(const std::string& folder, const char* path, int w, int h, unsigned colour,
                const std::vector<Sequence>& sequences, bool centred, std::string* error) {
    BodyBundle b{path, w, h, w * 0.5f, h * 0.5f, colour, sequences, centred};
    return WriteBundle(folder, path, tbSampleParts::BuildBody(b), error);
}

/// The goo floor: two tiles wide, its "world_collision" rectangle the patch's size.
std::vector<uint8> BuildGooFloor() {
    Writer out;
    const int sequence = out.AddSequence("twoTile");
    for (int i = 0; i < 2; ++i) {
        const int f = out.AddFrame(tbSampleParts::StripedPicture(32, 4, 0xff60e060u, i), -16.0f, -4.0f);
        out.AddSequenceFrame(sequence, f, kLoop);
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 2.0f, 16.0f, 2.0f));
    return out.Build();
}

// --- The challenge arena ------------------------------------------------------------------

constexpr uint32 kArenaTilePixels = 16;
constexpr uint32 kArenaRoomW = 20, kArenaRoomH = 15;
constexpr int32 kArenaRoomPixelsW = int32(kArenaRoomW * kArenaTilePixels);
constexpr int32 kArenaRoomPixelsH = int32(kArenaRoomH * kArenaTilePixels);
constexpr int32 kArenaLeftPixels = -kArenaRoomPixelsW / 2, kArenaTopPixels = -kArenaRoomPixelsH / 2;
constexpr uint16 kArenaTile = 0x8001;
constexpr uint16 kTypeSunfel = 79;

// The king's encounter: a bath standing on the arena floor, a drain chamber deep under the
// floor where the boss, sucked down with the water, lands before it digs up to its place, and a
// bank that keeps the heroes back until the fight starts.
constexpr float kPoolLeft = -9.6f, kPoolRight = 6.4f, kPoolDepth = 2.4f, kPoolStartX = 4.0f;
constexpr float kBankLeft = -11.2f, kBankHeight = 3.2f, kDrainFloorTop = -26.0f;
constexpr float kKingHomeX = 10.0f;
constexpr uint16 kTypeHeroSceneTrigger = 466;
/// The box on the bank where a hero watches the bath: narrower than the gap to his start.
constexpr float kBankWatchWidth = 2.4f, kBankWatchHeight = 4.8f;

std::vector<tbLevelWriter::Shape> ArenaSolids(bool king) {
    std::vector<tbLevelWriter::Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    if (king) solids.push_back(tbSamplePoints::Box(kLeft, -kLeft, kDrainFloorTop, kDrainFloorTop - 2.4f));
    return solids;
}

tbLevelWriter::Shape KingBank() {
    return tbSamplePoints::Box(kBankLeft, kPoolLeft, kFloorTop + kBankHeight, kFloorTop);
}

tbLayerWriter ArenaLayers(bool king) {
    const tbSampleArena::Grid grid{kArenaTilePixels, kArenaRoomW,     kArenaRoomH,  1,
                                   kArenaLeftPixels, kArenaTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kArenaTilePixels, kArenaRoomW, kArenaRoomH);
    const uint32 rock = tbSampleArena::AddPlainTile(w, kArenaTilePixels, 0xff6a4a2au);
    const uint32 door = tbSampleArena::AddPlainTile(w, kArenaTilePixels, 0xff8a6a3au);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    std::vector<tbLevelWriter::Shape> solids = ArenaSolids(king);
    if (king) solids.push_back(KingBank());
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", rock, uv, solids, kArenaTile));
    // The door the boss lowers over the entrance once it has landed.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "PF_HIDDEN", door, uv,
        {tbSamplePoints::Box(kLeft + 1.6f, kLeft + 3.2f, kFloorTop + 12.8f, kFloorTop + 6.4f)}, kArenaTile));
    if (king) {
        // The bath water, which drains away when the boss is disturbed.
        const uint32 water = tbSampleArena::AddPlainTile(w, kArenaTilePixels, 0xc04080e0u);
        w.AddLayer(tbSampleArena::SolidLayer(
            grid, "WATER", water, uv, {tbSamplePoints::Box(kPoolLeft, kPoolRight, kFloorTop + kPoolDepth, kFloorTop)},
            kArenaTile));
    }
    return w;
}

tbLevelWriter ArenaLevel(bool king) {
    std::vector<tbLevelWriter::CollisionLayer> layers;
    if (king) layers.push_back({"collision_hard_k", 0x1, 0x2, {KingBank()}});
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        ArenaSolids(king), layers, {{kArenaLeftPixels, kArenaTopPixels, kArenaRoomPixelsW, kArenaRoomPixelsH, 0, 0}},
        kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("sunfel", kTypeSunfel, king ? kKingHomeX : 4.0f, kFloorTop, {}, 0.0f)));
    if (king) {
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("pool_start", 0, kPoolStartX, kFloorTop, {}, 0.0f)));
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("mole_1", 0, kPoolStartX - 3.2f, kFloorTop, {}, 0.0f)));
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("mole_2", 0, kPoolStartX - 6.4f, kFloorTop, {}, 0.0f)));
        // A hero who climbs the bank looks into the bath: he disturbs the boss, and it leaps out
        // once the water is gone and he stands there still (or again).
        tbLevelWriter::SpawnPoint bank = tbSampleArena::Permanent(
            tbSamplePoints::At("bath_watch", kTypeHeroSceneTrigger, 0.5f * (kBankLeft + kPoolLeft),
                               kFloorTop + kBankHeight + 1.6f, {}, 0.0f));
        bank.param0 = float(tbSamplePoints::Px(kBankWatchWidth));
        bank.param1 = float(tbSamplePoints::Px(kBankWatchHeight));
        w.AddSpawnPoint(bank);
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    return tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, ArenaLevel(false), kChallengeLayerPath,
                                   ArenaLayers(false), error) &&
           tbSampleArena::WritePak(folder, kKingPak, kKingLevelPath, ArenaLevel(true), kKingLayerPath,
                                   ArenaLayers(true), error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const unsigned boss = 0xffb06030u;
    for (const char* path : {kBossPath, kBossSwapPath}) {
        BodyBundle b{path, kBossW, kBossH, kBossW * 0.5f, kBossH * 0.5f, boss, BossSequences()};
        if (!WriteBundle(folder, path, tbSampleParts::BuildBody(b), error)) return false;
    }
    const std::vector<Sequence> eating = {
        {"idle", 2, 0.3f}, {"idleStanding", 2, 0.3f}, {"flung", 2, kLoop}, {"react", 3, kOnce}, {"timeOut", 4, kOnce}};
    const std::vector<Sequence> zova = {{"idleSpa", 2, 0.3f}, {"drain", 2, kLoop}, {"idle", 2, 0.3f}};
    const std::vector<Sequence> dirt = {{"wall", 4, kOnce}, {"wallAntic", 2, kLoop}, {"floor", 4, kOnce}};
    const std::vector<Sequence> piles = {{"mKForm", 3, kOnce},          {"form", 3, kOnce},
                                         {"rumble", 2, kLoop},          {"rumbleSFKRevealDecoy", 3, kOnce},
                                         {"rumbleSFKReveal", 3, kOnce}, {"rumbleSFKDecoyIdle", 2, kLoop},
                                         {"rumbleSFKidle", 2, kLoop},   {"explode", 4, kOnce}};
    return WritePlain(folder, kEatingPath, 30, 24, boss, eating, false, error) &&
           WritePlain(folder, kEatingSwapPath, 30, 24, boss, eating, false, error) &&
           WritePlain(folder, kZovaPath, kBossW, kBossH, 0xffc08040u, zova, false, error) &&
           WritePlain(folder, kSparkPath, 8, 8, 0xfff0e040u, {{"slide", 2, kLoop}, {"projectile", 2, kLoop}}, true,
                      error) &&
           WritePlain(folder, kDirtPath, 24, 24, 0xff806040u, dirt, true, error) &&
           WritePlain(folder, kRubblePath, 24, 12, 0xff705030u, {{"idle", 3, kOnce}, {"outro", 3, kOnce}}, true,
                      error) &&
           WritePlain(folder, kDigPilePath, 24, 12, 0xff806040u, piles, false, error) &&
           WritePlain(folder, kRockPath, 10, 10, 0xfff06020u, {{"idle", 2, kLoop}}, true, error) &&
           WritePlain(folder, kLavaShotPath, 12, 16, 0xfff08020u,
                      {{"bottom", 2, kLoop}, {"middle", 2, kLoop}, {"top", 2, kLoop}}, false, error) &&
           WritePlain(folder, kBathMolePath, 20, 16, 0xff9080a0u, {{"idleSpa", 2, 0.3f}}, false, error) &&
           WriteBundle(folder, kGooFloorPath, BuildGooFloor(), error);
}

}  // namespace tbSampleSunfel
