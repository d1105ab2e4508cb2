#include "tbSampleLightningSorcerer.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleLightningSorcerer {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// Which nodes a sequence's frames carry.
enum NodeKind : int { kNone = 0, kRobeOff = 1, kMotion = 2, kTrigger = 4, kTrigger2 = 8 };

struct Sequence {
    const char* name;
    int frames;
    int nodes = kNone;
};

constexpr unsigned kBoltColor = 0xffc06040u, kFlashColor = 0xfff0f0a0u, kWindColor = 0x80e0e0e0u;

/// Every sequence the boss plays, with its projectiles' looks and the teleport burst.
const std::vector<Sequence>& BossSequences() {
    static const std::vector<Sequence> sequences = {
        {"idle", 2},
        {"idleRobed", 2},
        {"idleRobedToCombat", 8, kRobeOff},
        {"idleCombat", 2},
        {"walk", 4},
        {"jump", kOnceFrames},
        {"jumpRise", kOnceFrames},
        {"fall", kOnceFrames},
        {"thrust", kOnceFrames},
        {"parry", kOnceFrames},
        {"lightningStrikeIdle", 2},
        {"lightningStrikeFlash", 2},
        {"combo1", kOnceFrames, kMotion | kTrigger},
        {"combo2", kOnceFrames, kMotion | kTrigger},
        {"combo2Air", kOnceFrames, kTrigger},
        {"combo2AirLand", kOnceFrames, kMotion},
        {"combo3", 18, kMotion | kTrigger | kTrigger2},
        {"teleportOutIntro", kOnceFrames},
        {"teleportOutIntroEX", kOnceFrames},
        {"teleportOutFlash", 2},
        {"teleportOutFlashZova", 2},
        {"teleportOutFlashAir", 2},
        {"teleportOutFlashAirZova", 2},
        {"teleportInFlash", 2},
        {"teleportInFlashZova", 2},
        {"teleportOutHold", 4},
        {"teleportExplosion", kOnceFrames},
        {"windChangeIntro", 8},
        {"windChangeIdle", 2},
        {"windChangeOutro", kOnceFrames},
        {"lightningBallSummon", kOnceFrames},
        {"death", 2},
        {"deathSpring", kOnceFrames},
        {"deathJumpBack", 2},
        {"deathLand", kOnceFrames},
        {"lightningWave", 2},
        {"lightningBall", 2},
    };
    return sequences;
}

std::vector<uint8> BuildBoss() {
    Writer w;
    constexpr int kW = 20, kH = 36;
    int frame = 0;
    for (const Sequence& s : BossSequences()) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, kBoltColor);
            p.pixels[size_t((frame * 5) % kW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kW * 0.5f, -float(kH));
            const bool last = i == s.frames - 1;
            if (s.nodes & kRobeOff) w.AddFrameNode(f, Node::Bool("robe_off", i == 2));
            if (s.nodes & kMotion) w.AddFrameNode(f, Node::Bool("motion", i < 2));
            if ((s.nodes & kTrigger) && last) w.AddFrameNode(f, Node::Point("trigger", kTriggerX, kTriggerY));
            // The last combo step throws its second wave from a frame of its own.
            if ((s.nodes & kTrigger2) && i == s.frames - 2) w.AddFrameNode(f, Node::Point("trigger2", kTriggerX, kTriggerY));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 16.0f, 8.0f, 16.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 16.0f, 8.0f, 16.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 16.0f, 9.0f, 17.0f));
    return w.Build();
}

/// A centred shape of one sequence.
std::vector<uint8> BuildSimple(const char* sequenceName, int frames, int width, int height, unsigned colour, float seconds) {
    Writer w;
    const int sequence = w.AddSequence(sequenceName);
    for (int i = 0; i < frames; ++i) {
        Writer::Picture p = Writer::SolidPicture(width, height, colour);
        p.pixels[size_t(i % width)] = 0xffffffffu;
        w.AddSequenceFrame(sequence, w.AddFrame(p, -width * 0.5f, -height * 0.5f), seconds);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, width * 0.5f, height * 0.5f));
    return w.Build();
}

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr unsigned kArenaTilePixels = 16;
constexpr unsigned kArenaW = 25, kArenaH = 15;
constexpr int kArenaPixelsW = int(kArenaW * kArenaTilePixels), kArenaPixelsH = int(kArenaH * kArenaTilePixels);
constexpr int kArenaLeftPixels = -kArenaPixelsW / 2, kArenaTopPixels = -kArenaPixelsH / 2;
constexpr float kArenaLeft = -20.0f, kArenaTop = 12.0f;
constexpr uint16 kArenaTile = 0x8001;
constexpr uint16 kTypePlayer = 1, kTypeBolt = 157;
constexpr unsigned kArenaTileColor = 0xff383048u;
/// The layers the fight names; only "PF" carries tiles.
constexpr const char* kArenaEmptyLayers[] = {"BG", "PF_DOOR"};

/// The floor and both walls.
std::vector<Shape> ArenaSolids() {
    return {Box(kArenaLeft, -kArenaLeft, kArenaFloorTop, kArenaFloorTop - 2.4f),
            Box(kArenaLeft, kArenaLeft + 1.6f, kArenaTop, kArenaFloorTop),
            Box(-kArenaLeft - 1.6f, -kArenaLeft, kArenaTop, kArenaFloorTop)};
}

tbLayerWriter ArenaLayers() {
    const tbSampleArena::Grid grid{kArenaTilePixels, kArenaW, kArenaH, 1, kArenaLeftPixels, kArenaTopPixels,
                                   kArenaLeft + 0.8f, kArenaTop - 0.8f};
    tbLayerWriter w(kArenaTilePixels, kArenaW, kArenaH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kArenaTilePixels, kArenaTileColor);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, ArenaSolids(), kArenaTile));
    for (const char* name : kArenaEmptyLayers) w.AddLayer(tbSampleArena::SolidLayer(grid, name, image, uv, {}, kArenaTile));
    return w;
}

tbLevelWriter ArenaLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, ArenaSolids()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{kArenaLeftPixels, kArenaTopPixels, kArenaPixelsW, kArenaPixelsH, 0, 0}}});
    const tbLevelWriter::SpawnPoint player = tbSampleArena::Permanent(tbSamplePoints::At("player", kTypePlayer, kArenaStartX, kArenaFloorTop, {}));
    w.AddSpawnPoint(player);
    const tbLevelWriter::SpawnPoint bolt = tbSampleArena::Permanent(tbSamplePoints::At("bolt", kTypeBolt, kArenaBoltX, kArenaFloorTop, {}));
    w.AddSpawnPoint(bolt);
    const tbLevelWriter::SpawnPoint start = tbSampleArena::Permanent(tbSamplePoints::At("player_start", 0, kArenaStartX, kArenaFloorTop, {}));
    w.AddMarker(start);
    // The places his summoned lightning balls fly to, spread across the room.
    const char* orbs[] = {"orb_0", "orb_1", "orb_2", "orb_3", "orb_4", "orb_5"};
    for (int i = 0; i < 6; ++i) {
        w.AddMarker(tbSamplePoints::At(orbs[i], 0, -14.0f + 5.6f * float(i), kArenaFloorTop + 6.4f, {}));
    }
    return w;
}

bool WriteArena(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers = ArenaLayers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kArenaLevelPath, ArenaLevel().Build(), false, error) &&
           pak.AddFile(kArenaLayerPath, layers, false, error) && pak.WriteFile(folder + "/" + kArenaPak, error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/effects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kBoltPath, BuildBoss(), error) &&
           tbToolFiles::Write(folder + "/" + kBoltProjectilePath,
                              BuildSimple("lightningBolt", 2, 32, 8, kFlashColor, 0.05f), error) &&
           tbToolFiles::Write(folder + "/" + kIntroLightningPath,
                              BuildSimple("introStrike", 6, 16, 96, kFlashColor, 0.05f), error) &&
           tbToolFiles::Write(folder + "/" + kWindPath, BuildSimple("wind", 8, 64, 16, kWindColor, 0.1f), error) &&
           WriteArena(folder, error);
}

}  // namespace tbSampleLightningSorcerer
