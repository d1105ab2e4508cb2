#include "tbSampleRunners.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleRunners {
namespace {

using tbSampleParts::Sequence;

using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSamplePoints::Box;

// Room-relative places, in world units.
constexpr float kRatLedgeLeft = 3.2f, kRatLedgeRight = 6.4f, kRatLedgeH = 1.6f;
constexpr float kGapLeft = 8.0f, kGapRight = 12.0f, kPitDepth = 6.0f;
constexpr float kSpiderLedgeLeft = 13.6f, kSpiderLedgeRight = 19.2f, kSpiderLedgeH = 3.2f;
constexpr float kBlockLeft = 21.6f, kBlockRight = 24.0f, kBlockH = 3.2f;
constexpr float kSafeLeft = 25.6f, kSafeRight = 28.8f;
constexpr float kPoolLeft = 30.4f, kPoolRight = 36.0f, kPoolDepth = 2.4f;
/// The rail's start and its parts: level, a climb, level, a fall, level.
constexpr float kRailLeft = 13.6f, kRailH = 8.0f;
constexpr uint16 kTypeTurtle = 8, kTypeScarab = 37, kTypeSpider = 93, kTypeDevoveRat = 95, kTypeWindUpRat = 116;
constexpr uint16 kTypeWallCrawler = 235, kTypeSpikedBeetle = 239, kTypeRail = 272, kTypeRailRider = 284;
constexpr uint16 kTypeLilypad = 339;
constexpr float kPi = 3.14159265f;

constexpr float kRunnerLoop = 0.1f;

std::vector<Sequence> ScarabSequences() {
    return {{"walk", 4, kRunnerLoop}, {"flipped", 2, kRunnerLoop}, {"spin", 4, 0.05f}};
}

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + tbSampleParts::kRoomW, bottom = tbSampleParts::kRoomBottom, f = floorTop;
    std::vector<Shape> solids = {
        Box(left, left + kGapLeft, f, bottom),                                // the floor up to the gap
        Box(left + kGapRight, left + kSafeLeft, f, bottom),                   // from the gap to the strip
        Box(left + kSafeRight, left + kPoolLeft, f, bottom),                  // from the strip to the pool
        Box(left + kPoolLeft, left + kPoolRight, f - kPoolDepth, bottom),     // the pool's bed
        Box(left + kPoolRight, right, f, bottom),                             // the floor after the pool
        Box(left + kRatLedgeLeft, left + kRatLedgeRight, f + kRatLedgeH, f),  // the rats' ledge
        Box(left + kSpiderLedgeLeft, left + kSpiderLedgeRight, f + kSpiderLedgeH, f + kSpiderLedgeH - 0.8f),
        Box(left + kBlockLeft, left + kBlockRight, f + kBlockH, f),  // the crawlers' block
    };
    for (const Shape& wall : tbSampleParts::RoomWalls(left, floorTop)) solids.push_back(wall);
    return solids;
}

std::vector<Shape> RoomPit(float left, float floorTop) {
    return {Box(left + kGapLeft, left + kGapRight, floorTop - kPitDepth, floorTop - kPitDepth - 2.0f)};
}

std::vector<Shape> RoomWater(float left, float floorTop) {
    return {Box(left + kPoolLeft, left + kPoolRight, floorTop - 0.2f, floorTop - kPoolDepth)};
}

std::vector<Shape> RoomSafeGround(float left, float floorTop) {
    return {Box(left + kSafeLeft, left + kSafeRight, floorTop, tbSampleParts::kRoomBottom)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop, spiderLedge = f + kSpiderLedgeH, railY = f + kRailH;
    const tbVector3 a(left + kRailLeft, railY, 0.0f),
        b = a + tbVector3(4.8f, 0.0f, 0.0f), c = b + tbVector3(3.2f, 1.6f, 0.0f), d = c + tbVector3(3.2f, 0.0f, 0.0f),
        e = d + tbVector3(3.2f, -1.6f, 0.0f), g = e + tbVector3(4.8f, 0.0f, 0.0f);
    using tbSplineWriter::Line;
    w.AddSpline(tbSplineWriter::Build("runner_rail", {Line(a, b), Line(b, c), Line(c, d), Line(d, e), Line(e, g)}));
    w.AddSpawnPoint(
        tbSamplePoints::At("runnerRail", kTypeRail, a.x, a.y, {{"PATH", "runner_rail"}, {"VISIBLE", "1"}}, 0.0f));

    const std::vector<Placed> points = {
        {"ratUpdateSpawn", kTypeDevoveRat, 2.4f, f, 1.0f, 1.0f, {{"UPDATESPAWN", "1"}}},
        {"ratRoomLock", kTypeDevoveRat, 4.8f, f + kRatLedgeH, 1.0f, 1.0f, {{"ROOM_LOCK", "1"}}},
        {"windUpA", kTypeWindUpRat, 13.0f, f, 1.0f, 1.0f, {{"TIMEON", "2"}, {"TIMEOFF", "1"}}},
        {"windUpB", kTypeWindUpRat, 20.4f, f, -1.0f, 1.0f, {{"TIMEON", "2"}, {"TIMEOFF", "1"}}},
        {"windUpOffset",
         kTypeWindUpRat,
         37.6f,
         f,
         -1.0f,
         1.0f,
         {{"TIMEON", "2"}, {"TIMEOFF", "1"}, {"TIMEOFFSET", "-0.5"}}},
        {"scarabSlow", kTypeScarab, 25.0f, f, 1.0f, 1.0f, {{"SPEED", "4"}}},
        {"scarabFast", kTypeScarab, 28.0f, f, -1.0f, 1.0f, {{"SPEED", "8"}}},
        {"scarabChallenge", kTypeScarab, 27.2f, f, 1.0f, 1.0f, {{"CHALLENGE", "1"}}},
        {"beetleSpiked", kTypeSpikedBeetle, 38.0f, f, -1.0f, 1.0f, {}},
        {"turtleLeft", kTypeTurtle, 36.8f, f, -1.0f, 1.0f, {{"BUG_FIGHT", "1"}}},
        {"turtleRight", kTypeTurtle, 29.6f, f, 1.0f, 1.0f, {{"BUG_FIGHT", "1"}}},
        {"spiderEdge", kTypeSpider, 16.4f, spiderLedge, 1.0f, 1.0f, {{"CHECK_EDGE_WIDTH", "1"}}},
        {"riderJump", kTypeRailRider, kRailLeft + 1.6f, railY + 1.0f, 1.0f, 1.0f, {{"JUMP", "1"}}},
        {"riderDelay", kTypeRailRider, kRailLeft + 3.2f, railY + 1.0f, 1.0f, 1.0f, {{"DELAY_TIME", "1.5"}}},
        {"crawlerFloor", kTypeWallCrawler, 20.0f, f, 1.0f, 1.0f, {}},
        {"crawlerCeiling", kTypeWallCrawler, 16.4f, spiderLedge - 0.8f, 1.0f, 1.0f, {}, kPi},
        {"crawlerNoSwitch", kTypeWallCrawler, 25.6f, f, -1.0f, 1.0f, {{"NO_WALL_SWITCH", "1"}}},
        {"crawlerJump", kTypeWallCrawler, 22.8f, f + kBlockH, 1.0f, 1.0f, {{"JUMP", "6"}}},
        {"runnerLilypad", kTypeLilypad, 33.2f, f - 0.1f, 1.0f, 1.0f, {}},
    };
    tbSampleParts::AddPlaced(w, left, points, tbSamplePoints::kPointLift);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const tbSampleParts::BodyBundle bundles[] = {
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
    for (const tbSampleParts::BodyBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, tbSampleParts::BuildBody(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleRunners
