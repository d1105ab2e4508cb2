#include "tbSampleDaveravExBoss.h"

#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSampleItems.h"
#include "tbToolFiles.h"

namespace tbSampleDaveravExBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

struct ExSequence {
    const char* name;
    int frames;
    /// The bool node its action frame carries, or null.
    const char* action;
};

constexpr int kLoop = 2;
/// The mirror's body in pixels (feet at the origin) and its boxes (half sizes, pixels).
constexpr int kBodyW = 20, kBodyH = 32;
constexpr float kBodyHalfX = 8.0f, kBodyHalfY = 15.0f;

const ExSequence kMirror[] = {
    {"idle", kLoop, nullptr},
    {"introIdle", kLoop, nullptr},
    {"intro", kOnceFrames, nullptr},
    {"laugh", kLoop, nullptr},
    {"jumpRise", kLoop, nullptr},
    {"fall", kLoop, nullptr},
    {"runLoop", kLoop, nullptr},
    {"skid", kOnceFrames, nullptr},
    {"spin", kLoop, nullptr},
    {"wallClimb", 8, nullptr},
    {"wallClimbEnd", kOnceFrames, nullptr},
    {"slashStanding", kOnceFrames, "cancel"},
    {"dashSlashStart", kOnceFrames, nullptr},
    {"dashSlashUp", kOnceFrames, nullptr},
    {"dashSlashUpFancy", kOnceFrames, nullptr},
    {"dashSlashDown", kOnceFrames, nullptr},
    {"dashSlashLand", kOnceFrames, nullptr},
    {"dashSlashAimUpRise", kLoop, nullptr},
    {"dashSlashAimUpFall", kLoop, nullptr},
    {"dashSlashAimDownRise", kLoop, nullptr},
    {"dashSlashAimDownFall", kLoop, nullptr},
    {"useItem", kOnceFrames, "projectile"},
    {"useItemAir", kOnceFrames, "projectile"},
    {"scytheWheelIntro", kOnceFrames, "projectile"},
    {"scytheWheelIntroAir", kOnceFrames, "projectile"},
    {"deathTouchCharge", kLoop, nullptr},
    {"deathTouch", kOnceFrames, nullptr},
    {"summon", kOnceFrames, "cancel"},
    {"summonAir", kOnceFrames, "cancel"},
    {"blinkSlashIntro", kOnceFrames, nullptr},
    {"blinkSlashMove", kLoop, nullptr},
    {"getHit", kOnceFrames, nullptr},
    {"deathFall", kOnceFrames, nullptr},
    {"death", kOnceFrames, nullptr},
    {"deathCloak", kOnceFrames, nullptr},
    {"transformDevedidIntro", kLoop, nullptr},
    {"transform", kOnceFrames, nullptr},
    {"throwCoin", kOnceFrames, nullptr},
    {"teleportOut", kOnceFrames, nullptr},
    {"locketSit", kLoop, nullptr},
    {"locketSitOutroLong", kOnceFrames, nullptr},
    {"ladderClimb", kLoop, nullptr},
};

std::vector<uint8> BuildMirror() {
    Writer w;
    int frame = 0;
    for (const ExSequence& s : kMirror) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kBodyW, kBodyH, 0xff301830u);
            p.pixels[size_t((frame * 3) % kBodyW)] = 0xffe0e0ffu;
            ++frame;
            const int f = w.AddFrame(p, -kBodyW * 0.5f, -float(kBodyH));
            w.AddFrameNode(f, Node::Rect("world_collision_boss", 0.0f, kBodyHalfY, kBodyHalfX, kBodyHalfY));
            w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, kBodyHalfY, kBodyHalfX, kBodyHalfY));
            w.AddFrameNode(f, Node::Rect("defense_collision", 0.0f, kBodyHalfY, kBodyHalfX + 2.0f, kBodyHalfY + 2.0f));
            w.AddFrameNode(f, Node::Point("projectile_point", 12.0f, 18.0f));
            w.AddFrameNode(f, Node::Point("card_pos", 8.0f, 26.0f));
            if (s.action && std::strcmp(s.action, "cancel") == 0 && i == s.frames - 1)
                w.AddFrameNode(f, Node::Bool("cancel", true));
            if (s.action && std::strcmp(s.action, "projectile") == 0 && i == kActionFrame)
                w.AddFrameNode(f, Node::Bool("projectile", true));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision_boss", 0.0f, kBodyHalfY, kBodyHalfX, kBodyHalfY));
    return w.Build();
}

/// The card bundle is shared: the mystery cards' item pictures and the card debris's "spin"
/// live in it beside the thrown coin's "cardDeck".
std::vector<uint8> BuildCard() {
    Writer w;
    int first = -1;
    for (const char* name : {"cardDeck", "spin"}) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < kLoop; ++i) {
            Writer::Picture p = Writer::SolidPicture(8, 8, i ? 0xff30c0f0u : 0xff20a0d0u);
            const int frame = w.AddFrame(p, -4.0f, -4.0f);
            if (first < 0) first = frame;
            w.AddSequenceFrame(sequence, frame, kFrameSeconds);
        }
    }
    tbSampleItems::AddIconSequences(kCardPath, &w, first);
    return w.Build();
}

// --- The arenas -----------------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;

constexpr uint32 kExTilePixels = 16;
constexpr uint32 kExRoomW = 25, kExRoomH = 15;
constexpr int32 kExRoomPixelsW = int32(kExRoomW * kExTilePixels), kExRoomPixelsH = int32(kExRoomH * kExTilePixels);
constexpr int32 kExLeftPixels = -kExRoomPixelsW / 2, kExTopPixels = -kExRoomPixelsH / 2;
constexpr uint16 kExTile = 0x8001;
constexpr uint16 kExTypeLightningArea = 126;
constexpr unsigned kExTileColour = 0xff2a2040u, kExSkyColour = 0xff403058u, kExGateColour = 0xff605070u;
constexpr float kExWall = 1.6f;

/// One floor under both rooms, the outer walls and the wall that parts them, open below so that
/// the hero walks into the duel's room.
std::vector<Shape> ExSolids() {
    using tbSamplePoints::Box;
    std::vector<Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    solids.push_back(Box(-kLeft, kDuelRight, kFloorTop, kFloorTop - 2.4f));
    solids.push_back(Box(-kLeft, -kLeft + kExWall, kTop, kFloorTop + kGateDrop));
    solids.push_back(Box(kDuelRight - kExWall, kDuelRight, kTop, kFloorTop));
    return solids;
}

/// The duel's bar: a block in the parting wall above the doorway, so that lowering the layer by
/// the doorway's height shuts the room behind the hero.
std::vector<Shape> ExGates() {
    return {tbSamplePoints::Box(-kLeft, -kLeft + kExWall, kFloorTop + 2.0f * kGateDrop, kFloorTop + kGateDrop)};
}

tbLayerWriter ExLayers() {
    const tbSampleArena::Grid grid{kExTilePixels, kExRoomW,     kExRoomH,     2,
                                   kExLeftPixels, kExTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kExTilePixels, kExRoomW, kExRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kExTilePixels, kExTileColour);
    const uint32 sky = tbSampleArena::AddPlainTile(w, kExTilePixels, kExSkyColour);
    const uint32 gate = tbSampleArena::AddPlainTile(w, kExTilePixels, kExGateColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, ExSolids(), kExTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, kHiddenLayer, gate, uv, ExGates(), kExTile));
    // A lit storm sky: the lightning paints actors black while it is dark.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "BG_Sky", sky, uv,
                                         {tbSamplePoints::Box(kLeft, kDuelRight, kTop, kTop - 24.0f)}, kExTile, 60.0f));
    return w;
}

tbLevelWriter ExLevel() {
    const std::vector<Shape> rooms = {
        {kExLeftPixels, kExTopPixels, kExRoomPixelsW, kExRoomPixelsH, 0, 0},
        {kExLeftPixels + kExRoomPixelsW, kExTopPixels, kExRoomPixelsW, kExRoomPixelsH, 0, 0}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(ExSolids(), {}, rooms, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("daveravEruzarBoss", kTypeBoss, kBossX, kFloorTop, {{"bossType", "1"}}, 0.0f)));
    tbLevelWriter::SpawnPoint area = tbSampleArena::Permanent(
        tbSamplePoints::At("devedid_storm", kExTypeLightningArea, 0.0f, 0.0f, {{"NOSTARTSTRIKE", "1"}}, 0.0f));
    area.param0 = float(kExRoomPixelsW);
    area.param1 = float(kExRoomPixelsH);
    w.AddSpawnPoint(area);
    // The duel's mirror comes out only when the hero nears its room, so the staged mirror is
    // the only one while the hero is in the first room.
    w.AddSpawnPoint(
        tbSamplePoints::At("daveravEruzarDuel", kTypeBoss, kDuelBossX, kFloorTop, {{"bossType", "0"}}, 0.0f));
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(kDuelStartMarker, 0, kDuelStartX, kFloorTop, {})));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) && tbSampleArena::WritePak(folder, kEncounterPak, kEncounterLevelPath, ExLevel(),
                                                                  kEncounterLayerPath, ExLayers(), error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) && tbToolFiles::MakeDirs(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BuildMirror(), error) &&
           tbToolFiles::Write(folder + "/" + kCardPath, BuildCard(), error);
}

}  // namespace tbSampleDaveravExBoss
