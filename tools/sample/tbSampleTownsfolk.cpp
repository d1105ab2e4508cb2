#include "tbSampleTownsfolk.h"

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleTownsfolk {

namespace {

using Writer = tbAnbBundleWriter;
using Node = tbAnbBundleWriter::Node;

constexpr uint32 kTownsfolkBodyColour = 0xff4070b0u, kScholarColour = 0xff60a040u;
constexpr uint32 kTownsfolkMarkColour = 0xffe0e0e0u;

struct TownsfolkSequence {
    const char* name;
    int frames;
    float seconds;
};

constexpr TownsfolkSequence kTownsfolkSequences[] = {
    {"idle", 2, 0.4f},      {"walk", 4, 0.15f},  {"talk", 2, 0.2f},
    {"celebrate", 2, 0.2f}, {"getHit", 1, 0.2f}, {kTimeoutSequence, 3, 0.2f},
};

}  // namespace

std::vector<uint8> Build(uint32 colour) {
    Writer w;
    int frame = 0;
    for (const TownsfolkSequence& s : kTownsfolkSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            // A light mark that moves from frame to frame, so that a sequence is seen to play.
            Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, colour);
            p.pixels[size_t((frame * 3) % kWidth)] = kTownsfolkMarkColour;
            ++frame;
            w.AddSequenceFrame(sequence, w.AddFrame(p, -kWidth * 0.5f, -float(kHeight)), s.seconds);
        }
    }
    const float halfX = kWidth * 0.5f, halfY = kHeight * 0.5f;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, halfY, halfX + 2.0f, halfY + 2.0f));
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kPath, Build(kTownsfolkBodyColour), error) &&
           tbToolFiles::Write(folder + "/" + kScholarPath, Build(kScholarColour), error);
}

}  // namespace tbSampleTownsfolk
