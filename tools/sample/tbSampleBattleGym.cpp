#include "tbSampleBattleGym.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "tbSampleAssets.h"
#include "tbSampleBattleCinema.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDebris.h"
#include "tbSamplePlayer.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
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
// The fighter and its crown are drawn in colours every slot palette holds, so each slot's
// palette recolours them.
const uint32 kBodyColour = tbSampleAssets::PaletteColour(kFighterBodyPlace),
             kTrimColour = tbSampleAssets::PaletteColour(kFighterTrimPlace),
             kEyeColour = tbSampleAssets::PaletteColour(kFighterEyePlace);

/// The battle HUD is drawn with a palette over a plain texture: a pixel's red names the palette
/// entry, as the engine stores an indexed texel.
uint32 HudEntry(int32 entry) { return 0xff000000u | uint32((entry + 1) * 255 / 16); }

/// A fighter pose: a body of `w` x `h` pixels, the trim of its feet `stride` pixels apart, its
/// eyes `eyeRow` pixels from the top and an arm reaching `reach` pixels ahead.
Writer::Picture Pose(int32 w, int32 h, int32 stride, int32 eyeRow, int32 reach) {
    const int32 width = w + reach;
    Writer::Picture p = Writer::SolidPicture(width, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) {
            uint32 c = kBodyColour;
            if (y >= eyeRow && y < eyeRow + 2 && x >= w - 5 && x < w - 2) c = kEyeColour;
            if (y >= h - 3 && (x < 3 + stride || x >= w - 3 - stride) && (x < 4 || x >= w - 4)) c = kTrimColour;
            p.pixels[size_t(y * width + x)] = c;
        }
        if (reach > 0 && y >= h / 2 - 2 && y < h / 2 + 1) {
            for (int32 x = w; x < width; ++x) p.pixels[size_t(y * width + x)] = kTrimColour;
        }
    }
    return p;
}

int32 Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -kFighterW * 0.5f, -f32(p.height)); }

/// The winner's cheer: both arms thrown up over the head, drawn standing or `hop` pixels up, so
/// that a celebration reads as a jump for joy and not as the idle pose's breathing.
int32 Cheering(Writer& w, int32 hop) {
    constexpr int32 kArm = 8;
    const Writer::Picture body = Pose(kFighterW, kFighterH, 0, 5, 0);
    Writer::Picture p = Writer::SolidPicture(kFighterW, kFighterH + kArm, 0);
    for (int32 y = 0; y < kArm; ++y) {
        for (int32 x : {0, 1, kFighterW - 2, kFighterW - 1}) p.pixels[size_t(y * kFighterW + x)] = kTrimColour;
    }
    std::copy(body.pixels.begin(), body.pixels.end(), p.pixels.begin() + kArm * kFighterW);
    return w.AddFrame(p, -kFighterW * 0.5f, -f32(p.height + hop));
}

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
    const int32 a = w.AddFrame(crown(12, kTrimColour), -6.0f, -6.0f);
    const int32 b = w.AddFrame(crown(12, kEyeColour), -6.0f, -6.0f);
    Loop(w, "Default", {a, b}, 0.2f);
    const int32 s = w.AddSequence("expand");
    for (int32 i = 0; i < 16; ++i) {
        const int32 size = 12 + i;
        w.AddSequenceFrame(s, w.AddFrame(crown(size, kTrimColour), -size * 0.5f, -size * 0.5f), 1.0f / 30.0f);
    }
    return w.Build();
}

/// The battle HUD draws from one texture: a row of discs, one cell each, in palette columns.
std::vector<uint8> HudBundle() {
    constexpr int32 kCell = 8;
    // The gem, the heart, then the health bubbles: full, half, empty and the two frames of a
    // second layer.
    const uint32 colours[7] = {HudEntry(5), HudEntry(3), HudEntry(3), HudEntry(5),
                               HudEntry(7), HudEntry(3), HudEntry(5)};
    const int32 radii[7] = {7, 7, 8, 7, 6, 8, 7};
    Writer::Picture atlas = Writer::SolidPicture(kCell * 7, kCell, 0u);
    for (int32 cell = 0; cell < 7; ++cell) {
        const f32 r = f32(radii[cell]) * 0.5f;
        for (int32 y = 0; y < kCell; ++y) {
            for (int32 x = 0; x < kCell; ++x) {
                const f32 dx = f32(x) + 0.5f - kCell * 0.5f, dy = f32(y) + 0.5f - kCell * 0.5f;
                if (dx * dx + dy * dy <= r * r)
                    atlas.pixels[size_t(y * atlas.width + cell * kCell + x)] = colours[cell];
            }
        }
    }
    Writer w;
    w.SetSingleTexture(true);
    const Writer::Picture dot = Writer::SolidPicture(1, 1, 0u);
    int32 frames[7];
    for (int32 cell = 0; cell < 7; ++cell) {
        const f32 half = kCell * 0.5f;
        const Writer::Quad quad = {-half, -half, uint16(cell * kCell), 0, uint16(kCell), uint16(kCell)};
        frames[cell] = w.AddFrame(cell == 0 ? atlas : dot, {quad}, -half, half, -half, half);
    }
    Loop(w, "gemIcon", {frames[0]}, 1.0f);
    Loop(w, "heartIcon", {frames[1]}, 1.0f);
    // The fighter plates' backs and crown reuse the discs of the atlas.
    for (const char* back : {"characterBack", "characterBackSmall", "characterBackSuperSmall", "characterBackBoss"})
        Loop(w, back, {frames[5]}, 1.0f);
    Loop(w, "crownIcon", {frames[4]}, 1.0f);
    for (int32 slot = 1; slot <= 8; ++slot) {
        const std::string name = "healthP" + std::to_string(slot);
        const int32 s = w.AddSequence(name.c_str());
        for (int32 cell = 2; cell < 7; ++cell) w.AddSequenceFrame(s, frames[cell], 1.0f);
    }
    // The giant mirror's plate draws its bubbles in the boss row.
    const int32 boss = w.AddSequence("BossHealth");
    for (int32 cell = 2; cell < 7; ++cell) w.AddSequenceFrame(boss, frames[cell], 1.0f);
    return w.Build();
}

/// The battle items, by the item table's names, and where each sits along the floor.
const char* const kBattleItemNames[] = {
    "battleIchorInvincible", "battleMagnet",     "battleDamageBoost", "battleGriffin",       "battleFairyFollow",
    "battleLightning",       "battleFairy",      "battleChronosCoin", "battleChickenFlying", "battleMirror",
    "battleLaser",           "battleBombBasket", "battlePropeller",   "battleCard",          "battleSuperBomb",
    "battleHawfel",          "battleAnvil",      "battleOrb"};
/// Where they sit: the left corner, the ledge, the floor clear of where the fighters drop in, and
/// the step; heights are of the surface each rests on.
struct ItemPlace {
    float x, surface;
};
constexpr ItemPlace kBattleItemPlaces[] = {
    {-19.2f, kFloorTop}, {-18.0f, kFloorTop}, {-16.8f, kFloorTop}, {-15.6f, kFloorTop}, {-17.6f, kLedgeTop},
    {-16.0f, kLedgeTop}, {-11.4f, kFloorTop}, {-10.2f, kFloorTop}, {-9.0f, kFloorTop},  {-2.4f, kFloorTop},
    {-1.2f, kFloorTop},  {0.0f, kFloorTop},   {1.2f, kFloorTop},   {2.4f, kFloorTop},   {9.0f, kFloorTop},
    {10.6f, kFloorTop},  {12.2f, kFloorTop},  {17.6f, kStepTop}};
static_assert(std::size(kBattleItemNames) == std::size(kBattleItemPlaces), "a place for every battle item");

tbLevelWriter::Shape Platform(float x) {
    return Box(x - kPlatformHalfWidth, x + kPlatformHalfWidth, kPlatformTop, kPlatformTop - 0.8f);
}

std::vector<tbLevelWriter::Shape> Solids() {
    std::vector<tbLevelWriter::Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    // The floor has a gap: whoever falls through it comes back in at the top.
    solids[0] = Box(kLeft, kGapX - kGapHalfWidth, kFloorTop, kFloorTop - 2.4f);
    solids.push_back(Box(kGapX + kGapHalfWidth, -kLeft, kFloorTop, kFloorTop - 2.4f));
    solids.push_back(Box(kLedgeLeft, kLedgeRight, kLedgeTop, kLedgeBottom));
    solids.push_back(Box(kStepLeft, kStepRight, kStepTop, kFloorTop));
    solids.push_back(Box(-kClimbWallX - kClimbWallWidth, -kClimbWallX, kClimbWallTop, kClimbWallBottom));
    solids.push_back(Box(kClimbWallX, kClimbWallX + kClimbWallWidth, kClimbWallTop, kClimbWallBottom));
    solids.push_back(Box(kOverhangLeft, kOverhangRight, kOverhangBottom + 0.8f, kOverhangBottom));
    return solids;
}

tbLevelWriter::Shape HazardWall() { return Box(kHazardWallLeft, kHazardWallRight, kHazardWallTop, kHazardWallBottom); }

tbLayerWriter Layers() {
    tbLayerWriter w(kBattleGymTilePixels, kBattleGymRoomW, kBattleGymRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kBattleGymTilePixels, kTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {
        kBattleGymTilePixels,       kBattleGymRoomW, kBattleGymRoomH, 1, -kBattleGymRoomPixelsW / 2,
        -kBattleGymRoomPixelsH / 2, kLeft + 0.8f,    kTop - 0.8f};
    std::vector<tbLevelWriter::Shape> drawn = Solids();
    drawn.push_back(Platform(-kPlatformX));
    drawn.push_back(Platform(kPlatformX));
    drawn.push_back(HazardWall());
    w.AddLayer(tbSampleArena::SolidLayer(grid, kMainLayer, image, uv, drawn, kBattleGymTile));
    return w;
}

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kSolidCategory, kBattleGymBodies, Solids()});
    w.AddCollisionLayer({"oneway", kOneWayCategory, kBattleGymBodies, {Platform(-kPlatformX), Platform(kPlatformX)}});
    w.AddCollisionLayer({"hazard", kHazardCategory, kBattleGymBodies, {HazardWall()}});
    w.AddCollisionLayer({"pit",
                         kPitCategory,
                         kBattleGymBodies,
                         {Box(kGapX - kGapHalfWidth, kGapX + kGapHalfWidth, kPitTop, kPitTop - 0.8f)}});
    w.AddCollisionLayer({"rooms",
                         0,
                         kBattleGymRoomShapes,
                         {{-kBattleGymRoomPixelsW / 2, -kBattleGymRoomPixelsH / 2, kBattleGymRoomPixelsW,
                           kBattleGymRoomPixelsH, 0, 0}}});
    // The wrap areas of the gap: below it, and above the arena where the fall comes back in.
    constexpr uint16 kWrapAreaType = 298;
    const auto area = [](const char* name, float y, std::vector<tbLevelWriter::Property> keys) {
        tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, kWrapAreaType, kGapX, y, std::move(keys), 0.0f);
        p.param0 = kGapHalfWidth * 2.0f * kPixelsPerUnit;
        p.param1 = kWrapAreaHeight * kPixelsPerUnit;
        return tbSampleArena::Permanent(p);
    };
    w.AddSpawnPoint(
        area(kGapBottomName, kBottom - kWrapAreaHeight * 0.5f, {{"BOTTOM", "1"}, {"PARTNER", kGapTopName}}));
    w.AddSpawnPoint(area(kGapTopName, kTop + kWrapAreaHeight * 0.5f,
                         {{"TOP", "1"}, {"CANWRAP", "1"}, {"PARTNER", kGapBottomName}}));
    for (int32 i = 0; i < 4; ++i) {
        const std::string name = "RESPAWNER" + std::to_string(i + 1);
        // Each faces the arena's middle.
        tbLevelWriter::SpawnPoint marker = tbSamplePoints::At(name, 0, kRespawnerX[i], kRespawnerY[i], {}, 0.0f);
        marker.param0 = kRespawnerX[i] < 0.0f ? 1.0f : -1.0f;
        w.AddMarker(tbSampleArena::Permanent(marker));
    }
    // For the king: the end walls are solid (his bash bounces off them into a spin) and the
    // platforms one-way; a grind rail over the left platform, and a gem in the step's face that
    // his bash knocks loose.
    constexpr uint16 kGrindRailType = 272, kWallGemType = 373;
    const tbVector3 railFrom(kRailLeft, kRailY, 0.0f), railTo(kRailRight, kRailY, 0.0f);
    w.AddSpline(tbSplineWriter::Build(kRailSpline, {tbSplineWriter::Line(railFrom, railTo)}));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("king_rail", kGrindRailType, kRailLeft, kRailY, {{"PATH", kRailSpline}})));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("king_wall_gem", kWallGemType, kWallGemX, kFloorTop + 0.8f, {{"TYPE", "2"}})));
    // The treasure gems come from a manager of four gem points, each placed far from the
    // fighters and as evenly between them as it can (FAR_EQ), one at a time, after a wait.
    constexpr uint16 kGemManagerType = 299, kGemType = 11;
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        kGemManagerName, kGemManagerType, 0.0f, kFloorTop + 6.0f,
        {{"ID", kGemManagerId}, {"LOC", "FAR_EQ"}, {"MAX", "1"}, {"TIME_MIN", "8"}, {"TIME_MAX", "12"}}, 0.0f)));
    for (size_t i = 0; i < std::size(kGemPointX); ++i) {
        const std::string name = "gem_point" + std::to_string(i + 1);
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
            name, kGemType, kGemPointX[i], kGemPointY[i], {{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", kGemManagerId}})));
    }
    // One pickup of each battle item, clear of the respawners' drops, standing on its surface.
    constexpr uint16 kItemPickupType = 31;
    for (size_t i = 0; i < std::size(kBattleItemNames); ++i) {
        const std::string name = std::string("ITEM_") + kBattleItemNames[i];
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(name, kItemPickupType, kBattleItemPlaces[i].x,
                                                                    kBattleItemPlaces[i].surface,
                                                                    {{"ITEM", kBattleItemNames[i]}})));
    }
    return w;
}

/// The big lightning's column of light, straight and mirrored.
std::vector<uint8> BigLightningBundle() {
    Writer w;
    constexpr int32 kWidth = 24, kHeight = 240;
    // The giant king's intro strikes with "strikeFull".
    for (const char* name : {"strike", "strikeFlipped", "strikeFull"}) {
        const bool flipped = std::strcmp(name, "strikeFlipped") == 0;
        Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, 0);
        for (int32 y = 0; y < kHeight; ++y) {
            const int32 zig = (y / 12) % 2 == (flipped ? 1 : 0) ? 6 : 12;
            for (int32 x = zig; x < zig + 6; ++x) p.pixels[size_t(y * kWidth + x)] = kTrimColour;
        }
        Loop(w, name, {w.AddFrame(p, -kWidth * 0.5f, 0.0f)}, 1.0f / 15.0f);
    }
    return w.Build();
}

}  // namespace

const std::vector<AttributeValue>& AttributeRow() {
    static const std::vector<AttributeValue> row = {
        {"Health", "8"},         {"Hit Type", "0"},        {"Walk Speed", "9.75"},        {"Walk Accel", "24.375"},
        {"Walk Decel", "58.5"},  {"Skid Decel", "65"},     {"Skid Time", "0.133333"},     {"Dash Speed", "14"},
        {"Jump Vel", "29"},      {"Jump Break Vel", "19"}, {"Jump Hold Min", "0.033333"}, {"Jump Hold Max", "0.166667"},
        {"Air Jump Count", "0"}, {"Air Jump Vel", "29"},   {"Jump Hold Float", "0"}};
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

int32 AddPoseFrame(tbAnbBundleWriter& w, int32 heightDelta, int32 stride, int32 reach) {
    return Standing(w, Pose(kFighterW, kFighterH + heightDelta, stride, 5 - heightDelta / 2, reach));
}

void AddOwnSequence(tbAnbBundleWriter& w, std::vector<std::string>* own, const char* name,
                    std::initializer_list<OwnFrame> frames) {
    if (own) own->push_back(name);
    const int32 s = w.AddSequence(name);
    for (const OwnFrame& f : frames) {
        const int32 e = w.AddSequenceFrame(s, f.frame, f.seconds);
        for (const Node& n : f.nodes) w.AddEntryNode(s, e, n);
    }
}

int32 AddRingFrame(tbAnbBundleWriter& w, int32 size, uint32 colour, int32 thickness) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const float r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= r * r && d2 >= (r - thickness) * (r - thickness)) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return w.AddFrame(p, -r, -r);
}

std::vector<uint8> ParryFlareBundle(uint32 colour) {
    tbAnbBundleWriter w;
    AddOwnSequence(w, nullptr, "Default",
                   {{AddRingFrame(w, 28, colour, 3), 0.06f, {}}, {AddRingFrame(w, 20, colour, 2), 0.06f, {}}});
    return w.Build();
}

std::vector<uint8> FighterBundle() {
    Writer w;
    AddFighterSequences(w, {});
    return w.Build();
}

void AddFighterSequences(tbAnbBundleWriter& w, const std::vector<std::string>& own) {
    const auto ownSequence = [&own](const char* name) { return std::find(own.begin(), own.end(), name) != own.end(); };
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
    // The setup grid's portrait of the fighter.
    Loop(w, "Default", {stand}, 1.0f);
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
    Loop(w, "parryAttackIntro", {guard, windUp}, 0.05f);
    Loop(w, "parryAttackAir", {strike, recover}, 0.08f, {hit});
    Loop(w, "getHit", {lean}, 0.2f);
    // Dizzy: the body sways from one side to the other.
    Loop(w, "stunned", {lean, recover, breathe, recover}, 0.12f);
    // The story scenes' poses, so that every character's intro and outro plays on this fighter.
    static const char* const kOwnSequences[] = {"idle",           "Default",
                                                "runLoop",        "inchOut",
                                                "skid",           "jump",
                                                "jumpRise",       "fall",
                                                "land",           "attack",
                                                "parry",          "parryAir",
                                                "parryRecover",   "parryRecoverAir",
                                                "parryAttack",    "parryAttackIntro",
                                                "parryAttackAir", "getHit",
                                                "stunned"};
    // A winner cheers in the arena, on the tally and in the story's scenes alike.
    if (!ownSequence("celebrate")) Loop(w, "celebrate", {Cheering(w, 0), Cheering(w, 6), Cheering(w, 4)}, 0.12f);
    for (const char* pose : tbSampleBattleCinema::StoryPoses()) {
        if (ownSequence(pose) || std::strcmp(pose, "celebrate") == 0) continue;
        if (std::find_if(std::begin(kOwnSequences), std::end(kOwnSequences),
                         [pose](const char* own) { return std::strcmp(own, pose) == 0; }) != std::end(kOwnSequences)) {
            continue;
        }
        const int32 story = w.AddSequence(pose);
        for (int32 frame : {stand, breathe, lean, recover}) w.AddSequenceFrame(story, frame, 0.1f);
    }
    // The match's own poses: the taunts, the celebration, the line-up stances, the tally's
    // defeats and the story's game over, where the beaten fall and land.
    const auto story = tbSampleBattleCinema::StoryPoses();
    for (const char* pose :
         {"taunt", "tauntIntro", "tauntUp", "hatlessIdle", "idleStanding", "idleDown", "death", "cry", "deathLand"}) {
        if (ownSequence(pose)) continue;
        if (std::find_if(story.begin(), story.end(), [pose](const char* p) { return std::strcmp(p, pose) == 0; }) !=
            story.end()) {
            continue;
        }
        const bool once = std::strcmp(pose, "tauntIntro") == 0 || std::strcmp(pose, "deathLand") == 0;
        const int32 s = w.AddSequence(pose);
        for (int32 frame : {rise, stand, breathe, rise}) w.AddSequenceFrame(s, frame, once ? 0.08f : 0.15f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, kFighterHalfHeight * kPixelsPerUnit,
                               kFighterHalfWidth * kPixelsPerUnit, kFighterHalfHeight * kPixelsPerUnit));
    // Where the fighter can be struck: its whole body.
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, kFighterHalfHeight * kPixelsPerUnit,
                               kFighterHalfWidth * kPixelsPerUnit, kFighterHalfHeight * kPixelsPerUnit));
}

std::vector<uint8> FairyBundle() {
    // A round body with two wings, beating: the wings' height picks the pose.
    const auto fairy = [](int32 wing) {
        constexpr int32 kSize = 16;
        Writer::Picture p = Writer::SolidPicture(kSize, kSize, 0);
        for (int32 y = 0; y < kSize; ++y) {
            for (int32 x = 0; x < kSize; ++x) {
                const int32 dx = x - kSize / 2, dy = y - kSize / 2 - 2;
                uint32 c = 0;
                if (dx * dx + dy * dy <= 16) c = kBodyColour;
                if (y >= 4 + wing && y < 8 + wing && (x < 4 || x >= kSize - 4)) c = kTrimColour;
                if (y == kSize / 2 + 1 && (x == kSize / 2 - 2 || x == kSize / 2 + 1)) c = kEyeColour;
                p.pixels[size_t(y * kSize + x)] = c;
            }
        }
        return p;
    };
    Writer w;
    const int32 up = w.AddFrame(fairy(0), -8.0f, -8.0f);
    const int32 level = w.AddFrame(fairy(2), -8.0f, -8.0f);
    const int32 down = w.AddFrame(fairy(4), -8.0f, -8.0f);
    Loop(w, "idle", {up, level, down, level}, 0.06f);
    Loop(w, "idleStanding", {level, down}, 0.1f);
    Loop(w, "idleStandingDown", {down}, 0.1f);
    Loop(w, "icon", {level}, 1.0f);
    return w.Build();
}

/// A ring of `size` pixels in one colour, the look of the burst and of the zap's pieces.
Writer::Picture Ring(int32 size, uint32 colour, int32 thickness) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const int32 r = size / 2;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const int32 d = (x - r) * (x - r) + (y - r) * (y - r);
            if (d <= r * r && d >= (r - thickness) * (r - thickness)) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

/// A bundle of looping sequences, each a ring growing over `steps` frames.
std::vector<uint8> RingBundle(const char* path, std::initializer_list<const char*> sequences, uint32 colour,
                              int32 steps) {
    Writer w;
    for (const char* name : sequences) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 1; i <= steps; ++i) {
            const int32 size = 8 + 8 * i;
            w.AddSequenceFrame(s, w.AddFrame(Ring(size, colour, 2), -size * 0.5f, -size * 0.5f), 1.0f / 30.0f);
        }
    }
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

/// A thin column of light, the lightning bolt that holds a zapped fighter.
std::vector<uint8> BoltBundle() {
    Writer w;
    Writer::Picture p = Writer::SolidPicture(6, 64, 0);
    for (int32 y = 0; y < 64; ++y) p.pixels[size_t(y * 6 + 2 + (y / 8) % 2)] = kTrimColour;
    const int32 a = w.AddFrame(p, -3.0f, 0.0f);
    Loop(w, "bolt", {a}, 0.05f);
    return w.Build();
}

/// A bundle of one looping sequence per name, each a ring growing over `steps` frames, with a
/// node named `node` on its last frame (none when null).
std::vector<uint8> MarkedRingBundle(const char* path, std::initializer_list<const char*> sequences, uint32 colour,
                                    int32 steps, const char* node) {
    Writer w;
    for (const char* name : sequences) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 1; i <= steps; ++i) {
            const int32 size = 8 + 8 * i;
            const int32 e =
                w.AddSequenceFrame(s, w.AddFrame(Ring(size, colour, 2), -size * 0.5f, -size * 0.5f), 1.0f / 20.0f);
            if (node && i == steps) w.AddEntryNode(s, e, Node::Rect(node, 0.0f, 0.0f, 1.0f, 1.0f));
        }
    }
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

/// The target HUD's combo meter segment: frame 0 unlit, frames 1 to 10 lit a shade brighter each.
std::vector<uint8> MeterBundle() {
    Writer w;
    const int32 s = w.AddSequence("meter");
    for (int32 frame = 0; frame <= 10; ++frame) {
        const Writer::Picture p = Writer::SolidPicture(4, 6, frame == 0 ? HudEntry(1) : HudEntry(4 + frame / 2));
        w.AddSequenceFrame(s, w.AddFrame(p, -2.0f, -3.0f), 1.0f);
    }
    return w.Build();
}

/// The respawn platform: a flat bar under the fighter's feet.
std::vector<uint8> PlatformBundle() {
    Writer w;
    Writer::Picture p = Writer::SolidPicture(36, 4, kTrimColour);
    Loop(w, "idle", {w.AddFrame(p, -18.0f, 0.0f)}, 1.0f);
    return w.Build();
}

namespace {

/// The gym's room and its tile layers, at one level's paths.
bool WriteArena(const std::string& folder, const char* levelPath, const char* layerPath, std::string* error) {
    return Level().WriteFile(folder + "/" + levelPath, error) && Layers().WriteFile(folder + "/" + layerPath, error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/levels/gyms", error) && tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::MakeDirs(folder + "/objects", error) && tbToolFiles::MakeDirs(folder + "/HUD", error) &&
           tbToolFiles::Write(folder + "/" + kFighterBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kFairyBundle, FairyBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCrownBundle, CrownBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHudBundle, HudBundle(), error) &&
           tbToolFiles::Write(folder + "/HUD/targetAttackMeter.anb", MeterBundle(), error) &&
           tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kRecoverCircleBundle,
                              RingBundle(kRecoverCircleBundle, {"circle"}, kTrimColour, 6), error) &&
           tbToolFiles::Write(folder + "/" + kBoltBundle, BoltBundle(), error) &&
           tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kWrapStreakBundle,
                              RingBundle(kWrapStreakBundle, {"outro", "intro"}, kTrimColour, 5), error) &&
           tbToolFiles::Write(folder + "/" + kBattlePoofBundle,
                              RingBundle(kBattlePoofBundle, {"omniPoof"}, kBodyColour, 4), error) &&
           tbToolFiles::Write(folder + "/" + kSmokePoofBundle, RingBundle(kSmokePoofBundle, {"idle"}, kEyeColour, 4),
                              error) &&
           tbToolFiles::Write(folder + "/" + kPinchSparkBundle, RingBundle(kPinchSparkBundle, {"idle"}, kEyeColour, 3),
                              error) &&
           tbToolFiles::Write(folder + "/" + kMirrorSwallowBundle,
                              MarkedRingBundle(kMirrorSwallowBundle, {"swallow"}, kTrimColour, 8, "hide"), error) &&
           tbToolFiles::Write(
               folder + "/" + kMirrorAbsorbBundle,
               MarkedRingBundle(kMirrorAbsorbBundle, {"playerWarp", "absorbEffect"}, kTrimColour, 8, "hide"), error) &&
           tbToolFiles::Write(folder + "/" + kRespawnPlatformBundle, PlatformBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBigLightningBundle, BigLightningBundle(), error) &&
           WriteArena(folder, kLevelPath, kLayerPath, error) && WriteArena(folder, kAILevelPath, kAILayerPath, error) &&
           WriteArena(folder, kLoopLevelPath, kLoopLayerPath, error);
}

}  // namespace tbSampleBattleGym
