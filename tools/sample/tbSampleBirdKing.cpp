#include "tbSampleBirdKing.h"

#include <cmath>
#include <vector>

#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleBirdKing {

namespace {

using tbSampleParts::Sequence;

/// A beam segment's piece in pixels: a segment's spacing long.
constexpr int kBeamLength = 11, kBeamWidth = 6;

/// The bomb's and the pillar's sequences (short, so that a test's bomb bursts briskly), the
/// cloak pieces the debris table names, and the king's fight.
const std::vector<Sequence> kBirdKingSequences = {
    {"bomb", 2, 0.1f},
    {"bombBurst", 3, 0.05f},
    {"firePillarBase", 2, 0.1f},
    {"firePillar", 2, 0.1f},
    {"firePillarIntro", 2, 0.05f},
    {"firePillarOutro", 2, 0.05f},
    {"capeFlutter", 4, 0.1f},
    {"cloakThrown", 4, 0.1f},
    // The beam's segments, thin pieces a segment's spacing long that strike only where they
    // show (the figure's box would make the beam as tall as he is): frame 10 a whole piece,
    // frame k a piece k tenths long.
    {"laser", 11, 0.1f, 0, -1, kBeamLength, kBeamWidth},
    {"laserHorizontal", 11, 0.1f, 0, -1, kBeamLength, kBeamWidth},
    {"laserReady", 2, 0.1f},
    {"laserBlast", 3, 0.05f},
    // The king's own: short, so that a test's attack runs in few frames; the block move's blocks
    // rise from its eighth frame and a bomb falls on the bomb drop's third.
    {"idle", 2, 0.2f},
    {"moveForward", 2, 0.1f},
    {"moveBack", 2, 0.1f},
    {"blockMoveIntro", 9, 0.05f},
    {"blockMoveIdle", 2, 0.1f},
    {"blockMoveOutro", 2, 0.05f},
    {"laserShotIntro", 2, 0.05f},
    {"laserShotHold", 2, 0.1f},
    {"bombDrop", 4, 0.05f},
    {"teleportOut", 6, 0.05f},
    {"teleport", 2, 0.1f},
    {"teleportIn", 2, 0.05f},
    {"laugh", 2, 0.05f},
    {"dashIntro", 2, 0.05f},
    {"dash", 2, 0.1f},
    {"dashOutro", 2, 0.05f},
    {"getHit", 2, 0.1f},
    {"hawfelIdle", 2, 0.2f},
    // The throne intro: cloaked on the throne, rising, revealed, throwing the cloak off.
    {"cloakedSit", 2, 0.3f},
    {"cloakedRise", 4, 0.1f},
    {"cloakedIdleHidden", 2, 0.3f},
    {"cloakedIdleReveal", 4, 0.1f},
    {"cloakedIdle", 2, 0.3f},
    {"cloakedThrowIntro", 4, 0.1f},
    {"cloakedThrow", 2, 0.1f},
};

constexpr unsigned kBirdKingColour = 0xffd04020u;
constexpr unsigned kBlockColour = 0xff707880u;

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/objects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    // A 2.4 by 3.6 figure held by its middle: he hovers well over the floor, so his body reaches
    // down to where a hero's jumping strike (and, when he dips, a standing one) meets it.
    // His hand drops the bombs; the small bird under the costume sits in its head.
    const tbSampleParts::BodyBundle body{kBundlePath,
                                         24,
                                         36,
                                         12.0f,
                                         18.0f,
                                         kBirdKingColour,
                                         kBirdKingSequences,
                                         true,
                                         {{"bomb", {0.8f, -1.0f}}, {"hawfel_head", {0.0f, 1.2f}}}};
    const int side = int(kBlockSide * 10.0f);
    const tbSampleParts::BodyBundle block{kBlockPath,         side, side, side * 0.5f, side * 0.5f, kBlockColour,
                                          {{"idle", 2, 0.2f}}};
    return tbToolFiles::Write(folder + "/" + kBundlePath, tbSampleParts::BuildBody(body), error) &&
           tbToolFiles::Write(folder + "/" + kBlockPath, tbSampleParts::BuildBody(block), error);
}

namespace {

// --- The throne room -----------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr float kHallLeft = -60.0f, kHallTop = 12.0f, kHallRight = 20.0f;
constexpr uint16 kHallTile = 0x8001;
constexpr uint16 kHallTypeLightningArea = 126;
constexpr uint32 kHallWallFlags = 0x3;  // bodies the fight moves
constexpr uint32 kHallBodies = 0x2;
constexpr unsigned kHallStoneColour = 0xff506070u, kHallDoorColour = 0xff305070u, kHallWallColour = 0xff405868u,
                   kHallThroneColour = 0xff2090d0u, kHallEggColour = 0xffe0e0f0u, kHallCeilColour = 0xff384858u;

/// The door, raised over the doorway until it slams, and the right wall: both stand a tenth
/// over the floor and clear of the ceiling, so that nothing holds them as they close in.
constexpr float kDoorHeight = 12.8f, kWallGap = 0.1f;
/// A ledge is a slab half a tile row thick.
constexpr float kLedgeThickness = 0.8f;

std::vector<Shape> HallSolids() {
    return {Box(kHallLeft, kHallRight, kFloorTop, kFloorTop - 2.4f),               // the floor of both rooms
            Box(kHallLeft - 1.6f, kHallLeft, kHallTop, kFloorTop),                 // the hall's far wall
            Box(kHallRight, kHallRight + 1.6f, kHallTop, kFloorTop),               // behind the closing right wall
            Box(kArenaLeft, kArenaLeft + 1.6f, kHallTop, kDoorTop + kDoorHeight),  // the wall over the door
            Box(kArenaLeft, kHallRight, kHallTop + 1.6f, kHallTop)};               // the throne room's ceiling
}

std::vector<Shape> HallLedge(float top) {
    return {Box(-kLedgeOuter, -kLedgeInner, top, top - kLedgeThickness),
            Box(kLedgeInner, kLedgeOuter, top, top - kLedgeThickness)};
}

Shape DoorBox() { return Box(kArenaLeft, kArenaLeft + 1.6f, kDoorTop + kDoorHeight, kDoorTop + kWallGap); }
Shape RightWallBox() { return Box(kHallRight - 1.6f, kHallRight, kHallTop - kWallGap, kFloorTop + kWallGap); }

tbLayerWriter HallLayers() {
    const tbSampleArena::Grid grid = tbSampleArena::TwoRoomGrid();
    tbLayerWriter w(grid.tilePixels, grid.roomW, grid.roomH);
    const uint32 stone = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallStoneColour);
    const uint32 door = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallDoorColour);
    const uint32 wall = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallWallColour);
    const uint32 throne = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallThroneColour);
    const uint32 egg = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallEggColour);
    const uint32 ceiling = tbSampleArena::AddPlainTile(w, grid.tilePixels, kHallCeilColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    using tbSampleArena::SolidLayer;
    w.AddLayer(SolidLayer(grid, "PF", stone, uv, HallSolids(), kHallTile));
    w.AddLayer(SolidLayer(grid, "PF_DOOR", door, uv, {DoorBox()}, kHallTile));
    w.AddLayer(SolidLayer(grid, "PF_WALL", wall, uv, {RightWallBox()}, kHallTile));
    // The doorway's frame in the hall, behind the hero as he walks through.
    w.AddLayer(SolidLayer(grid, "PF_DOOR_ENTER", wall, uv, {Box(kArenaLeft - 1.6f, kArenaLeft, kDoorTop, kFloorTop)},
                          kHallTile, tbSampleArena::kBehindHeroDepth));
    w.AddLayer(
        SolidLayer(grid, "PF_CEIL", ceiling, uv, {Box(kArenaLeft, kHallRight, kHallTop, kHallTop - 0.8f)}, kHallTile));
    // The throne under the seat (the seat 8 left of and 6.4 above where he fights), sinking away
    // as the fight starts.
    const float seatX = kKingX - 8.0f, seatY = kKingY + 6.4f;
    // No part stands higher than the seat: the throne sinks by the seat's height above the floor.
    w.AddLayer(SolidLayer(grid, "throneBack", throne, uv, {Box(seatX - 3.2f, seatX + 3.2f, seatY, kFloorTop)},
                          kHallTile, tbSampleArena::kBehindHeroDepth + 2.0f));
    w.AddLayer(SolidLayer(grid, "throneFront", egg, uv, {Box(seatX - 2.4f, seatX + 2.4f, seatY - 1.6f, kFloorTop)},
                          kHallTile, tbSampleArena::kBehindHeroDepth));
    w.AddLayer(SolidLayer(grid, "throneEggs", egg, uv, {Box(seatX + 2.4f, seatX + 4.0f, kFloorTop + 1.6f, kFloorTop)},
                          kHallTile, tbSampleArena::kBehindHeroDepth + 1.0f));
    for (int32 i = 0; i < 2; ++i)
        w.AddLayer(SolidLayer(grid, i == 0 ? "PF_LEDGE_LOW" : "PF_LEDGE_HIGH", stone, uv, HallLedge(kLedgeTops[i]),
                              kHallTile));
    return w;
}

/// The hall; as the challenge it asks for the bird king beaten by the king's hero.
tbLevelWriter HallLevel(bool challenge = false) {
    const std::vector<Shape> rooms = tbSampleArena::TwoRoomRects();
    const std::vector<tbLevelWriter::CollisionLayer> walls = {
        {"no_climb_l", 0x1, kHallWallFlags, {DoorBox()}},
        {"no_climb_r", 0x1, kHallWallFlags, {RightWallBox()}},
        {"ledge_low", kLedgeCategory, kHallBodies, HallLedge(kLedgeTops[0])},
        {"ledge_high", kLedgeCategory, kHallBodies, HallLedge(kLedgeTops[1])}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(HallSolids(), walls, rooms, kStartX, kFloorTop);
    if (challenge)
        w.AddSpawnPoint(tbSampleArena::BossChallengePoint("GAMESTATE_CHALLENGE_HAWFELZVK", "ZVK", kStartX, kFloorTop));
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("zovaHawfelBoss", kTypeKing, kKingX, kKingY, {}, 0.0f)));
    // The hall is lit: the area sleeps switched off and only the outro's lightning flickers it,
    // since a running storm paints every actor with a flash component (the hero among them)
    // black between its strikes.
    tbLevelWriter::SpawnPoint storm = tbSampleArena::Permanent(
        tbSamplePoints::At("hawfel_storm", kHallTypeLightningArea, 0.0f, 0.0f, {{"DISABLE", "1"}}, 0.0f));
    storm.param0 = float(rooms[1].width);
    storm.param1 = float(rooms[1].height);
    w.AddSpawnPoint(storm);
    // Where the onlookers hide from the fight, behind the throne.
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("hide", 0, kHideXs[0], kFloorTop, {}, 0.0f)));
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("hide2", 0, kHideXs[1], kFloorTop, {}, 0.0f)));
    return w;
}

}  // namespace

bool WriteRooms(const std::string& folder, std::string* error) {
    return tbSampleArena::WritePak(folder, kStagePak, kStageLevelPath, HallLevel(), kStageLayerPath, HallLayers(),
                                   error) &&
           tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, HallLevel(true), kChallengeLayerPath,
                                   HallLayers(), error);
}

}  // namespace tbSampleBirdKing
