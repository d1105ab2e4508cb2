#include "tbSampleGorvinBoss.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleGorvinBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

struct Sequence {
    const char* name;
    int frames;
};

constexpr unsigned kArmourColor = 0xff3070c0u, kActorColor = 0xff4080d0u;

/// Every sequence the double plays in the fight, its introduction and its victory.
constexpr Sequence kSequences[] = {
    {"idle", 2},
    {"idleDown", 2},
    {"fall", 2},
    {"jumpRise", 2},
    {"runLoop", 4},
    {"skid", kOnceFrames},
    {"digSlashBoss", kOnceFrames},
    {"downThrust", 2},
    {"phaseOutIntro", kOnceFrames},
    {"phaseOutIdle", 2},
    {"wandShoot", kOnceFrames},
    {"itemThrow", kOnceFrames},
    {"drink", kOnceFrames},
    {"hornBlowIntro", 2},
    {"hornBlowSmall", 2},
    {"getHit", kOnceFrames},
    {"death", kOnceFrames},
    {"chargeSlashIdle", 2},
    {"chargeSlashInchLeft", 2},
    {"chargeSlashInchRight", 2},
    {"chargeSlashRelease", kOnceFrames},
    {"celebrate", 2},
};

std::vector<uint8> BuildDouble(unsigned colour) {
    Writer w;
    constexpr int kW = 16, kH = 24;
    int frame = 0;
    for (const Sequence& s : kSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, colour);
            p.pixels[size_t((frame * 3) % kW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kW * 0.5f, -float(kH));
            w.AddFrameNode(f, Node::Point("projectile_point", kNodeX, kNodeY));
            w.AddFrameNode(f, Node::Point("anchor_throw", kNodeX, kNodeY + 4.0f));
            w.AddFrameNode(f, Node::Point("throw_point", kNodeX, kNodeY));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision_boss", 0.0f, 10.0f, 5.0f, 10.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 8.0f, 10.0f, 8.0f, 10.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 10.0f, 6.0f, 11.0f));
    return w.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/player", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BuildDouble(kArmourColor), error) &&
           tbToolFiles::Write(folder + "/" + kActorPath, BuildDouble(kActorColor), error);
}

}  // namespace tbSampleGorvinBoss
