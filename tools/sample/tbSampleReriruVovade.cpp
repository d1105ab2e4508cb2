#include "tbSampleReriruVovade.h"

#include <vector>

#include "tbAnbBundleWriter.h"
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

struct Sequence {
    const char* name;
    int frames;
    float seconds;
};
/// Her sequences: the fight's, the scenes' and the variants for the shields in flight.
/// "runNoSmall" is left out, so a toss of the small shield shows the plain run.
constexpr Sequence kBossSequences[] = {
    {"idle", 2, 0.2f},          {"block", 2, 0.2f},           {"jumpRise", 1, 0.2f},
    {"jumpRiseBlock", 1, 0.2f}, {"jumpFall", 1, 0.2f},        {"jumpFallDizadiBlock", 1, 0.2f},
    {"run", 4, 0.1f},           {"runBlock", 4, 0.1f},        {"bash", 2, 0.1f},
    {"shoulderBashWindUp", 3, 0.1f}, {"shoulderBash", 2, 0.1f}, {"death", 2, 0.2f},
    {"deathLand", 2, 0.2f},     {"idleNoDizadis", 2, 0.2f},   {"idleNoBig", 2, 0.2f},
    {"idleNoSmall", 2, 0.2f},   {"runNoBig", 4, 0.1f},        {"runNoDizadis", 4, 0.1f},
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
    out.AddSequenceFrame(s, out.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, standing ? -float(h) : -h * 0.5f),
                         1.0f);
    const float cy = standing ? h * 0.5f : 0.0f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    return out.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BossBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBlockPath, BoxBundle("Default", 16, 16, kBlockColour, false), error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets_v2/sepia/animatedTiles", error) &&
           tbToolFiles::Write(folder + "/" + kPillarPath, BoxBundle("Default", 16, 96, kPillarColour, true), error) &&
           tbToolFiles::MakeDir(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kFigurePath, BoxBundle("fall", 16, 32, kBossColour, true), error);
}

}  // namespace tbSampleReriruVovade
