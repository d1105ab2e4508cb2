#include "tbSampleStruckObjects.h"

#include <cmath>
#include <functional>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleDigObjects.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleTownsfolk.h"
#include "tbToolFiles.h"

namespace tbSampleStruckObjects {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kFuseColor = 0xff20a0ffu;
constexpr uint32 kSparkColor = 0xff40f0ffu;
constexpr uint32 kSmokeColor = 0xff606060u;
constexpr uint32 kBallColor = 0xff3050e0u;
constexpr uint32 kOrbColor = 0xfff0d0a0u;
constexpr uint32 kWaveColor = 0xfff8f0e0u;
constexpr uint32 kBushColor = 0xff208030u;
constexpr uint32 kBurnColor = 0xff1060d0u;
constexpr uint32 kStoneColor = 0xff909090u;
constexpr uint32 kPoofColor = 0xffc0c0c0u;
constexpr uint32 kImpactColor = 0xffffffffu;
constexpr uint32 kHoopColor = 0xff30b0f0u;

Writer::Picture Disc(int32 size, uint32 colour) {
    const f32 r = size * 0.5f;
    return Writer::ShapePicture(size, size, colour, [=](int32 x, int32 y) {
        const f32 dx = x + 0.5f - r, dy = y + 0.5f - r;
        return dx * dx + dy * dy <= r * r;
    });
}

Writer::Picture Box(int32 w, int32 h, uint32 colour) { return Writer::SolidPicture(w, h, colour); }

/// A frame standing on its origin (the picture's bottom centre).
int32 Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -f32(p.height)); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// The attack and defence boxes of an object, centred at (x, y) pixels from its origin.
void AddBoxes(Writer& w, f32 x, f32 y, f32 extent, bool attack) {
    w.AddBundleNode(Node::Rect("defense_collision", x, y, extent, extent));
    if (attack) w.AddBundleNode(Node::Rect("attack_collision", x, y, extent, extent));
}

/// A bomb of `size` pixels standing on its origin, with its fuse lit in two frames.
std::vector<uint8> BombBundle(int32 size, bool big) {
    Writer w;
    const int32 rest = Standing(w, Disc(size, kBombColor));
    const Writer::Picture litA = Writer::ShapePicture(size, size, kBombColor, [=](int32 x, int32 y) {
        const f32 r = size * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
        return dx * dx + dy * dy <= r * r;
    });
    Writer::Picture litB = litA;
    for (int32 y = 0; y < 3; ++y) {
        for (int32 x = size / 2 - 1; x <= size / 2; ++x) litB.pixels[size_t(y * size + x)] = kSparkColor;
    }
    Writer::Picture litC = litA;
    for (int32 y = 0; y < 3; ++y) litC.pixels[size_t(y * size + size / 2)] = kFuseColor;
    const int32 lit1 = Standing(w, litB);
    const int32 lit2 = Standing(w, litC);
    AddLoop(w, "Idle", {rest}, 1.0f);
    AddLoop(w, "idle", {rest}, 1.0f);
    AddLoop(w, "lit", {lit1, lit2}, kLitLoopSeconds * 0.5f);
    if (big) AddLoop(w, "shrink", {Standing(w, Disc(size - 4, kBombColor)), rest}, 0.1f);
    AddBoxes(w, 0.0f, size * 0.5f, size * 0.5f, true);
    return w.Build();
}

std::vector<uint8> BarrelBundle() {
    Writer w;
    const int32 whole = Centred(w, Box(16, 16, kBarrelColor));
    const int32 broken =
        Centred(w, Writer::ShapePicture(16, 16, kBarrelColor, [](int32 x, int32 y) { return !(x > 10 && y < 5); }));
    AddLoop(w, "idle", {whole}, 1.0f);
    AddLoop(w, "broken", {broken}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    // The blast reaches a barrel's width beyond either side.
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 24.0f, 16.0f));
    return w.Build();
}

std::vector<uint8> BallBundle() {
    Writer w;
    const int32 a = Centred(w, Disc(9, kBallColor));
    const int32 b = Centred(w, Disc(8, kBallColor));
    AddLoop(w, "Default", {a, b}, 0.1f);
    AddBoxes(w, 0.0f, 0.0f, 4.5f, false);
    return w.Build();
}

std::vector<uint8> BumperBundle() {
    Writer w;
    const char* const looks[] = {"lowBumper", "mediumBumper", "superBumper"};
    const char* const impacts[] = {"lowBumperImpact", "mediumBumperImpact", "superBumperImpact"};
    for (int32 i = 0; i < 3; ++i) {
        const int32 size = 12 + i * 2;
        AddLoop(w, looks[i], {Centred(w, Disc(size, kBumperColor))}, 1.0f);
        AddLoop(w, impacts[i], {Centred(w, Disc(size + 4, kImpactColor)), Centred(w, Disc(size + 2, kBumperColor))},
                0.05f);
    }
    return w.Build();
}

std::vector<uint8> OrbBundle() {
    Writer w;
    AddLoop(w, "Default", {Centred(w, Disc(10, kOrbColor)), Centred(w, Disc(8, kOrbColor))}, 0.1f);
    AddBoxes(w, 0.0f, 0.0f, 5.0f, false);
    return w.Build();
}

std::vector<uint8> LightWaveBundle() {
    Writer w;
    AddLoop(w, "Default", {Centred(w, Box(12, 4, kWaveColor)), Centred(w, Box(10, 3, kWaveColor))}, 0.05f);
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 2.0f));
    return w.Build();
}

std::vector<uint8> BushBundle() {
    Writer w;
    const int32 rest = Standing(w, Disc(20, kBushColor));
    const int32 squashed = Standing(w, Writer::ShapePicture(20, 20, kBushColor, [](int32, int32 y) { return y >= 6; }));
    const int32 stretched =
        Standing(w, Writer::ShapePicture(20, 20, kBushColor, [](int32 x, int32) { return x >= 3 && x < 17; }));
    AddLoop(w, "idle", {rest}, 1.0f);
    AddLoop(w, "riseToFall", {squashed, stretched}, 0.05f);
    AddLoop(w, "rise", {stretched}, 1.0f);
    AddLoop(w, "fall", {rest}, 1.0f);
    AddLoop(w, "burn",
            {Standing(w, Disc(20, kBurnColor)), Standing(w, Disc(16, kBurnColor)), Standing(w, Disc(10, kBurnColor))},
            0.1f);
    AddLoop(w, "burnedIdle", {Standing(w, Box(12, 3, kSmokeColor))}, 1.0f);
    AddBoxes(w, 0.0f, 10.0f, 10.0f, false);
    return w.Build();
}

std::vector<uint8> GraveBundle() {
    Writer w;
    // The stones stand on the floor, half a tile below their place.
    auto stone = [&](int32 width, int32 height) {
        return w.AddFrame(Box(width, height, kStoneColor), -width * 0.5f, 8.0f - height);
    };
    AddLoop(w, "headStone1", {stone(12, 16)}, 1.0f);
    AddLoop(w, "headStone1Tall", {stone(12, 32)}, 1.0f);
    AddLoop(w, "headStone2", {stone(14, 14)}, 1.0f);
    AddLoop(w, "headStone2Tall", {stone(14, 30)}, 1.0f);
    AddLoop(w, "headStonePoof", {Centred(w, Disc(12, kPoofColor)), Centred(w, Disc(8, kPoofColor))}, 0.1f);
    // A grave is also dug like a pile.
    tbSampleDigObjects::AddPileSequences(w, kStoneColor, 20);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 7.0f, 8.0f));
    w.AddBundleNode(Node::Rect("defense_collision_zova", 0.0f, 0.0f, 7.0f, 10.0f));
    return w.Build();
}

std::vector<uint8> GasBundle() {
    Writer w;
    std::vector<int32> idle;
    for (int32 i = 0; i < 4; ++i) {
        idle.push_back(Standing(
            w, Writer::ShapePicture(16, 16, kGasColor, [=](int32 x, int32 y) { return ((x + y + i) % 4) != 0; })));
    }
    const int32 thin =
        Standing(w, Writer::ShapePicture(16, 16, kGasColor, [](int32 x, int32 y) { return (x + y) % 5 == 0; }));
    const int32 thinner =
        Standing(w, Writer::ShapePicture(16, 16, kGasColor, [](int32 x, int32 y) { return (x + 2 * y) % 7 == 0; }));
    AddLoop(w, "idle", idle, kGasFrameSeconds);
    AddLoop(w, "break", {Standing(w, Disc(16, kGasColor)), Standing(w, Disc(10, kGasColor)), thinner}, 0.05f);
    AddLoop(w, "destroyed", {thin, thinner}, 0.1f);
    AddLoop(w, "destroyedHit", {thinner, thin}, 0.05f);
    AddLoop(w, "form", {thinner, thin, idle[0]}, 0.05f);
    AddBoxes(w, 0.0f, 8.0f, 8.0f, true);
    w.AddBundleNode(Node::Rect("defense_collision_ex", 0.0f, 8.0f, 10.0f, 10.0f));
    return w.Build();
}

std::vector<uint8> HoopBundle() {
    Writer w;
    constexpr int32 kSize = 16;
    constexpr f32 kOuter = kSize * 0.5f, kInner = kOuter - 2.0f;
    const Writer::Picture ring = Writer::ShapePicture(kSize, kSize, kHoopColor, [=](int32 x, int32 y) {
        const f32 dx = x + 0.5f - kOuter, dy = y + 0.5f - kOuter;
        const f32 d2 = dx * dx + dy * dy;
        return (d2 <= kOuter * kOuter && d2 >= kInner * kInner) || (std::fabs(dx) < 1.0f && d2 <= kOuter * kOuter);
    });
    AddLoop(w, "Default", {Centred(w, ring)}, 1.0f);
    AddBoxes(w, 0.0f, 0.0f, kOuter, false);
    return w.Build();
}

// --- The gym room --------------------------------------------------------------------------------

constexpr uint16 kTypeBush = 5;
constexpr uint16 kTypeBomb = 52;
constexpr uint16 kTypeStone = 134;
constexpr uint16 kTypeOrb = 175;
constexpr uint16 kTypeBumper = 190;
constexpr uint16 kTypeBarrel = 217;
constexpr uint16 kTypeGas = 305;
constexpr uint16 kTypeHoopKid = 170;

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbToolFiles::MakeDir(folder + "/battle", error) &&
           tbToolFiles::MakeDir(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kBombPath, BombBundle(16, false), error) &&
           tbToolFiles::Write(folder + "/" + kBigBombPath, BombBundle(24, true), error) &&
           tbToolFiles::Write(folder + "/" + kBasketBombPath, BombBundle(12, false), error) &&
           tbToolFiles::Write(folder + "/" + kBarrelPath, BarrelBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBallPath, BallBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBumperPath, BumperBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kOrbPath, OrbBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLightWavePath, LightWaveBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBushPath, BushBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGravePath, GraveBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGasPath, GasBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHoopPath, HoopBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    // Objects stand on the floor with their centre half their height above it.
    const float tile = floorY + 0.8f;
    const float x = left;
    level.AddSpawnPoint(tbSamplePoints::At("bomb", kTypeBomb, x + 2.0f, tile, {}));
    level.AddSpawnPoint(tbSamplePoints::At("bomb_lit", kTypeBomb, x + 5.0f, tile, {{"LIT", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("barrel_smoke", kTypeBarrel, x + 9.6f, tile, {{"SMOKE", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("barrel_no_devove", kTypeBarrel, x + 12.8f, tile, {{"NO_DEVOVE", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("barrel", kTypeBarrel, x + 16.0f, tile, {}));
    level.AddSpawnPoint(tbSamplePoints::At("bush", kTypeBush, x + 19.2f, floorY + 1.0f, {}));
    level.AddSpawnPoint(
        tbSamplePoints::At("bush_still", kTypeBush, x + 22.4f, floorY + 1.0f, {{"NO_X_MOVEMENT", "1"}}));
    const char* const stones[] = {"stone_0", "stone_1", "stone_2", "stone_3"};
    for (int32 type = 0; type < 4; ++type) {
        level.AddSpawnPoint(tbSamplePoints::At(stones[type], kTypeStone, x + 26.0f + 2.0f * type, tile,
                                               {{"TYPE", std::to_string(type)}}));
    }
    level.AddSpawnPoint(
        tbSamplePoints::At("stone_no_ghost", kTypeStone, x + 34.0f, tile, {{"TYPE", "1"}, {"NO_GHOST", "1"}}));

    // Gas blocks in a row above, turned each way.
    const char* const gas[] = {"gas_0", "gas_1", "gas_2", "gas_3"};
    for (int32 turn = 0; turn < 4; ++turn) {
        level.AddSpawnPoint(tbSamplePoints::At(gas[turn], kTypeGas, x + 4.0f + 3.2f * turn, floorY + 9.6f,
                                               {{"rotation", std::to_string(turn)}}));
    }
    // Bumpers of each look, each popping out a different way while the ball game runs.
    struct BumperSpot {
        const char* name;
        float dx;
        const char* value;
        const char* extend;
    };
    const BumperSpot bumpers[] = {
        {"bumper_low", 20.0f, "1", "up"}, {"bumper_medium", 24.0f, "7", "left"}, {"bumper_super", 28.0f, "10", "down"}};
    for (const BumperSpot& b : bumpers) {
        tbLevelWriter::SpawnPoint p = tbSamplePoints::At(b.name, kTypeBumper, x + b.dx, floorY + 8.0f,
                                                         {{"Value", b.value}, {"Extend", b.extend}});
        p.param0 = p.param1 = 16.0f;
        level.AddSpawnPoint(p);
    }
    level.AddSpawnPoint(tbSamplePoints::At("orb", kTypeOrb, x + 33.0f, floorY + 6.0f, {}));
    level.AddSpawnPoint(tbSamplePoints::At("orb_2", kTypeOrb, x + 36.0f, floorY + 6.0f, {}));
    // A kid playing with its hoop along the room's floor. The kid's place is its feet, and a
    // point is spawned half a tile above where it is stored.
    level.AddSpawnPoint(tbSamplePoints::At("hoop_kid", kTypeHoopKid, x + 6.0f, floorY - 0.8f,
                                           {{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "walk"}}));
}

}  // namespace tbSampleStruckObjects
