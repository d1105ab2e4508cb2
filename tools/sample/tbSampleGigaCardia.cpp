#include "tbSampleGigaCardia.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleGigaCardia {

bool WriteBundles(const std::string& folder, std::string* error) {
    using Writer = tbAnbBundleWriter;
    using Node = Writer::Node;
    using tbSampleParts::Sequence;
    constexpr float kLoop = 0.1f, kOnce = 0.05f;
    const std::vector<Sequence> sequences = {{"idle", 4, kLoop},           {"castMagicIntro", 4, kOnce},
                                             {"castMagicIdle", 2, kLoop},  {"castMagicOutro", 4, kOnce},
                                             {"cardRingFront", 6, kLoop},  {"cardRingBack", 6, kLoop}};
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f =
                out.AddFrame(tbSampleParts::StripedPicture(kW, kH, 0xff603a80u, frame++), -kW * 0.5f, -kH * 0.5f);
            out.AddFrameNode(f, Node::Point("hand_left", -kW * 0.4f, kH * 0.1f));
            out.AddFrameNode(f, Node::Point("hand_right", kW * 0.4f, kH * 0.1f));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    out.AddBundleNode(Node::Rect("attack_collision2", -kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    out.AddBundleNode(Node::Rect("attack_collision3", kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kW * 0.3f + 1.0f, kH * 0.4f + 1.0f));
    const std::string file = folder + "/" + kPath;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, out.Build(), error);
}

}  // namespace tbSampleGigaCardia
