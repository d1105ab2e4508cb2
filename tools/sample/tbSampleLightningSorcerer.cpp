#include "tbSampleLightningSorcerer.h"

#include <vector>

#include "tbAnbBundleWriter.h"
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
           tbToolFiles::Write(folder + "/" + kWindPath, BuildSimple("wind", 8, 64, 16, kWindColor, 0.1f), error);
}

}  // namespace tbSampleLightningSorcerer
