#include "tbSampleRirozudoBoss.h"

#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDebris.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleRirozudoBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

struct RzkSequence {
    const char* name;
    int frames;
    /// The bool node its action frame carries, or null.
    const char* action;
};

constexpr int kLoop = 2;

/// Every sequence the knight plays; the anchor head, its links and the broken anchor are in the
/// same bundle.
const RzkSequence kKnight[] = {
    {"idle", kLoop, nullptr},
    {"idleStanding", kLoop, nullptr},
    {"death", kLoop, nullptr},
    {"deathLand", kOnceFrames, nullptr},
    {"shootFwdAnchor", kOnceFrames, "shoot"},
    {"shootFwdAirAnchor", kOnceFrames, "shoot"},
    {"shootFwdHold", kLoop, nullptr},
    {"shootFwdAirHold", kLoop, nullptr},
    {"shootUpAnchor", kOnceFrames, "shoot"},
    {"shootUpHold", kLoop, nullptr},
    {"shootDownAnchor", kOnceFrames, "shoot"},
    {"shootDownHold", kLoop, nullptr},
    {"shootFwd", kOnceFrames * 2, "shoot"},
    {"shootFwdLoop", kOnceFrames, "shoot"},
    {"shootFwdLoopDone", kOnceFrames, nullptr},
    {"shootReady", kLoop, nullptr},
    {"shootUp", kOnceFrames * 2, nullptr},
    {"moveUp", kLoop, nullptr},
    {"moveDown", kLoop, nullptr},
    {"moveFwd", kLoop, nullptr},
    {"moveBack", kLoop, nullptr},
    {"groundSlamIntro", kLoop, nullptr},
    {"groundSlamImpact", kOnceFrames, nullptr},
    {"chestToss", kOnceFrames, "chest_toss"},
    {"run", kLoop, nullptr},
    {"skid", kLoop, nullptr},
    {"jumpRise", kLoop, nullptr},
    {"slamFall", kLoop, nullptr},
    {"fall", kLoop, nullptr},
    {"grab", kOnceFrames, nullptr},
    {"grabThrow", kOnceFrames, "throw"},
    {"dodgeRollIntro", kLoop, nullptr},
    {"dodgeRoll", kOnceFrames, nullptr},
    {"thumbsDown", kOnceFrames, nullptr},
    {"celebrateIntro", kOnceFrames, nullptr},
    {"celebrate", kLoop, nullptr},
    {"flung", kLoop, nullptr},
    {"anchor", kLoop, nullptr},
    {"chain", kLoop, nullptr},
    {"anchorDeath", kLoop, nullptr},
};

bool IsAnchorPiece(const char* name) {
    return std::strcmp(name, "anchor") == 0 || std::strcmp(name, "chain") == 0 || std::strcmp(name, "anchorDeath") == 0;
}

std::vector<uint8> BuildKnight(const char* path, unsigned colour) {
    Writer w;
    constexpr int kW = 24, kH = 32;
    int frame = 0;
    for (const RzkSequence& s : kKnight) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, colour);
            p.pixels[size_t((frame * 3) % kW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kW * 0.5f, -float(kH));
            // The anchor's head is a small box of its own; the knight's frames carry his body.
            if (IsAnchorPiece(s.name)) {
                w.AddFrameNode(f, Node::Rect("world_collision", 0.0f, 0.0f, kAnchorHalf, kAnchorHalf));
            } else {
                w.AddFrameNode(f, Node::Rect("world_collision", 0.0f, kBodyHalfY, kBodyHalfX, kBodyHalfY));
            }
            w.AddFrameNode(f, Node::Point("gun_point", kGunX, kGunY));
            w.AddFrameNode(f, Node::Point("chest_point", kGunX, kGunY + 6.0f));
            w.AddFrameNode(f, Node::Point("held_point", kGunX - 4.0f, kGunY + 8.0f));
            if (s.action && i == kActionFrame) w.AddFrameNode(f, Node::Bool(s.action, true));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, kBodyHalfY, kBodyHalfX, kBodyHalfY));
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

struct RzkPiece {
    const char* path;
    int width, height;
    unsigned colour;
    std::vector<RzkSequence> sequences;
};

const RzkPiece kPieces[] = {
    {"enemies/rirozudoRuzezeCoinShot.anb", 16, 16, 0xffe0c040u, {{"roll", kLoop, nullptr}}},
    {"objects/coinWave.anb",
     32,
     24,
     0xfff0d060u,
     {{"coinSplash", kOnceFrames, nullptr}, {"coinWaveIntro", kOnceFrames, nullptr}, {"coinWave", kLoop, nullptr}}},
    {"objects/vortexChest.anb",
     20,
     18,
     0xff905020u,
     {{"closedIdle", kLoop, nullptr},
      {"open", kOnceFrames, nullptr},
      {"openIdle", kLoop, nullptr},
      {"vortex", kLoop, nullptr},
      {"close", kOnceFrames, nullptr}}},
    {"objects/wokenk.anb",
     16,
     16,
     0xff80e0ffu,
     {{"idle", kLoop, nullptr}, {"pop", kOnceFrames, nullptr}, {"bubbless", kLoop, nullptr}}},
    {"battle/wokenk.anb",
     16,
     16,
     0xff80c0ffu,
     {{"idle", kLoop, nullptr},
      {"pop", kOnceFrames, nullptr},
      {"bubbless", kLoop, nullptr},
      {"shoot", kLoop, nullptr}}},
    {"effects/sandPoofAnchor.anb", 32, 16, 0xffd0b080u, {{"idle", kOnceFrames, nullptr}}},
};

std::vector<uint8> BuildPiece(const RzkPiece& piece) {
    Writer w;
    int frame = 0;
    for (const RzkSequence& s : piece.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(piece.width, piece.height, piece.colour);
            p.pixels[size_t((frame * 3) % piece.width)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -piece.width * 0.5f, -piece.height * 0.5f);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

// --- The challenge arena ----------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kRzkTilePixels = 16;
constexpr uint32 kRzkRoomW = 25, kRzkRoomH = 15;
constexpr int32 kRzkRoomPixelsW = int32(kRzkRoomW * kRzkTilePixels),
                kRzkRoomPixelsH = int32(kRzkRoomH * kRzkTilePixels);
constexpr int32 kRzkLeftPixels = -kRzkRoomPixelsW / 2, kRzkTopPixels = -kRzkRoomPixelsH / 2;
constexpr float kRzkLeft = -20.0f, kRzkTop = 12.0f;
constexpr uint16 kRzkTile = 0x8001;
constexpr unsigned kRzkTileColour = 0xff305868u, kRzkHiddenColour = 0xff203040u, kRzkWaterColour = 0xff2060c0u;

std::vector<Shape> ArenaSolids() { return tbSampleArena::WalledFloor(kRzkLeft, kRzkTop, kFloorTop); }

tbLayerWriter ArenaLayers() {
    tbSampleArena::Grid grid{kRzkTilePixels, kRzkRoomW,     kRzkRoomH,       1,
                             kRzkLeftPixels, kRzkTopPixels, kRzkLeft + 0.8f, kRzkTop - 0.8f};
    // The backdrop and the water fill the room: at a quarter tile they overflow the buffers.
    grid.finestTilePixels = kRzkTilePixels / 2;
    tbLayerWriter w(kRzkTilePixels, kRzkRoomW, kRzkRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kRzkTilePixels, kRzkTileColour);
    const uint32 hidden = tbSampleArena::AddPlainTile(w, kRzkTilePixels, kRzkHiddenColour);
    const uint32 water = tbSampleArena::AddPlainTile(w, kRzkTilePixels, kRzkWaterColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, ArenaSolids(), kRzkTile));
    w.AddLayer(tbSampleArena::BackdropLayer(w, grid, uv, kRzkTile));
    // The wall that hides the knight's side of the room until it slides away.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_HIDDEN", hidden, uv,
                                         {Box(kBossX - 4.8f, kBossX + 6.4f, kFloorTop + 6.4f, kFloorTop)}, kRzkTile,
                                         -1.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_WATER_RZK", water, uv,
                                         {Box(kRzkLeft + 1.6f, -kRzkLeft - 1.6f, kRzkTop - 3.2f, kFloorTop)}, kRzkTile,
                                         tbSampleArena::kBehindHeroDepth + 20.0f));
    return w;
}

/// A collision layer's flags for bodies of no category: built, and touching nothing.
constexpr uint32 kBodiesTouchingNothing = 0x2 | 0x8;

tbLevelWriter ArenaLevel() {
    const std::vector<Shape> rooms = {{kRzkLeftPixels, kRzkTopPixels, kRzkRoomPixelsW, kRzkRoomPixelsH, 0, 0}};
    // The water's own layer of bodies: a level keeps a layer only with a body, and this one's
    // touches nothing, so that only the picture moves.
    const std::vector<tbLevelWriter::CollisionLayer> layers = {
        {"water_RZK", 0, kBodiesTouchingNothing, {Box(kRzkLeft + 1.6f, kRzkLeft + 3.2f, kFloorTop, kFloorTop - 1.6f)}}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(ArenaSolids(), layers, rooms, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("rirozudoBoss", kTypeBoss, kBossX, kFloorTop, {})));
    return w;
}

bool WriteArena(const std::string& folder, std::string* error) {
    for (const char* hero : kChallengeHeroes) {
        const std::string name = std::string(kChallengeStem) + hero;
        const std::string level = "levels/challenge/" + name;
        if (!tbSampleArena::WritePak(folder, (name + ".pak").c_str(), (level + ".lvb").c_str(), ArenaLevel(),
                                     (level + ".ltb").c_str(), ArenaLayers(), error))
            return false;
    }
    tbLevelWriter encounter = ArenaLevel();
    encounter.AddSpawnPoint(tbSampleArena::EncounterExit(tbSampleArena::kEncounterExitX, kFloorTop));
    const std::string name = kKingEncounterStem;
    const std::string level = "levels/coreZova/" + name;
    return tbSampleArena::WritePak(folder, (name + ".pak").c_str(), (level + ".lvb").c_str(), encounter,
                                   (level + ".ltb").c_str(), ArenaLayers(), error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    static const unsigned kLookColours[] = {0xff3b1222u, 0xff3b2250u, 0xff2b3262u, 0xff5b4250u};
    for (const char* dir : {"enemies", "objects", "battle", "effects"}) {
        if (!tbToolFiles::MakeDirs(folder + "/" + dir, error)) return false;
    }
    for (size_t i = 0; i < sizeof(kBossLooks) / sizeof(kBossLooks[0]); ++i) {
        if (!tbToolFiles::Write(folder + "/" + kBossLooks[i], BuildKnight(kBossLooks[i], kLookColours[i]), error))
            return false;
    }
    for (const RzkPiece& piece : kPieces) {
        if (!tbToolFiles::Write(folder + "/" + piece.path, BuildPiece(piece), error)) return false;
    }
    return WriteArena(folder, error);
}

}  // namespace tbSampleRirozudoBoss
