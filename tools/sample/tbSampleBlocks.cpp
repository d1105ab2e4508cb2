#include "tbSampleBlocks.h"

#include <functional>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleBlocks {
namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr float kTileUnits = 1.6f;

Writer::Picture Draw(int32 w, int32 h, const std::function<uint32(int32, int32)>& colourAt) {
    Writer::Picture p = Writer::SolidPicture(w, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) p.pixels[size_t(y * w + x)] = colourAt(x, y);
    }
    return p;
}

/// Frames stand on the sprite origin, which the blocks put at their bottom edge.
int32 Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -f32(p.height)); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddSequence(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// A block of `size` pixels in `colour`: a bordered square, the looks each kind plays and the
/// boxes it is struck and strikes with.
std::vector<uint8> BlockBundle(int32 size, uint32 colour, bool packed) {
    Writer w;
    // The instanced renderers draw a whole bundle from one texture.
    w.SetPackedTexture(packed);
    const uint32 edge = Writer::HalfBright(colour);
    const auto block = [=](int32 x, int32 y) -> uint32 {
        return (x == 0 || y == 0 || x == size - 1 || y == size - 1) ? edge : colour;
    };
    const int32 whole = Standing(w, Draw(size, size, block));
    const int32 cracked = Standing(w, Draw(size, size, [=](int32 x, int32 y) { return x == y ? edge : block(x, y); }));
    const int32 crumbling =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return (x + y) % 3 == 0 ? 0u : block(x, y); }));
    const int32 dust =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return (x * 3 + y) % 5 == 0 ? edge : 0u; }));
    const int32 specks =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return (x + y * 7) % 11 == 0 ? edge : 0u; }));
    const int32 half =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return y >= size / 2 ? block(x, y) : 0u; }));
    const int32 cool = Standing(w, Draw(size, size, [=](int32 x, int32 y) { return Writer::HalfBright(block(x, y)); }));
    const int32 climbLeft = Standing(w, Draw(size, size, [=](int32 x, int32 y) { return x < 3 ? edge : block(x, y); }));
    const int32 climbRight =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return x >= size - 3 ? edge : block(x, y); }));
    const int32 hawfel =
        Standing(w, Draw(size, size, [=](int32 x, int32 y) { return (x / 4 + y / 4) % 2 ? edge : colour; }));
    const auto flame = [&w, size](int32 height) {
        return Standing(w, Draw(size, size, [=](int32 x, int32 y) -> uint32 {
                            const int32 dx = x - size / 2;
                            return (y >= size - height && dx * dx * 4 <= (y - (size - height)) * size) ? 0xff1090ffu
                                                                                                       : 0u;
                        }));
    };
    const int32 flameLow = flame(size / 3), flameHigh = flame(size - 2);
    const auto arrow = [&w, size, edge, block](int32 dx, int32 dy) {
        return Standing(w, Draw(size, size, [=](int32 x, int32 y) -> uint32 {
                            const int32 c = size / 2;
                            const bool shaft = dx != 0 ? (y == c && (x - c) * dx >= 0) : (x == c && (y - c) * dy >= 0);
                            return shaft ? edge : block(x, y);
                        }));
    };
    const int32 up = arrow(0, -1), left = arrow(-1, 0), right = arrow(1, 0);
    const int32 noClimb = Standing(
        w, Draw(size, size, [=](int32 x, int32 y) { return (x == size / 2 || y == size / 2) ? edge : block(x, y); }));

    // Struck within the block; the burst reaches a little beyond it, and only while it bursts.
    const f32 h = f32(size) * 0.5f;
    w.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, h, h, h));
    for (int32 frame : {crumbling, dust})
        w.AddFrameNode(frame, Writer::Node::Rect("attack_collision", 0.0f, h, h + 4.0f, h + 4.0f));
    w.AddFrameNode(specks, Writer::Node::Bool("collision_off", true));

    AddSequence(w, "idle", {whole}, 1.0f);
    AddSequence(w, "cracked", {cracked}, 1.0f);
    AddSequence(w, "break", {cracked, crumbling, dust, specks}, 0.06f);
    AddSequence(w, "form", {half, whole}, 0.1f);
    AddSequence(w, "crack", {whole, cracked}, 0.1f);
    AddSequence(w, "coolIdle", {cool}, 1.0f);
    AddSequence(w, "climb_l", {climbLeft}, 1.0f);
    AddSequence(w, "climb_r", {climbRight}, 1.0f);
    AddSequence(w, "idleHawfel", {hawfel}, 1.0f);
    AddSequence(w, "fireIntro", {flameLow, flameHigh}, 0.1f);
    AddSequence(w, "fire", {flameHigh, flameLow}, 0.1f);
    AddSequence(w, "fireOutro", {flameHigh, flameLow}, 0.1f);
    AddSequence(w, "up", {up}, 1.0f);
    AddSequence(w, "left", {left}, 1.0f);
    AddSequence(w, "right", {right}, 1.0f);
    AddSequence(w, "default", {whole}, 1.0f);
    AddSequence(w, "noclimb", {noClimb}, 1.0f);
    return w.Build();
}

/// A puff of `size` pixels growing over three frames.
std::vector<int32> Puff(Writer& w, int32 size, uint32 colour) {
    std::vector<int32> frames;
    for (int32 r : {size / 6, size / 3, size / 2}) {
        frames.push_back(Centred(w, Draw(size, size, [=](int32 x, int32 y) -> uint32 {
                                     const int32 dx = x - size / 2, dy = y - size / 2;
                                     return dx * dx + dy * dy <= r * r ? colour : 0u;
                                 })));
    }
    return frames;
}

std::vector<uint8> MoneyPoofBundle() {
    Writer w;
    AddSequence(w, "small", Puff(w, 16, 0xff40e0f0u), 0.06f);
    AddSequence(w, "big", Puff(w, 32, 0xff40e0f0u), 0.06f);
    return w.Build();
}

std::vector<uint8> PoofsBundle() {
    Writer w;
    AddSequence(w, "omniPoof", Puff(w, 24, 0xffe0e0e0u), 0.06f);
    return w.Build();
}

std::vector<uint8> PurpleExplosionBundle() {
    Writer w;
    AddSequence(w, "break", Puff(w, 40, 0xffc040a0u), 0.08f);
    // The hero bomb's purple blast (explosion type 14), striking with each of its frames.
    const std::vector<int32> blast = Puff(w, 40, 0xffe060c0u);
    for (int32 f : blast) w.AddFrameNode(f, Writer::Node::Rect("attack_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    AddSequence(w, "breakLargeAtk", blast, 0.15f);
    return w.Build();
}

struct BlockArt {
    const char* path;
    int32 size;
    uint32 colour;
    bool packed = false;
};

/// Every bundle the block kinds name, in the kind table's order.
const BlockArt kBlockArt[] = {
    {"objects/dirtBlock.anb", 32, 0xff2050a0u},
    {"objects/dirtBlock_small.anb", 16, 0xff2050a0u},
    {"objects/bombBlock.anb", 32, 0xff303030u},
    {"objects/bombBlock_Small.anb", 16, 0xff303030u},
    {"objects/obsidianBlock.anb", 32, 0xff502040u},
    {"objects/obsidianBlock_small.anb", 16, 0xff502040u},
    {"objects/doubleDigBlock.anb", 32, 0xff104080u},
    {"objects/doubleDigBlock_small.anb", 16, 0xff104080u},
    {"objects/puyoBlock.anb", 32, 0xffd060e0u},
    {"objects/puyoBlock_small.anb", 16, 0xffd060e0u},
    {"objects/sandBlock.anb", 32, 0xff70c0e0u},
    {"objects/sandBlock_small.anb", 16, 0xff70c0e0u},
    {"objects/bubbleBlock.anb", 32, 0xfff0d080u},
    {"objects/bubbleBlock_Small.anb", 16, 0xfff0d080u},
    {"objects/devoveBlock.anb", 32, 0xff80a040u},
    {"objects/devoveBlockSmall.anb", 16, 0xff80a040u, true},
    {"objects/devoveBlockSmallBlack.anb", 16, 0xff202020u, true},
    {"objects/dirtBlockHesmalin.anb", 32, 0xff2070c0u},
    {"objects/dirtBlockHesmalinEX.anb", 32, 0xff1060e0u},
    {"objects/towerBlock.anb", 32, 0xff808080u},
    {"objects/towerBlockSmall.anb", 16, 0xff808080u},
    {"objects/oneWayBlock.anb", 32, 0xff40a0a0u},
    {"objects/devedidDirtBlock.anb", 32, 0xff6040a0u},
    {"objects/slashBlock.anb", 32, 0xff40c040u},
    {"objects/gooBlock.anb", 32, 0xff30d0a0u},
    {"objects/gooBlock_small.anb", 16, 0xff30d0a0u},
    {"objects/leafBlock.anb", 32, 0xff20b050u},
    {"objects/leafBlockSmall.anb", 16, 0xff20b050u},
    {"objects/hotBlock.anb", 32, 0xff2040f0u},
    {"objects/hotBlockSmall.anb", 16, 0xff2040f0u},
    {"objects/mudBlock.anb", 16, 0xff205070u},
};

constexpr uint16 kTypeLauncher = 163;
constexpr uint16 kTypeBastion = 164;
constexpr uint16 kTypeBreak = 165;
constexpr uint16 kTypeFalling = 182;

struct Cell {
    int32 column, row;
    uint16 word;
};

/// The room's "PF" tiles: one under each tile object. The sheet's single tile is word 0x8001;
/// 0x2000 of the code mirrors it.
constexpr uint16 kTile = 0x8001;
constexpr uint16 kMirroredTile = 0xA001;
const Cell kCells[] = {
    {kBreakColumn, kBreakRow, kMirroredTile},      {kBastionColumn, kBastionRow, kTile},
    {kFallingColumn, kFallingTopRow, kTile},       {kFallingColumn, kFallingTopRow + 1, kTile},
    {kFallingColumn, kFallingTopRow + 2, kTile},   {kGroupedColumn, kGroupedRow, kTile},
    {kGroupedColumn + 1, kGroupedRow, kTile},      {kTimedLauncherColumn, kLauncherRow, kTile},
    {kWaitingLauncherColumn, kLauncherRow, kTile},
};

}  // namespace

float TileX(float left, int column) { return left + 0.8f + kTileUnits * float(column); }
float TileY(float top, int row) { return top - 0.8f - kTileUnits * float(row); }

unsigned BlockColor(const std::string& bundlePath) {
    for (const BlockArt& art : kBlockArt) {
        if (bundlePath == art.path) return art.colour;
    }
    return 0;
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/objects", error) || !tbToolFiles::MakeDir(folder + "/effects", error))
        return false;
    for (const BlockArt& art : kBlockArt) {
        if (!tbToolFiles::Write(folder + "/" + art.path, BlockBundle(art.size, art.colour, art.packed), error))
            return false;
    }
    return tbToolFiles::Write(folder + "/" + kMoneyPoofPath, MoneyPoofBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kPoofsPath, PoofsBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kPurpleExplosionPath, PurpleExplosionBundle(), error);
}

void AddLayer(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top) {
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < kTilePixels; ++x) {
            // A brick with a notch in its top-left corner, so that a mirrored tile shows.
            const bool notch = x < 4 && y < 4;
            const bool mortar = y % 8 == 0 || (x + (y / 8) * 8) % 16 == 0;
            sheet.pixels.push_back(notch ? 0xffffffffu : (mortar ? 0xff102040u : kTileColor));
        }
    }
    const uint32 image = layers.AddImage(sheet);
    const uint32 uvBase = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    tbLayerWriter::Layer layer;
    layer.name = kTileLayer;
    layer.batches = {{1, image, 0, 0, uvBase}};
    layer.roomsAcross = rooms;
    layer.roomsDown = 1;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    for (uint32 r = 0; r < rooms; ++r) {
        std::vector<uint16> cells(kRoomW * kRoomH, 0);
        if (r == room) {
            for (const Cell& c : kCells) cells[size_t(c.row) * kRoomW + size_t(c.column)] = c.word;
        }
        layer.rooms.push_back(cells);
    }
    layers.AddLayer(layer);
}

void AddGymRoom(tbLevelWriter& level, float left, float top, float floorY) {
    // Every level block type: big ones on the floor and on a row above, small ones higher up.
    struct Spot {
        uint16 type;
        const char* name;
        std::vector<tbLevelWriter::Property> keys;
    };
    const std::vector<Spot> big = {
        {3, "dirt", {}},
        {3, "dirt_respawn", {{"respawn", "3"}}},
        {50, "bomb_block", {}},
        {66, "double_dig", {}},
        {68, "obsidian", {}},
        {70, "puyo", {}},
        {73, "sand", {}},
        {77, "bubble", {}},
        {77, "bubble_coop", {{"COOP_ONLY", "1"}}},
        {229, "one_way_up", {{"DIR", "1"}}},
        {254, "slash", {}},
        {262, "goo", {}},
        {262, "goo_hawfel", {{"HAWFEL", "1"}}},
        {332, "leaf", {}},
        {342, "hot", {}},
        {406, "tower", {}},
        {70, "puyo_custom", {{"CUSTOM", "1"}, {"L", "1"}, {"U", "1"}}},
    };
    const std::vector<Spot> small = {
        {4, "dirt_small", {}},   {51, "bomb_small", {}}, {67, "double_small", {}},      {69, "obsidian_small", {}},
        {71, "puyo_small", {}},  {74, "sand_small", {}}, {78, "bubble_small", {}},      {263, "goo_small", {}},
        {333, "leaf_small", {}}, {343, "hot_small", {}}, {365, "mud", {{"LEFT", "1"}}}, {405, "tower_small", {}},
    };
    // Nine big blocks a row, 3.6 apart; the spawn position is a small block's centre, 0.8 left
    // of a big one's.
    for (size_t i = 0; i < big.size(); ++i) {
        const float x = left + 1.2f + 3.6f * float(i % 9);
        const float y = floorY + (i < 9 ? 0.0f : 3.6f);
        level.AddSpawnPoint(
            tbSamplePoints::At("block_" + std::string(big[i].name), big[i].type, x, y, big[i].keys, 0.0f));
    }
    for (size_t i = 0; i < small.size(); ++i) {
        level.AddSpawnPoint(tbSamplePoints::At("block_" + std::string(small[i].name), small[i].type,
                                               left + 1.6f + 2.4f * float(i), floorY + 7.6f, small[i].keys, 0.0f));
    }

    // The tile objects, each on its tile of the "PF" layer: the spawn position lies 0.8 below
    // the tile's centre.
    const auto onTile = [&](const char* name, uint16 type, int32 column, int32 row,
                            std::vector<tbLevelWriter::Property> keys) {
        level.AddSpawnPoint(
            tbSamplePoints::At(name, type, TileX(left, column), TileY(top, row) - 0.8f, std::move(keys), 0.0f));
    };
    onTile("break_block", kTypeBreak, kBreakColumn, kBreakRow, {{"PHYSICS", "1"}});
    onTile("bastion", kTypeBastion, kBastionColumn, kBastionRow, {{"PHYSICS", "1"}});
    // A column is set up from its top down.
    for (int32 i = 0; i < 3; ++i) onTile("falling_column", kTypeFalling, kFallingColumn, kFallingTopRow + i, {});
    onTile("falling_group_a", kTypeFalling, kGroupedColumn, kGroupedRow, {{"GROUP", "1"}});
    onTile("falling_group_b", kTypeFalling, kGroupedColumn + 1, kGroupedRow, {{"GROUP", "1"}});
    onTile("launcher_timed", kTypeLauncher, kTimedLauncherColumn, kLauncherRow, {{"TIME", "2"}});
    onTile("launcher_waiting", kTypeLauncher, kWaitingLauncherColumn, kLauncherRow, {{"DISTANCE", "3"}});
}

}  // namespace tbSampleBlocks
