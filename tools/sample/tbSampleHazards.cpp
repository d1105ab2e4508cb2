#include "tbSampleHazards.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleHazards {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kTileColor = 0xff606060u;
constexpr uint32 kChargeColor = 0xff40c0f0u;
constexpr uint32 kBoltColor = 0xfff0ffffu;
constexpr uint32 kBurnerColor = 0xff405080u;
constexpr uint32 kFlameColor = 0xff2080ffu;
constexpr uint32 kFlameCore = 0xff80e0ffu;
constexpr uint32 kCauldronColor = 0xff303030u;
constexpr uint32 kLavaColor = 0xff1040e0u;
constexpr uint32 kGooColor = 0xff40c080u;

Writer::Picture Box(int32 w, int32 h, uint32 colour) { return Writer::SolidPicture(w, h, colour); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> ElectricTileBundle() {
    Writer w;
    const int32 rest = Centred(w, Box(16, 16, kTileColor));
    const int32 charged = Centred(w, Box(16, 16, kChargeColor));
    // The sequence's name keeps the levels' spelling.
    AddLoop(w, "eclectricTile", {rest}, 1.0f);
    AddLoop(w, "idle", {rest}, 1.0f);
    AddLoop(w, "active", {rest, charged}, 0.1f);
    AddLoop(w, "lit", {charged, Centred(w, Box(16, 16, kBoltColor))}, 0.05f);
    AddLoop(w, "electricity", {Centred(w, Box(4, 16, kBoltColor)), Centred(w, Box(2, 16, kChargeColor))}, 0.05f);
    return w.Build();
}

std::vector<uint8> BurnerBundle() {
    Writer w;
    const int32 nozzle = Centred(w, Box(16, 16, kBurnerColor));
    const int32 low = w.AddFrame(Box(8, 16, kFlameColor), -4.0f, -40.0f);
    const int32 high = w.AddFrame(Box(12, 32, kFlameCore), -6.0f, -56.0f);
    AddLoop(w, "idle", {nozzle}, 1.0f);
    AddLoop(w, "intro", {nozzle, low}, 0.15f);
    const int32 loop = w.AddSequence("loop");
    w.AddSequenceFrame(loop, high, 0.08f);
    w.AddSequenceFrame(loop, low, 0.08f);
    // The flame reaches three tiles above the nozzle, and only while it burns.
    w.AddSequenceNode(loop, Node::Rect("attack_collision", 0.0f, 32.0f, 6.0f, 24.0f));
    AddLoop(w, "outro", {low, nozzle}, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    return w.Build();
}

std::vector<uint8> CauldronBundle() {
    Writer w;
    const int32 upright = Centred(w, Box(24, 20, kCauldronColor));
    const int32 tipped = w.AddFrame(Box(20, 24, kCauldronColor), -8.0f, -12.0f);
    AddLoop(w, "Default", {upright}, 1.0f);
    AddLoop(w, "idle", {upright}, 1.0f);
    AddLoop(w, "pouring", {tipped, w.AddFrame(Box(20, 24, kFlameColor), -8.0f, -12.0f)}, 0.1f);
    return w.Build();
}

std::vector<uint8> LavaPoolBundle() {
    Writer w;
    const char* const kTiles[] = {"lavaLeftBottom", "lavaLeftDeep", "lavaLeftMid", "lavaLeftTop",  "lavaMid", "lavaMidTop",
                                  "lavaRightBottom", "lavaRightDeep", "lavaRightMid", "lavaRightTop", "deep"};
    // Tiles are drawn from their top-left corner; two frames make the lava bubble.
    const int32 hot = w.AddFrame(Box(16, 16, kLavaColor), 0.0f, -16.0f);
    const int32 glow = w.AddFrame(Box(16, 16, kFlameColor), 0.0f, -16.0f);
    for (const char* name : kTiles) AddLoop(w, name, {hot, glow}, 0.2f);
    return w.Build();
}

std::vector<uint8> LavaDripBundle() {
    Writer w;
    const int32 small = Centred(w, Box(4, 4, kLavaColor));
    const int32 round = Centred(w, Box(10, 12, kLavaColor));
    AddLoop(w, "drip", {small, Centred(w, Box(8, 8, kLavaColor)), round}, 0.1f);
    AddLoop(w, "fall", {round, Centred(w, Box(8, 14, kFlameColor))}, 0.08f);
    AddLoop(w, "splash", {Centred(w, Box(16, 4, kLavaColor)), Centred(w, Box(20, 2, kFlameColor))}, 0.08f);
    return w.Build();
}

std::vector<uint8> GooDripBundle() {
    Writer w;
    const int32 ball = Centred(w, Box(14, 20, kGooColor));
    AddLoop(w, "ground", {w.AddFrame(Box(14, 20, kGooColor), -7.0f, -20.0f)}, 1.0f);
    AddLoop(w, "fall", {ball}, 1.0f);
    AddLoop(w, "drip", {Centred(w, Box(6, 6, kGooColor)), Centred(w, Box(10, 12, kGooColor))}, 0.1f);
    AddLoop(w, "dripIdle", {Centred(w, Box(10, 12, kGooColor))}, 0.2f);
    AddLoop(w, "dissipate", {Centred(w, Box(18, 8, kGooColor)), Centred(w, Box(20, 4, kGooColor))}, 0.08f);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kElectricTilePath, ElectricTileBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBurnerPath, BurnerBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCauldronPath, CauldronBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLavaDripPath, LavaDripBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGooDripPath, GooDripBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBattleGooDripPath, GooDripBundle(), error) &&
           tbToolFiles::MakeDirsFor(folder + "/" + kLavaPoolPath, error) &&
           tbToolFiles::Write(folder + "/" + kLavaPoolPath, LavaPoolBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    constexpr uint16 kTypeBurner = 99;
    constexpr uint16 kTypeElectricTile = 383;
    constexpr float kTile = 1.6f;
    // A floor of six electric tiles: stepping on any one sets off the whole row.
    for (int32 i = 0; i < 6; ++i) {
        const float x = left + 4.0f + float(i) * kTile;
        level.AddSpawnPoint(tbSamplePoints::At("electric_" + std::to_string(i), kTypeElectricTile, x, floorY, {}));
    }
    // Two timed burners half a cycle (1.0 s of 2.0 s) apart, and one lit by weight.
    level.AddSpawnPoint(tbSamplePoints::At("burner_a", kTypeBurner, left + 18.0f, floorY + kTile,
                                           {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("burner_b", kTypeBurner, left + 22.0f, floorY + kTile,
                                           {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}, {"TIMEOFFSET", "1.0"}}));
    level.AddSpawnPoint(tbSamplePoints::At("burner_weight", kTypeBurner, left + 27.0f, floorY + kTile, {{"S", ""}}));
    // Cauldrons hanging under the ceiling: two on the default cycle, one on its own timing
    // with warnings, one pouring magma.
    constexpr uint16 kTypeCauldron = 27;
    const float hang = floorY + 9.6f;
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_a", kTypeCauldron, left + 5.0f, hang, {}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_b", kTypeCauldron, left + 9.0f, hang, {}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_timed", kTypeCauldron, left + 14.0f, hang,
                                           {{"TIME_ON", "1"}, {"TIME_OFF", "2"}, {"TIME_WARNING", "0.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("cauldron_magma", kTypeCauldron, left + 31.0f, hang,
                                           {{"TIME_OFF", "1"}, {"OIL_LAVA_DEATH", ""}}));
    // A row of ten lava tiles, its edge tiles at either end, and a permanent goo step.
    constexpr uint16 kTypeLavaPool = 61;
    for (int32 i = 0; i < 10; ++i) {
        const char* type = i == 0 ? "3" : (i == 9 ? "9" : "5");
        level.AddSpawnPoint(tbSamplePoints::At("lava_" + std::to_string(i), kTypeLavaPool, left + 15.2f + float(i) * kTile,
                                               floorY - kTile, {{"TYPE", type}}, 0.0f));
    }
    level.AddSpawnPoint(tbSamplePoints::At("goo_step", kTypeLavaPool, left + 32.0f, floorY, {{"GOO", "TRUE"}, {"TYPE", "4"}}, 0.0f));
    // A lava drop under the ceiling and a goo ball to knock along the floor.
    constexpr uint16 kTypeLavaDrop = 65, kTypeGooBall = 63;
    level.AddSpawnPoint(tbSamplePoints::At("lava_drop", kTypeLavaDrop, left + 24.0f, floorY + 11.2f, {}));
    level.AddSpawnPoint(tbSamplePoints::At("goo_ball", kTypeGooBall, left + 12.0f, floorY + 0.5f, {}));
    // A bubble spawner five tiles wide near the ceiling.
    constexpr uint16 kTypeBubbleSpawner = 22;
    tbLevelWriter::SpawnPoint bubbles = tbSamplePoints::At("bubble_area", kTypeBubbleSpawner, left + 36.0f, floorY + 8.0f,
                                                           {{"INTERVAL", "3"}}, 0.0f);
    bubbles.param0 = 5.0f * 16.0f;
    bubbles.param1 = 16.0f;
    level.AddSpawnPoint(bubbles);
}

}  // namespace tbSampleHazards
