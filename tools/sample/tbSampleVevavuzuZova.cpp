#include "tbSampleVevavuzuZova.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleVevavuzuZova {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr int kKingW = 96, kKingH = 112;
constexpr unsigned kKingColour = 0xff3a8a5au, kSpitColour = 0xff9a40c0u, kGuestColour = 0xffd08a3au;

struct VevavuzuZovaSequence {
    const char* name;
    int frames;
    float seconds;
};

/// Every sequence the king's fight plays; the dance steps are stepped frame by frame by him.
const std::vector<VevavuzuZovaSequence>& KingSequences() {
    static const std::vector<VevavuzuZovaSequence> sequences = {
        {"idle", 2, 0.3f},         {"rise", 4, 0.2f},        {"descend", 4, 0.12f},     {"danceSide", 2, 0.1f},
        {"danceSide2", 2, 0.1f},   {"danceFront", 2, 0.1f},  {"danceFront2", 2, 0.1f},  {"dashIntro", 4, 0.08f},
        {"spit", 2, 0.1f},         {"slam", 2, 0.1f},        {"leaf", 2, 0.2f},         {"sneakAttackRise", 2, 0.1f},
        {"sneakAttackFall", 2, 0.1f}, {"death", 4, 0.1f}};
    return sequences;
}

std::vector<uint8> KingBundle() {
    Writer out;
    int n = 0;
    for (const VevavuzuZovaSequence& s : KingSequences()) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(kKingW, kKingH, kKingColour, n++), -kKingW * 0.5f,
                                       -float(kKingH));
            out.AddFrameNode(f, Node::Point("spit", kKingW * 0.3f, kKingH * 0.75f));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float hx = kKingW * 0.5f, hy = kKingH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx - 8.0f, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx - 4.0f, hy - 4.0f));
    out.AddBundleNode(Node::Rect("attack_collision2", 0.0f, kKingH * 0.2f, hx, kKingH * 0.2f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision2", 0.0f, kKingH * 0.85f, hx * 0.5f, kKingH * 0.15f));
    return out.Build();
}

std::vector<uint8> SpitBundle() {
    Writer out;
    int n = 0;
    for (const char* name : {"ichorAngle", "ichorStraight"}) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(8, 8, kSpitColour, n++), -4.0f, -8.0f);
            out.AddSequenceFrame(sequence, f, 0.1f);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 4.0f, 3.0f, 3.0f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 4.0f, 4.0f, 4.0f));
    return out.Build();
}

std::vector<uint8> GuestBundle() {
    Writer out;
    int n = 0;
    for (const char* name : {"idle", "walk"}) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(24, 32, kGuestColour, n++), -12.0f, -32.0f);
            out.AddSequenceFrame(sequence, f, 0.2f);
        }
    }
    return out.Build();
}

bool VevavuzuZovaWriteFile(const std::string& folder, const char* path, const std::vector<uint8>& data,
                           std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, data, error);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return VevavuzuZovaWriteFile(folder, kKingPath, KingBundle(), error) &&
           VevavuzuZovaWriteFile(folder, kSpitPath, SpitBundle(), error) &&
           VevavuzuZovaWriteFile(folder, kGuestPath, GuestBundle(), error);
}

}  // namespace tbSampleVevavuzuZova
