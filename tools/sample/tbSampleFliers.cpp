#include "tbSampleFliers.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleFliers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

constexpr float kFlierLoop = 0.1f;

/// A flier drawn round its origin; body half sizes in pixels.
struct FlierBundle {
    const char* path;
    int width, height;
    float halfX, halfY;
    unsigned colour;
    std::vector<Sequence> sequences;
};

std::vector<uint8> BuildFlier(const FlierBundle& b) {
    Writer w;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(b.width, b.height, b.colour, frame++),
                                     -b.width * 0.5f, -b.height * 0.5f);
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, b.halfX + 1.0f, b.halfY + 1.0f));
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const FlierBundle bundles[] = {
        {kSineKnifePath,
         16,
         8,
         8.0f,
         4.0f,
         kSineKnifeColor,
         {{"idle", 2, kFlierLoop}, {"idleThrustersOff", 2, kFlierLoop}, {"broken", 2, kFlierLoop}}},
        {kSkyFishPath, 24, 12, 12.0f, 6.0f, kSkyFishColor, {{"idle", 4, kFlierLoop}}},
        {kSkyFishSmallPath, 12, 8, 6.0f, 4.0f, kSkyFishSmallColor, {{"idle", 4, kFlierLoop}}},
        {kSkyFishFirePath, 12, 8, 6.0f, 4.0f, kSkyFishFireColor, {{"idle", 4, kFlierLoop}}},
        {kMantaPath, 32, 12, 14.0f, 5.0f, kMantaColor, {{"swim", 4, kFlierLoop}, {"bank", 2, kFlierLoop}}},
        {kSkullFloaterPath,
         16,
         16,
         7.0f,
         7.0f,
         kSkullFloaterColor,
         {{"skullFloater", 4, kFlierLoop}, {"skullShot", 2, kFlierLoop}}},
        {kPondFishPath,
         16,
         10,
         6.0f,
         4.0f,
         kPondFishColor,
         {{"upIdle", 2, kFlierLoop},
          {"float45", 2, kFlierLoop},
          {"floatFront", 2, kFlierLoop},
          {"float", 2, kFlierLoop},
          {"float90", 2, kFlierLoop},
          {"spit", 2, kFlierLoop},
          {"slide", 2, kFlierLoop},
          {"jump", 3, kFlierLoop}}},
        {kPondFishSpitPath,
         8,
         8,
         3.0f,
         3.0f,
         kPondFishSpitColor,
         {{"ichorAngle", 2, kFlierLoop}, {"ichorStraight", 2, kFlierLoop}}},
    };
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (const FlierBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, BuildFlier(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleFliers
