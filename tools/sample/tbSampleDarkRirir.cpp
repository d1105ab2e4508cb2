#include "tbSampleDarkRirir.h"

#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleRirir.h"
#include "tbToolFiles.h"

namespace tbSampleDarkRirir {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

/// His fight, his scenes' closing poses and the burning he shows on his second sprite.
constexpr Sequence kBossSequences[] = {
    {"idleCombat", 2, 0.2f},
    {"idleStandingToCombat", 3, 0.1f},
    {"idle", 2, 0.3f},
    {"teleport", 2, 0.1f},
    {"teleportFlame", 3, 0.1f},
    {"jumpRise", 1, 0.2f},
    {"jumpFall", 1, 0.2f},
    {"run", 4, 0.08f},
    {"slashIntro", 2, 0.08f},
    {"slash", 3, 0.08f},
    {"slashHold", 2, 0.1f},
    {"throw", 3, 0.1f},
    {"throwAir", 3, 0.1f},
    {"catchAir", 2, 0.1f},
    {"diveKick", 2, 0.1f},
    {"kickLand", 2, 0.1f},
    {"kickRebound", 2, 0.1f},
    {"wallGrab", 2, 0.1f},
    {"death", 2, 0.2f},
    {"deathFlip", 2, 0.1f},
    {"deathLand", 2, 0.2f},
    {"deathIdle", 2, 0.3f},
    {"transformFireIntro", 3, 0.15f},
    {"transformFire", 2, 0.1f},
    {"transformFireOutro", 3, 0.15f},
};
/// The acolyte's transformation before his fire form.
constexpr Sequence kTransformSequences[] = {
    {"jumpFallNoBoom", 1, 0.2f},     {"stumble", 4, 0.15f},        {"idleEmbarrassed", 2, 0.3f},
    {"idleStandingNoBoom", 2, 0.3f}, {"transformIntro1", 2, 0.1f}, {"transformIntro2", 2, 0.06f},
    {"transform", 2, 0.05f},
};

constexpr unsigned kBossColour = 0xff402060u, kTransformColour = 0xff6a3080u, kBoomerangColour = 0xff9040c0u;
constexpr int kBossW = 16, kBossH = 30, kBoomerangSize = 24;
/// The hand the boomerang leaves from, in pixels from his feet (y up).
constexpr float kHandX = 12.0f, kHandY = 20.0f;
/// The stumble slows on its second frame and stops on its third.
constexpr int kSlowFrame = 1, kStopFrame = 2;
/// The pulse shows six frames; every other one fires.
constexpr int kPulseFrames = 6;

void AddFigure(Writer& out, const Sequence* sequences, size_t count, unsigned colour, int& n) {
    for (size_t k = 0; k < count; ++k) {
        const Sequence& s = sequences[k];
        const int sequence = out.AddSequence(s.name);
        const bool throwing = std::strcmp(s.name, "throw") == 0 || std::strcmp(s.name, "throwAir") == 0;
        const bool stumbling = std::strcmp(s.name, "stumble") == 0;
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kBossW, kBossH, colour, n++), -kBossW * 0.5f,
                                           -float(kBossH));
            tbSampleRirir::AddBodyBoxes(out, frame, 0.0f, kBossH * 0.5f, kBossW * 0.5f, kBossH * 0.5f);
            if (throwing && i == kThrowFrame) out.AddFrameNode(frame, Node::Point("throw", kHandX, kHandY));
            if (stumbling && i == kSlowFrame) out.AddFrameNode(frame, Node::Bool("slow", true));
            if (stumbling && i == kStopFrame) out.AddFrameNode(frame, Node::Bool("stop", true));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
}

std::vector<uint8> BossBundle() {
    Writer out;
    int n = 0;
    AddFigure(out, kBossSequences, std::size(kBossSequences), kBossColour, n);
    // The boomerang spins, and pulses where it sticks, in his bundle.
    const int spin = out.AddSequence("boomerangSpin");
    for (int i = 0; i < 2; ++i) {
        const int frame =
            out.AddFrame(Writer::DiscPicture(kBoomerangSize, kBoomerangColour - unsigned(i) * 0x00201000u),
                         -kBoomerangSize * 0.5f, -kBoomerangSize * 0.5f);
        tbSampleRirir::AddBodyBoxes(out, frame, 0.0f, 0.0f, kBoomerangSize * 0.5f, kBoomerangSize * 0.5f);
        out.AddSequenceFrame(spin, frame, 0.05f);
    }
    const int pulse = out.AddSequence("boomerangPulse");
    for (int i = 0; i < kPulseFrames; ++i) {
        const int frame = out.AddFrame(Writer::DiscPicture(kBoomerangSize, 0xffffffffu - unsigned(i) * 0x00101010u),
                                       -kBoomerangSize * 0.5f, -kBoomerangSize * 0.5f);
        tbSampleRirir::AddBodyBoxes(out, frame, 0.0f, 0.0f, kBoomerangSize * 0.5f, kBoomerangSize * 0.5f);
        out.AddFrameNode(frame, Node::Bool("projectile", true));
        out.AddSequenceFrame(pulse, frame, 0.1f);
    }
    return out.Build();
}

/// The fire form's flames, small green tongues.
std::vector<uint8> FlameBundle() {
    Writer out;
    const int flame = out.AddSequence("flame");
    for (int i = 0; i < 3; ++i) {
        const int frame =
            out.AddFrame(Writer::DiscPicture(6 - i, 0xff9cf858u - unsigned(i) * 0x00102000u), -3.0f, -3.0f);
        out.AddSequenceFrame(flame, frame, 0.08f);
    }
    return out.Build();
}

std::vector<uint8> TransformBundle() {
    Writer out;
    int n = 0;
    AddFigure(out, kTransformSequences, std::size(kTransformSequences), kTransformColour, n);
    return out.Build();
}

// --- The room ------------------------------------------------------------------------------------

constexpr uint16 kTypeBoss = 270;
constexpr unsigned kTileColour = 0xff483a5au;
/// The room's walls stand just outside the view, their faces 20 either side of its centre and
/// 1.6 thick: carried off, he leaves the room to a hero who walks to the view's edge, and a wall
/// inside the view would stop him short of it.
constexpr float kWallX = 20.0f + 1.6f, kRoomTop = 12.0f;
/// The boss wall closes the fight 18.4 either side of the centre, inside the view, and hangs
/// this far above that place while it is open.
constexpr float kBossWallX = 18.4f, kBossWallLift = 8.0f;

std::vector<tbLevelWriter::Shape> Solids() { return tbSampleArena::WalledFloor(-kWallX, kRoomTop, kFloorTop); }

tbLevelWriter Level() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(), {}, {tbSampleArena::OneRoomRect()}, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("darkRirir", kTypeBoss, kBossX, kFloorTop, {})));
    tbSampleRirir::AddWallBlockers(w, kWallX);
    return w;
}

std::vector<tbLevelWriter::Shape> BossWall() {
    const float bottom = kFloorTop + kBossWallLift, top = bottom + 6.4f;
    return {tbSamplePoints::Box(-kBossWallX, -kBossWallX + 1.6f, top, bottom),
            tbSamplePoints::Box(kBossWallX - 1.6f, kBossWallX, top, bottom)};
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/enemies", error) && tbToolFiles::MakeDir(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BossBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kTransformPath, TransformBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kFlamePath, FlameBundle(), error);
}

bool Write(const std::string& folder, std::string* error) {
    const std::string stem = kEncounterStem;
    std::vector<tbSampleArena::NamedSolids> bossWall(1);
    bossWall[0].name = "PF_BOSS_WALL";
    bossWall[0].solids = BossWall();
    return WriteBundles(folder, error) &&
           tbSampleArena::WritePak(folder, kEncounterPak, (stem + ".lvb").c_str(), Level(), (stem + ".ltb").c_str(),
                                   tbSampleArena::OneRoomLayers(Solids(), kTileColour, bossWall), error);
}

}  // namespace tbSampleDarkRirir
