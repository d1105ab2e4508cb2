#include "tbSampleDaveravBoss.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleDaveravBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

struct DdkSequence {
    const char* name;
    int frames;
    /// The bool node its action frame carries, or null.
    const char* action;
};

constexpr int kLoop = 2;
/// The summon's open loop: long enough for its three skeletons at a skeleton every half second.
constexpr int kSummonFrames = 8;
/// The knight's body in pixels (feet at the origin) and his boxes (half sizes).
constexpr int kBodyW = 28, kBodyH = 36;
constexpr float kBodyHalfX = 10.0f, kBodyHalfY = 16.0f;
constexpr int kScytheSize = 24;
constexpr float kScytheHalf = 10.0f;

const DdkSequence kKnight[] = {
    {"idle", kLoop, nullptr},
    {"flyForward", kLoop, nullptr},
    {"flyBackward", kLoop, nullptr},
    {"throw", kOnceFrames, "throw_frame"},
    {"idleNoScythe", kLoop, nullptr},
    {"attackRecovery", kOnceFrames, nullptr},
    {"teleportOut", kOnceFrames, nullptr},
    {"teleportIn", kOnceFrames, nullptr},
    {"attackIntro", kOnceFrames, nullptr},
    {"attackMove", kLoop, nullptr},
    {"attack", kOnceFrames, nullptr},
    {"summonIntro", kOnceFrames, nullptr},
    {"summonOpen", kSummonFrames, nullptr},
    {"summonClosed", kLoop, nullptr},
    {"summonOutro", kOnceFrames, nullptr},
    {"fistClench", kOnceFrames, "detonate"},
    {"death", kLoop, nullptr},
    {"deathLand", kOnceFrames, nullptr},
    {"scytheSpin", kLoop, "scytheSpin"},
};

/// The table's figure: seated (with the table's shared idle, wait and hang sequences), flung
/// and standing.
const DdkSequence kEating[] = {
    {"idle", kLoop, nullptr},   {"timeOut", kOnceFrames, nullptr}, {"react", kOnceFrames, nullptr},
    {"hangOn", kLoop, nullptr}, {"flung", kLoop, nullptr},         {"idleStanding", kLoop, nullptr},
};

std::vector<uint8> BuildKnight(unsigned colour) {
    Writer w;
    int frame = 0;
    for (const DdkSequence& s : kKnight) {
        const int sequence = w.AddSequence(s.name);
        const bool scythe = std::strcmp(s.name, "scytheSpin") == 0;
        const int width = scythe ? kScytheSize : kBodyW, height = scythe ? kScytheSize : kBodyH;
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(width, height, scythe ? 0xffc0c0d0u : colour);
            p.pixels[size_t((frame * 3) % width)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -width * 0.5f, scythe ? -height * 0.5f : -float(height) * 0.5f);
            if (scythe) {
                // The thrown blade: it strikes, and has nothing to be struck.
                w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, 0.0f, kScytheHalf, kScytheHalf));
                w.AddFrameNode(f, Node::Bool("scytheSpin", true));
            } else {
                w.AddFrameNode(f, Node::Rect("world_collision", 0.0f, 0.0f, kBodyHalfX, kBodyHalfY));
                w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, 0.0f, kBodyHalfX, kBodyHalfY));
                w.AddFrameNode(f, Node::Rect("defense_collision", 0.0f, 0.0f, kBodyHalfX + 2.0f, kBodyHalfY + 2.0f));
                if (s.action && i == kActionFrame) w.AddFrameNode(f, Node::Bool(s.action, true));
            }
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kBodyHalfX, kBodyHalfY));
    return w.Build();
}

std::vector<uint8> BuildEating(unsigned colour) {
    Writer w;
    int frame = 0;
    for (const DdkSequence& s : kEating) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kBodyW, kBodyH, colour);
            p.pixels[size_t((frame * 5) % kBodyW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kBodyW * 0.5f, -float(kBodyH));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

// --- The challenge arena ----------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;

constexpr uint32 kDdkTilePixels = 16;
constexpr uint32 kDdkRoomW = 25, kDdkRoomH = 15;
constexpr int32 kDdkRoomPixelsW = int32(kDdkRoomW * kDdkTilePixels),
                kDdkRoomPixelsH = int32(kDdkRoomH * kDdkTilePixels);
constexpr int32 kDdkLeftPixels = -kDdkRoomPixelsW / 2, kDdkTopPixels = -kDdkRoomPixelsH / 2;
constexpr uint16 kDdkTile = 0x8001;
constexpr uint16 kDdkTypeLightningArea = 126;
constexpr unsigned kDdkTileColour = 0xff281838u, kDdkSkyColour = 0xff705c90u;

std::vector<Shape> ArenaSolids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

tbLayerWriter ArenaLayers() {
    const tbSampleArena::Grid grid{kDdkTilePixels, kDdkRoomW,     kDdkRoomH,    1,
                                   kDdkLeftPixels, kDdkTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kDdkTilePixels, kDdkRoomW, kDdkRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kDdkTilePixels, kDdkTileColour);
    const uint32 sky = tbSampleArena::AddPlainTile(w, kDdkTilePixels, kDdkSkyColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, ArenaSolids(), kDdkTile));
    // A lit storm sky: the lightning paints actors black while it is dark.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "BG_Sky", sky, uv,
                                         {tbSamplePoints::Box(kLeft, -kLeft, kTop, kTop - 24.0f)}, kDdkTile, 60.0f));
    return w;
}

tbLevelWriter ArenaLevel() {
    const std::vector<Shape> rooms = {{kDdkLeftPixels, kDdkTopPixels, kDdkRoomPixelsW, kDdkRoomPixelsH, 0, 0}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(ArenaSolids(), {}, rooms, kStartX, kFloorTop);
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("daveravEruzarBoss", kTypeBoss, kBossX, kBossY, {}, 0.0f)));
    tbLevelWriter::SpawnPoint storm = tbSampleArena::Permanent(
        tbSamplePoints::At("devedid_storm", kDdkTypeLightningArea, 0.0f, 0.0f, {{"NOSTARTSTRIKE", "1"}}, 0.0f));
    storm.param0 = float(kDdkRoomPixelsW);
    storm.param1 = float(kDdkRoomPixelsH);
    w.AddSpawnPoint(storm);
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "skeleton_%d", i);
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(name, 0, kSkeletonX[i], kFloorTop, {})));
    }
    return w;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    static const unsigned kLookColours[] = {0xff00188cu, 0xff30288cu, 0xff1c3c6cu, 0xff40186cu};
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (size_t i = 0; i < sizeof(kBossLooks) / sizeof(kBossLooks[0]); ++i) {
        if (!tbToolFiles::Write(folder + "/" + kBossLooks[i], BuildKnight(kLookColours[i]), error)) return false;
    }
    for (size_t i = 0; i < sizeof(kEatingLooks) / sizeof(kEatingLooks[0]); ++i) {
        if (!tbToolFiles::Write(folder + "/" + kEatingLooks[i], BuildEating(kLookColours[i]), error)) return false;
    }
    return true;
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) &&
           tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, ArenaLevel(), kChallengeLayerPath,
                                   ArenaLayers(), error);
}

}  // namespace tbSampleDaveravBoss
