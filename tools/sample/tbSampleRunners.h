#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbSampleParts.h"

/// The runners' and crawlers' bundles of the sample data, drawn from simple shapes: the devove
/// rat, the rail rider, the scarabs, the torpedo turtle, the wind-up rat, the
/// cauldron spider (whose drips are its "drip" sequence) and the wall crawler with every sequence they play and
/// the boxes they read.
namespace tbSampleRunners {

constexpr const char* kDevoveRatPath = "enemies/dudadiRaz.anb";
constexpr const char* kRailRiderPath = "enemies/railRider.anb";
constexpr const char* kScarabPath = "enemies/scarab.anb";
constexpr const char* kKingScarabPath = "enemies/scarabZova.anb";
constexpr const char* kSpikedBeetlePath = "enemies/beetleSpiked.anb";
constexpr const char* kTurtlePath = "enemies/suntap.anb";
constexpr const char* kWindUpRatPath = "enemies/windupRat.anb";
constexpr const char* kSpiderPath = "enemies/cauldronSpider.anb";
constexpr const char* kWallCrawlerPath = "enemies/wallCrawler.anb";

constexpr unsigned kDevoveRatColor = 0xff8a6a9au;
constexpr unsigned kRailRiderColor = 0xffc0a040u;
constexpr unsigned kScarabColor = 0xff3070c0u;
constexpr unsigned kKingScarabColor = 0xffd0b020u;
constexpr unsigned kSpikedBeetleColor = 0xff903050u;
constexpr unsigned kTurtleColor = 0xff40a070u;
constexpr unsigned kWindUpRatColor = 0xffa0a0b0u;
constexpr unsigned kSpiderColor = 0xff604080u;
constexpr unsigned kWallCrawlerColor = 0xffe07030u;

/// A figure drawn with its feet at the origin, a striped picture per frame; body half sizes in
/// pixels, for its "world_collision", "attack_collision" and "defense_collision" boxes.
struct RunnerBundle {
    const char* path;
    int width, height;
    float halfX, halfY;
    unsigned colour;
    std::vector<tbSampleParts::Sequence> sequences;
};
std::vector<uint8> BuildRunner(const RunnerBundle& bundle);

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleRunners
