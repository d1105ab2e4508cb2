#include "tbSampleRunners.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleRunners {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

}  // namespace

std::vector<uint8> BuildRunner(const RunnerBundle& b) {
    Writer w;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(b.width, b.height, b.colour, frame++),
                                     -b.width * 0.5f, -float(b.height));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, b.halfY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, b.halfY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, b.halfY, b.halfX + 1.0f, b.halfY + 1.0f));
    return w.Build();
}

namespace {

constexpr float kRunnerLoop = 0.1f;

std::vector<Sequence> ScarabSequences() {
    return {{"walk", 4, kRunnerLoop}, {"flipped", 2, kRunnerLoop}, {"spin", 4, 0.05f}};
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const RunnerBundle bundles[] = {
        {kDevoveRatPath, 18, 18, 9.0f, 9.0f, kDevoveRatColor, {{"run", 4, 0.06f}, {"jump", 2, kRunnerLoop}}},
        {kRailRiderPath,
         16,
         16,
         7.0f,
         7.0f,
         kRailRiderColor,
         {{"forward", 2, kRunnerLoop}, {"up", 2, kRunnerLoop}, {"down", 2, kRunnerLoop}, {"jump", 2, kRunnerLoop}}},
        {kScarabPath, 16, 16, 8.0f, 8.0f, kScarabColor, ScarabSequences()},
        {kKingScarabPath, 16, 16, 8.0f, 8.0f, kKingScarabColor, ScarabSequences()},
        {kSpikedBeetlePath, 16, 16, 8.0f, 8.0f, kSpikedBeetleColor, ScarabSequences()},
        {kTurtlePath,
         20,
         16,
         10.0f,
         8.0f,
         kTurtleColor,
         {{"walk", 4, kRunnerLoop},
          {"idle", 2, 0.3f},
          {"flipped", 2, kRunnerLoop},
          {"antic", 2, kRunnerLoop},
          {"run", 2, 0.05f}}},
        {kWindUpRatPath,
         14,
         15,
         7.0f,
         7.5f,
         kWindUpRatColor,
         {{"move", 4, 0.06f}, {"revive", 4, 0.1f}, {"dead", 2, kRunnerLoop}, {"idle", 2, kRunnerLoop}}},
        // Its walk spills a drip on frames 1 and 3.
        {kSpiderPath, 20, 18, 9.0f, 9.0f, kSpiderColor, {{"walk", 4, 0.12f}, {"drip", 2, kRunnerLoop}}},
        {kWallCrawlerPath,
         14,
         14,
         7.0f,
         7.0f,
         kWallCrawlerColor,
         {{"crawl", 4, kRunnerLoop}, {"idle", 1, kRunnerLoop}, {"glide", 2, kRunnerLoop}}},
    };
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (const RunnerBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, BuildRunner(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleRunners
