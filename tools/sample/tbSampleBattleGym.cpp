#include "tbSampleBattleGym.h"

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePlayer.h"
#include "tbSamplePoints.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace tbSampleBattleGym {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSamplePoints::Box;

constexpr uint32 kBattleGymTilePixels = 16;
constexpr uint32 kBattleGymRoomW = 25, kBattleGymRoomH = 15;
constexpr int32 kBattleGymRoomPixelsW = int32(kBattleGymRoomW * kBattleGymTilePixels);
constexpr int32 kBattleGymRoomPixelsH = int32(kBattleGymRoomH * kBattleGymTilePixels);
constexpr uint16 kBattleGymTile = 0x8001;
constexpr uint32 kBattleGymBodies = 0x2, kBattleGymRoomShapes = 0x4;
constexpr int32 kCharacterRows = 20;
constexpr float kPixelsPerUnit = 10.0f;
constexpr int32 kFighterW = 14, kFighterH = 28;

/// A fighter pose: a body of `w` x `h` pixels, the trim of its feet `stride` pixels apart, its
/// eyes `eyeRow` pixels from the top and an arm reaching `reach` pixels ahead.
Writer::Picture Pose(int32 w, int32 h, int32 stride, int32 eyeRow, int32 reach) {
    const int32 width = w + reach;
    Writer::Picture p = Writer::SolidPicture(width, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) {
            uint32 c = kBodyColumn;
            if (y >= eyeRow && y < eyeRow + 2 && x >= w - 5 && x < w - 2) c = kEyeColumn;
            if (y >= h - 3 && (x < 3 + stride || x >= w - 3 - stride) && (x < 4 || x >= w - 4)) c = kTrimColumn;
            p.pixels[size_t(y * width + x)] = c;
        }
        if (reach > 0 && y >= h / 2 - 2 && y < h / 2 + 1) {
            for (int32 x = w; x < width; ++x) p.pixels[size_t(y * width + x)] = kTrimColumn;
        }
    }
    return p;
}

int32 Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -kFighterW * 0.5f, -f32(p.height)); }

void Loop(Writer& w, const char* name, std::initializer_list<int32> frames, f32 seconds,
          std::initializer_list<Node> nodes = {}) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) {
        const int32 e = w.AddSequenceFrame(s, f, seconds);
        for (const Node& n : nodes) w.AddEntryNode(s, e, n);
    }
}

std::vector<uint8> CrownBundle() {
    Writer w;
    const auto crown = [](int32 size, uint32 colour) {
        Writer::Picture p = Writer::SolidPicture(size, size, 0);
        for (int32 y = size / 3; y < size; ++y)
            for (int32 x = 0; x < size; ++x)
                if (y >= size / 2 || x % 4 == 0) p.pixels[size_t(y * size + x)] = colour;
        return p;
    };
    const int32 a = w.AddFrame(crown(12, 0xff000030u), -6.0f, -6.0f);
    const int32 b = w.AddFrame(crown(12, 0xff000050u), -6.0f, -6.0f);
    Loop(w, "Default", {a, b}, 0.2f);
    const int32 s = w.AddSequence("expand");
    for (int32 i = 0; i < 16; ++i) {
        const int32 size = 12 + i;
        w.AddSequenceFrame(s, w.AddFrame(crown(size, 0xff000030u), -size * 0.5f, -size * 0.5f), 1.0f / 30.0f);
    }
    return w.Build();
}

std::vector<uint8> HudBundle() {
    Writer w;
    const int32 gem = w.AddFrame(Writer::DiscPicture(7, 0xff000050u), -3.5f, -3.5f);
    const int32 heart = w.AddFrame(Writer::DiscPicture(7, 0xff000030u), -3.5f, -3.5f);
    Loop(w, "gemIcon", {gem}, 1.0f);
    Loop(w, "heartIcon", {heart}, 1.0f);
    // The health bubbles of each slot: full, half, empty and the two frames of a second layer.
    const uint32 shades[5] = {0xff000030u, 0xff000050u, 0xff000070u, 0xff000030u, 0xff000050u};
    int32 frames[5];
    for (int32 i = 0; i < 5; ++i) frames[i] = w.AddFrame(Writer::DiscPicture(8 - (i % 3), shades[i]), -4.0f, -4.0f);
    for (int32 slot = 1; slot <= 8; ++slot) {
        const std::string name = "healthP" + std::to_string(slot);
        const int32 s = w.AddSequence(name.c_str());
        for (int32 f : frames) w.AddSequenceFrame(s, f, 1.0f);
    }
    return w.Build();
}

tbLevelWriter::Shape Platform(float x) { return Box(x - kPlatformHalfWidth, x + kPlatformHalfWidth, kPlatformTop, kPlatformTop - 0.8f); }

std::vector<tbLevelWriter::Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

tbLayerWriter Layers() {
    tbLayerWriter w(kBattleGymTilePixels, kBattleGymRoomW, kBattleGymRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kBattleGymTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kBattleGymTilePixels,       kBattleGymRoomW,        kBattleGymRoomH,
                                      1,                          -kBattleGymRoomPixelsW / 2,
                                      -kBattleGymRoomPixelsH / 2, kLeft + 0.8f,           kTop - 0.8f};
    std::vector<tbLevelWriter::Shape> drawn = Solids();
    drawn.push_back(Platform(-kPlatformX));
    drawn.push_back(Platform(kPlatformX));
    w.AddLayer(tbSampleArena::SolidLayer(grid, kMainLayer, image, uv, drawn, kBattleGymTile));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolidCategory, kBattleGymBodies, Solids()});
    w.AddCollisionLayer({"oneway", kOneWayCategory, kBattleGymBodies, {Platform(-kPlatformX), Platform(kPlatformX)}});
    w.AddCollisionLayer({"rooms",
                         0,
                         kBattleGymRoomShapes,
                         {{-kBattleGymRoomPixelsW / 2, -kBattleGymRoomPixelsH / 2, kBattleGymRoomPixelsW,
                           kBattleGymRoomPixelsH, 0, 0}}});
    for (int32 i = 0; i < 4; ++i) {
        const std::string name = "RESPAWNER" + std::to_string(i + 1);
        // Each faces the arena's middle.
        tbLevelWriter::SpawnPoint marker = tbSamplePoints::At(name, 0, kRespawnerX[i], kRespawnerY[i], {}, 0.0f);
        marker.param0 = kRespawnerX[i] < 0.0f ? 1.0f : -1.0f;
        w.AddMarker(tbSampleArena::Permanent(marker));
    }
    return w;
}

}  // namespace

const std::vector<AttributeValue>& AttributeRow() {
    static const std::vector<AttributeValue> row = {
        {"Health", "8"},           {"Hit Type", "0"},         {"Walk Speed", "9.75"},    {"Walk Accel", "24.375"},
        {"Walk Decel", "58.5"},    {"Skid Decel", "65"},      {"Skid Time", "0.133333"}, {"Dash Speed", "14"},
        {"Jump Vel", "29"},        {"Jump Break Vel", "19"},  {"Jump Hold Min", "0.033333"},
        {"Jump Hold Max", "0.166667"}, {"Air Jump Count", "0"}, {"Air Jump Vel", "29"}, {"Jump Hold Float", "0"}};
    return row;
}

std::vector<uint8> CharacterAttributeTable() {
    std::vector<std::string> columns, values;
    for (const AttributeValue& v : AttributeRow()) {
        columns.push_back(v.key);
        values.push_back(v.value);
    }
    tbStringTableWriter writer(columns);
    std::string error;
    writer.AddRow("ATTRIBUTE_NONE", std::vector<std::string>(columns.size(), "0"), &error);
    for (int32 i = 0; i < kCharacterRows; ++i) writer.AddRow("ATTRIBUTE_" + std::to_string(i), values, &error);
    return writer.BuildTable();
}

std::vector<uint8> FighterBundle() {
    Writer w;
    const int32 stand = Standing(w, Pose(kFighterW, kFighterH, 0, 5, 0));
    const int32 breathe = Standing(w, Pose(kFighterW, kFighterH - 1, 0, 5, 0));
    const int32 strideA = Standing(w, Pose(kFighterW, kFighterH - 1, 2, 6, 0));
    const int32 strideB = Standing(w, Pose(kFighterW, kFighterH, 1, 5, 0));
    const int32 lean = Standing(w, Pose(kFighterW, kFighterH - 2, 3, 7, 0));
    const int32 rise = Standing(w, Pose(kFighterW - 2, kFighterH + 2, 0, 4, 0));
    const int32 drop = Standing(w, Pose(kFighterW + 2, kFighterH - 2, 2, 6, 0));
    const int32 windUp = Standing(w, Pose(kFighterW, kFighterH - 1, 1, 6, 2));
    const int32 strike = Standing(w, Pose(kFighterW, kFighterH, 2, 5, 10));
    const int32 guard = Standing(w, Pose(kFighterW, kFighterH - 3, 1, 8, 4));
    const int32 guardAir = Standing(w, Pose(kFighterW - 2, kFighterH - 1, 0, 6, 4));
    const int32 recover = Standing(w, Pose(kFighterW, kFighterH - 1, 1, 6, 1));
    const Node hit = Node::Rect("attack_collision", 12.0f, 14.0f, 9.0f, 6.0f);
    Loop(w, "idle", {stand, breathe}, 0.3f);
    Loop(w, "runLoop", {strideA, strideB, lean, strideB}, 0.1f);
    Loop(w, "inchOut", {lean, strideA}, 0.06f);
    Loop(w, "skid", {lean}, 0.2f);
    Loop(w, "jump", {rise}, 0.2f);
    Loop(w, "jumpRise", {rise}, 0.2f);
    Loop(w, "fall", {drop}, 0.2f);
    Loop(w, "land", {lean}, 0.1f);
    const int32 s = w.AddSequence("attack");
    w.AddSequenceFrame(s, windUp, 0.08f);
    w.AddEntryNode(s, w.AddSequenceFrame(s, strike, 0.12f), hit);
    w.AddSequenceFrame(s, recover, 0.1f);
    Loop(w, "parry", {guard}, 0.1f);
    Loop(w, "parryAir", {guardAir}, 0.1f);
    Loop(w, "parryRecover", {recover, stand}, 0.08f);
    Loop(w, "parryRecoverAir", {recover, drop}, 0.08f);
    Loop(w, "parryAttack", {strike, recover}, 0.08f, {hit});
    Loop(w, "getHit", {lean}, 0.2f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, kFighterHalfHeight * kPixelsPerUnit,
                               kFighterHalfWidth * kPixelsPerUnit, kFighterHalfHeight * kPixelsPerUnit));
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) && tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::MakeDirs(folder + "/objects", error) && tbToolFiles::MakeDirs(folder + "/HUD", error) &&
           tbToolFiles::Write(folder + "/" + kFighterBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCrownBundle, CrownBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHudBundle, HudBundle(), error) &&
           Level().WriteFile(folder + "/" + kLevelPath, error) && Layers().WriteFile(folder + "/" + kLayerPath, error);
}

}  // namespace tbSampleBattleGym
