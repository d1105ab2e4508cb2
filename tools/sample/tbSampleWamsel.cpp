#include "tbSampleWamsel.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleWamsel {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

/// Every sequence the boss plays (the attack intros short, so that a fight runs briskly).
constexpr Sequence kWamselSequences[] = {
    {"flyingIdle", 2, 0.2f},        {"idle", 2, 0.2f},
    {"block", 2, 0.1f},             {"attackIntro", 3, 0.1f},
    {"attackAirIntro", 3, 0.1f},    {"attackLaugh", 2, 0.2f},
    {"blowUpIntro", 3, 0.1f},       {"blowUpLoop", 2, 0.1f},
    {"stabUpIntro", 3, 0.1f},       {"stabUpWalk", 2, 0.1f},
    {"stabUpOutro", 3, 0.1f},       {"attackBlowAwayIntro", 3, 0.1f},
    {"attackBlowAwayAirIntro", 3, 0.1f}, {"attackBlowAwayLoop", 2, 0.1f},
    {"attackBlowAwayAir", 2, 0.1f}, {"attackBlowAwayOutro", 3, 0.1f},
    {"attackBlowAwayAirOutro", 3, 0.1f}, {"attackLungeIntro", 3, 0.1f},
    {"attackLungeAirIntro", 3, 0.1f}, {"attackLungeLoop", 2, 0.05f},
    {"attackLungeOutro", 3, 0.1f},  {"summonLoop", 2, 0.2f},
    {"deathLoop", 2, 0.1f},         {"deathLand", 4, 0.2f},
    {"deathPropeller", 2, 0.1f},    {"deathRose", 2, 0.1f},
};

constexpr Sequence kEatingSequences[] = {
    {"idle", 2, 0.3f}, {"idleStanding", 2, 0.3f}, {"flung", 2, 0.1f}, {"timeOut", 2, 0.2f},
};

constexpr unsigned kWamselColour = 0xff8040a0u;
constexpr unsigned kBoatColour = 0xff604028u;
constexpr unsigned kPlankColour = 0xffa07040u;
constexpr unsigned kBallColour = 0xff303038u;
constexpr unsigned kCloudColour = 0xffe8eef8u;
constexpr int kWamselW = 20, kWamselH = 28;
constexpr int kBoatW = 96, kBoatH = 40;
constexpr int kPlankW = 48, kPlankH = 8;
constexpr int kShotSize = 24;
constexpr int kCloudW = 64, kCloudH = 24;

void AddBodyBoxes(Writer& out, int frame, float cx, float cy, float hx, float hy) {
    out.AddFrameNode(frame, Node::Rect("world_collision", cx, cy, hx, hy));
    out.AddFrameNode(frame, Node::Rect("attack_collision", cx, cy, hx, hy));
    out.AddFrameNode(frame, Node::Rect("defense_collision", cx, cy, hx + 1.0f, hy + 1.0f));
}

std::vector<uint8> WamselBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kWamselSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kWamselW, kWamselH, kWamselColour, n++),
                                           -kWamselW * 0.5f, -float(kWamselH));
            AddBodyBoxes(out, frame, 0.0f, kWamselH * 0.5f, kWamselW * 0.5f, kWamselH * 0.5f);
            // The fan on his back blows from here.
            out.AddFrameNode(frame, Node::Point("fan_pos", -6.0f, 18.0f));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

std::vector<uint8> EatingBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kEatingSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kWamselW, kWamselH, kWamselColour, n++),
                                           -kWamselW * 0.5f, -float(kWamselH));
            AddBodyBoxes(out, frame, 0.0f, kWamselH * 0.5f, kWamselW * 0.5f, kWamselH * 0.5f);
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

std::vector<uint8> BoatBundle() {
    Writer out;
    // The hull: "idle" and the four-frame "attack", whose every frame fires one muzzle.
    for (const char* name : {"idle", "attack"}) {
        const int sequence = out.AddSequence(name);
        const int frames = name[0] == 'a' ? 4 : 2;
        for (int i = 0; i < frames; ++i) {
            const int frame =
                out.AddFrame(tbSampleParts::StripedPicture(kBoatW, kBoatH, kBoatColour, i), -kBoatW * 0.5f, 0.0f);
            for (int b = 0; b < 4; ++b) {
                const std::string node = "ball" + std::to_string(b + 1);
                out.AddFrameNode(frame, Node::Point(node, -30.0f + 20.0f * float(b), 4.0f));
            }
            out.AddSequenceFrame(sequence, frame, 0.15f);
        }
    }
    const int shot = out.AddSequence("cannonBall");
    const int shotFrame = out.AddFrame(Writer::DiscPicture(kShotSize, kBallColour), -kShotSize * 0.5f,
                                       -kShotSize * 0.5f);
    AddBodyBoxes(out, shotFrame, 0.0f, 0.0f, kShotSize * 0.5f, kShotSize * 0.5f);
    out.AddSequenceFrame(shot, shotFrame, 1.0f);
    // The deck planks: whole, and broken (drawn, but nothing stands on it any more).
    for (const char* name : {"floor", "floorbroke"}) {
        const int sequence = out.AddSequence(name);
        const int frame = out.AddFrame(Writer::SolidPicture(kPlankW, kPlankH, name[5] ? 0xff604020u : kPlankColour),
                                       -kPlankW * 0.5f, -float(kPlankH));
        AddBodyBoxes(out, frame, 0.0f, -kPlankH * 0.5f, kPlankW * 0.5f, kPlankH * 0.5f);
        out.AddSequenceFrame(sequence, frame, 1.0f);
    }
    return out.Build();
}

std::vector<uint8> CloudsBundle() {
    Writer out;
    const int sequence = out.AddSequence("Default");
    for (int i = 0; i < 2; ++i) {
        const int w = kCloudW - 16 * i;
        const int frame = out.AddFrame(Writer::SolidPicture(w, kCloudH, kCloudColour), -w * 0.5f, -kCloudH * 0.5f);
        out.AddSequenceFrame(sequence, frame, 1.0f);
    }
    return out.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/objects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    const std::vector<uint8> body = WamselBundle(), eating = EatingBundle();
    for (const char* path : {kBossPath, kBossSwapPath, kBossAirPath}) {
        if (!tbToolFiles::Write(folder + "/" + path, body, error)) return false;
    }
    for (const char* path : {kEatingPath, kEatingSwapPath}) {
        if (!tbToolFiles::Write(folder + "/" + path, eating, error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kBoatPath, BoatBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCloudsPath, CloudsBundle(), error);
}

}  // namespace tbSampleWamsel
