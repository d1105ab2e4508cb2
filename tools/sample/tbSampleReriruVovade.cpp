#include "tbSampleReriruVovade.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleReriruVovade {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr unsigned kBossColour = 0xff4070b0u;
constexpr unsigned kShieldColour = 0xff30a0d0u;
constexpr unsigned kBlockColour = 0xff406080u;
constexpr unsigned kPillarColour = 0xff8098a8u;
constexpr int kBossW = 16, kBossH = 32;

using tbSampleParts::Sequence;
/// Her sequences: the fight's, the scenes' and the variants for the shields in flight.
/// "runNoSmall" is left out, so a toss of the small shield shows the plain run.
constexpr Sequence kBossSequences[] = {
    {"idle", 2, 0.2f},          {"block", 2, 0.2f},
    {"jumpRise", 1, 0.2f},      {"jumpRiseBlock", 1, 0.2f},
    {"jumpFall", 1, 0.2f},      {"jumpFallDizadiBlock", 1, 0.2f},
    {"run", 4, 0.1f},           {"runBlock", 4, 0.1f},
    {"bash", 2, 0.1f},          {"shoulderBashWindUp", 3, 0.1f},
    {"shoulderBash", 2, 0.1f},  {"death", 2, 0.2f},
    {"deathLand", 2, 0.2f},     {"idleNoDizadis", 2, 0.2f},
    {"idleNoBig", 2, 0.2f},     {"idleNoSmall", 2, 0.2f},
    {"runNoBig", 4, 0.1f},      {"runNoDizadis", 4, 0.1f},
    {"jumpFallNoBig", 1, 0.2f}, {"blockNoSmall", 2, 0.2f},
};
/// The tosses: the shield leaves her hand on the second of three frames.
constexpr const char* kTosses[] = {"tossBigDizadi", "tossSmallDizadi"};

Writer::Picture Striped(int w, int h, unsigned colour, int stripe) {
    Writer::Picture p = Writer::SolidPicture(w, h, colour);
    for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + stripe % (w - 2) + 1)] = 0xffe0e0e0u;
    return p;
}

std::vector<uint8> BossBundle() {
    Writer out;
    const float left = -kBossW * 0.5f, top = -float(kBossH);
    int n = 0;
    for (const Sequence& s : kBossSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            out.AddSequenceFrame(sequence, out.AddFrame(Striped(kBossW, kBossH, kBossColour, n++ * 3), left, top),
                                 s.seconds);
        }
    }
    for (const char* toss : kTosses) {
        const int sequence = out.AddSequence(toss);
        for (int i = 0; i < 3; ++i) {
            const int f = out.AddFrame(Striped(kBossW, kBossH, kBossColour, n++ * 3), left, top);
            if (i == 1) out.AddFrameNode(f, Node::Point("throw", kThrowX, kThrowY));
            out.AddSequenceFrame(sequence, f, 0.1f);
        }
    }
    const int big = out.AddSequence("bigDizadi");
    out.AddSequenceFrame(big, out.AddFrame(Writer::DiscPicture(20, kShieldColour), -10.0f, -10.0f), 1.0f);
    const int small = out.AddSequence("smallDizadi");
    out.AddSequenceFrame(small, out.AddFrame(Writer::DiscPicture(8, kShieldColour), -4.0f, -4.0f), 1.0f);
    const float cy = kBossH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, kBossW * 0.5f, kBossH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, kBossW * 0.5f, kBossH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, kBossW * 0.5f + 1.0f, kBossH * 0.5f + 1.0f));
    return out.Build();
}

/// One looping sequence of one box, with the boxes the body and the combat read.
std::vector<uint8> BoxBundle(const char* sequence, int w, int h, unsigned colour, bool standing) {
    Writer out;
    const int s = out.AddSequence(sequence);
    out.AddSequenceFrame(
        s, out.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, standing ? -float(h) : -h * 0.5f), 1.0f);
    const float cy = standing ? h * 0.5f : 0.0f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    return out.Build();
}

constexpr unsigned kVovaColour = 0xff50a040u;
constexpr int kVovaW = 12, kVovaH = 24;
/// His sequences: those that play once have two frames, so a test sees them run out.
constexpr Sequence kVovaSequences[] = {
    {"idle", 2, 0.2f},
    {"interjectIdle", 2, 0.2f},
    {"run", 4, 0.1f},
    {"jumpRise", 1, 0.2f},
    {"jumpFall", 1, 0.2f},
    {"wallGrabJump", 2, 0.1f},
    {"wallGrabIntro", 2, 0.1f},
    {"wallGrabIdle", 2, 0.2f},
    {"wallGrabOutro", 2, 0.1f},
    {"wallGrabFlip", 2, 0.1f},
    {"backStep", 2, 0.1f},
    {"watchingIntro", 2, 0.1f},
    {"watchingPause", 2, 0.2f},
    {"watchingLookBack", 2, 0.2f},
    {"watching", 2, 0.2f},
    {"watchingShakeHead", 2, 0.2f},
    {"getHit", 2, 0.1f},
    {"hitWall", 2, 0.1f},
    {"hitWallFall", 2, 0.1f},
    {"hitWallLand", 2, 0.1f},
    {"mourn", 2, 0.2f},
    {"death", 2, 0.2f},
    // The sepia scenes' sitting poses; his throw at the camp fire lets go on frame 15.
    {"sitIntro", 2, 0.2f},
    {"sitting", 2, 0.2f},
    {"sittingLookBack", 2, 0.2f},
    {"sittingCampfire", 2, 0.2f},
    {"sittingCampfireThrow", 18, 0.05f},
};

std::vector<uint8> VovaBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kVovaSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            out.AddSequenceFrame(
                sequence, out.AddFrame(Striped(kVovaW, kVovaH, kVovaColour, n++ * 3), -kVovaW * 0.5f, -float(kVovaH)),
                s.seconds);
        }
    }
    const float cy = kVovaH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, kVovaW * 0.5f, kVovaH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, kVovaW * 0.5f, kVovaH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, kVovaW * 0.5f, kVovaH * 0.5f));
    return out.Build();
}

// --- The arenas -----------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeBreakBlock = 165, kTypeBoss = 245, kTypePartner = 287, kTypeScene = 273;
constexpr unsigned kTileColour = 0xff607080u;

/// The floor and both walls.
std::vector<Shape> Solids() { return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop); }

tbLayerWriter Layers() {
    tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    // Its floor's blocks break out of the usual tiles.
    grid.finestTilePixels = grid.tilePixels;
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, Solids(), kTile));
    return w;
}

tbLevelWriter Level(bool sepia) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        Solids(), {}, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kFloorTop);
    using tbSampleArena::Permanent;
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("vova", kTypePartner, kPartnerX, kFloorTop, {})));
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("reriruVovade", kTypeBoss, kBossX, kFloorTop, {})));
    // The sepia stage opens with the camp talk and the caltrops gift.
    if (sepia) w.AddSpawnPoint(Permanent(tbSamplePoints::At("sepiaScene", kTypeScene, kStartX, kFloorTop, {})));
    // The floor's top tiles over the middle are break blocks: a block stands 0.8 below its
    // tile's centre.
    const float firstX = -0.8f * float(kFloorBlocks - 1);
    for (int i = 0; i < kFloorBlocks; ++i) {
        w.AddSpawnPoint(Permanent(tbSamplePoints::At("floor_" + std::to_string(i), kTypeBreakBlock,
                                                     firstX + 1.6f * float(i), kFloorTop - 1.6f, {}, 0.0f)));
    }
    return w;
}

bool WriteArena(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
                bool sepia, std::string* error) {
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, Level(sepia).Build(), false, error) && pak.AddFile(layerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BossBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBlockPath, BoxBundle("Default", 16, 16, kBlockColour, false), error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets_v2/sepia/animatedTiles", error) &&
           tbToolFiles::Write(folder + "/" + kPillarPath, BoxBundle("Default", 16, 96, kPillarColour, true), error) &&
           tbToolFiles::MakeDir(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kFigurePath, BoxBundle("fall", 16, 32, kBossColour, true), error) &&
           tbToolFiles::Write(folder + "/" + kVovaPath, VovaBundle(), error) &&
           WriteArena(folder, kChallengePak, kChallengeLevelPath, kChallengeLayerPath, false, error) &&
           WriteArena(folder, kSepiaPak, kSepiaLevelPath, kSepiaLayerPath, true, error);
}

}  // namespace tbSampleReriruVovade
