#include "tbSampleGigaCardia.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleGigaCardia {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;
constexpr float kLoop = 0.1f, kOnce = 0.05f;

/// Striped frames `w` by `h` for every sequence, each frame with the hand nodes when `hands`.
void AddGigaCardiaSequences(Writer& out, const std::vector<Sequence>& sequences, int w, int h, unsigned colour,
                            bool hands) {
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f, -h * 0.5f);
            if (hands) {
                out.AddFrameNode(f, Node::Point("hand_left", -w * 0.4f, h * 0.1f));
                out.AddFrameNode(f, Node::Point("hand_right", w * 0.4f, h * 0.1f));
            }
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
}

bool WriteGigaCardiaBundle(const std::string& folder, const char* path, const Writer& out, std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, out.Build(), error);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    Writer boss;
    AddGigaCardiaSequences(boss,
                           {{"idle", 4, kLoop},
                            {"castMagicIntro", 4, kOnce},
                            {"castMagicIdle", 2, kLoop},
                            {"castMagicOutro", 4, kOnce},
                            {"cardRingFront", 6, kLoop},
                            {"cardRingBack", 6, kLoop},
                            {"cardRingFrontDeath", 4, kOnce},
                            {"cardRingBackDeath", 4, kOnce}},
                           kW, kH, 0xff603a80u, true);
    boss.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    boss.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    boss.AddBundleNode(Node::Rect("attack_collision2", -kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    boss.AddBundleNode(Node::Rect("attack_collision3", kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    boss.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kW * 0.3f + 1.0f, kH * 0.4f + 1.0f));

    // Crystals and every projectile they release share one bundle.
    Writer crystal;
    AddGigaCardiaSequences(crystal,
                           {{"idle", 2, kLoop},
                            {"enter", 4, kOnce},
                            {"burst", 4, kOnce},
                            {"lanternProjectile", 2, kLoop},
                            {"orbSmall", 2, kLoop},
                            {"orbSpiral", 2, kLoop},
                            {"orbLarge", 2, kLoop},
                            {"flameDrop", 2, kLoop},
                            {"flameWave", 2, kLoop},
                            {"flameImpact", 3, kOnce},
                            {"flameWaveBurst", 3, kOnce}},
                           kCrystalSize, kCrystalSize, 0xff40c0e0u, false);
    const float half = kCrystalSize * 0.5f;
    crystal.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, half, half));
    crystal.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, half, half));

    // The sparkle of the space blocks and of the trail the king hero leaves on them.
    Writer space;
    AddGigaCardiaSequences(space, {{"intro", 3, kOnce}, {"idle", 2, kLoop}, {"outro", 3, kOnce}}, kBlockSize,
                           kBlockSize, 0xff2030a0u, false);

    return WriteGigaCardiaBundle(folder, kPath, boss, error) &&
           WriteGigaCardiaBundle(folder, kCrystalPath, crystal, error) &&
           WriteGigaCardiaBundle(folder, kSpacePath, space, error);
}

}  // namespace tbSampleGigaCardia
