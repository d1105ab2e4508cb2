#include "tbSamplePacers.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSamplePacers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSampleParts::Sequence;
using tbSamplePoints::Box;

constexpr float kLoop = 0.1f, kOnce = 0.05f;

struct PacerBundle {
    const char* path;
    int w, h;
    unsigned colour;
    std::vector<Sequence> sequences;
    /// Drawn round its origin (effects and the spear) instead of standing on it.
    bool centred;
};

/// A figure on its origin, a stripe moving with the frame; "world_collision" covers it, one
/// attack and one defence box too.
std::vector<uint8> BuildPacer(const PacerBundle& b) {
    Writer out;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(b.w, b.h, b.colour, frame++);
            const int f = out.AddFrame(p, -b.w * 0.5f, b.centred ? -b.h * 0.5f : -float(b.h));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float hx = b.w * 0.5f, hy = b.h * 0.5f, cy = b.centred ? 0.0f : hy;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, hx, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, hx + 1.0f, hy + 1.0f));
    return out.Build();
}

// Room-relative places, in world units.
constexpr float kLedgeLeft = 4.8f, kLedgeRight = 9.6f, kLedgeH = 3.2f;
constexpr float kWallsLeft = 12.0f, kWallsGap = 4.0f, kWallW = 0.8f, kWallH = 1.6f;
constexpr float kCeilingLeft = 11.2f, kCeilingRight = 18.4f, kCeilingH = 6.4f;
constexpr float kPoolLeft = 24.0f, kPoolRight = 30.4f, kPoolDepth = 2.4f;
constexpr float kPitLeft = 32.0f, kPitRight = 35.2f, kPitDepth = 6.0f;
constexpr uint16 kTypeMinion = 45, kTypeClone = 94, kTypeViking = 145, kTypeGooBlock = 262, kTypeSumo = 327;
constexpr uint16 kTypeLilypad = 339, kTypeFimpalt = 340;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + tbSampleParts::kRoomW, bottom = tbSampleParts::kRoomBottom;
    const float wallB = left + kWallsLeft + kWallW + kWallsGap;
    std::vector<Shape> solids = {
        Box(left, left + kPoolLeft, floorTop, bottom),                            // the floor up to the pool
        Box(left + kPoolLeft, left + kPoolRight, floorTop - kPoolDepth, bottom),  // the pool's bed
        Box(left + kPoolRight, left + kPitLeft, floorTop, bottom),                // between pool and pit
        Box(left + kPitRight, right, floorTop, bottom),                           // the floor after the pit
        Box(left + kLedgeLeft, left + kLedgeRight, floorTop + kLedgeH, floorTop),
        Box(left + kWallsLeft, left + kWallsLeft + kWallW, floorTop + kWallH, floorTop),
        Box(wallB, wallB + kWallW, floorTop + kWallH, floorTop),
        Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingH + 0.8f, floorTop + kCeilingH),
    };
    for (const Shape& wall : tbSampleParts::RoomWalls(left, floorTop)) solids.push_back(wall);
    return solids;
}

std::vector<Shape> RoomPit(float left, float floorTop) {
    return {Box(left + kPitLeft, left + kPitRight, floorTop - kPitDepth, floorTop - kPitDepth - 2.0f)};
}

std::vector<Shape> RoomWater(float left, float floorTop) {
    return {Box(left + kPoolLeft, left + kPoolRight, floorTop - 0.2f, floorTop - kPoolDepth)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float ledge = floorTop + kLedgeH, f = floorTop;
    const std::vector<Placed> points = {
        {"sumoNormal", kTypeSumo, 2.8f, f, 1.0f, 1.0f, {{"type", "normal"}, {"patrol", "1"}}},
        {"sumoShock", kTypeSumo, 10.8f, f, 1.0f, 1.0f, {{"type", "shock"}, {"idleTime", "1"}}},
        {"sumoCloud", kTypeSumo, 21.0f, f, -1.0f, 1.0f, {{"type", "cloud"}}},
        {"sumoUnknown", kTypeSumo, 7.2f, ledge, 1.0f, 1.0f, {{"type", "sideways"}, {"noEdge", "1"}}},
        {"sumoIdleZero", kTypeSumo, 37.0f, f, -1.0f, 1.0f, {{"idleTime", "0"}}},
        {"fimpaltNormal", kTypeFimpalt, 4.0f, f, 1.0f, 1.0f, {{"type", "normal"}}},
        {"fimpaltPatrolStart", kTypeFimpalt, 15.0f, f, 1.0f, 1.0f, {{"type", "patrolStart"}}},
        {"fimpaltPatrol", kTypeFimpalt, 19.5f, f, -1.0f, 1.0f, {{"type", "patrol"}, {"ENGAGE_Y", "3"}}},
        {"fimpaltStationary", kTypeFimpalt, 31.2f, f, -1.0f, 1.0f, {{"type", "stationary"}, {"ENGAGE_Y", "2"}}},
        {"fimpaltNoHit", kTypeFimpalt, 36.0f, f, -1.0f, 1.0f, {{"type", "noHit"}, {"RANGE_X", "3"}}},
        {"clone", kTypeClone, 6.0f, f, 1.0f, 1.0f, {}},
        {"cloneLeft", kTypeClone, 34.4f, f + 1.0f, -1.0f, 1.0f, {}},
        {"vikingNoJump", kTypeViking, 8.0f, ledge + 1.4f, -1.0f, 1.0f, {{"NO_JUMP", "1"}}},
        {"vikingStatue", kTypeViking, 22.4f, f + 1.4f, -1.0f, 1.0f, {{"STATUE", "1"}}},
        {"vikingCycle",
         kTypeViking,
         38.4f,
         f + 1.4f,
         1.0f,
         1.0f,
         {{"JUMP_CYCLE", "2"}, {"JUMP_CYCLE_OFFSET", "-0.5"}, {"JUMP", "1.5"}}},
        {"vikingThrow", kTypeViking, 31.0f, f + 1.4f, 1.0f, 1.0f, {{"JUMPTHROW", "0.3"}, {"JUMP", "2"}}},
        {"vikingFacing", kTypeViking, 1.6f + 1.2f, f + 1.4f, 1.0f, 1.0f, {{"FACING", "1"}, {"NO_JUMP", "1"}}},
        {"minion", kTypeMinion, 33.6f, f + 2.0f, -1.0f, 1.0f, {}},
        {"minionFloorCheck", kTypeMinion, 29.0f, f + 2.0f, -1.0f, 1.0f, {{"floorCheck", "1"}}},
        {"gooBlock", kTypeGooBlock, 22.4f - 2.4f, f + 0.8f, 1.0f, 1.0f, {}},
        {"lilypad", kTypeLilypad, 27.2f, f - 0.2f + 0.1f, 1.0f, 1.0f, {}},
    };
    tbSampleParts::AddPlaced(w, left, points, 0.0f);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/effects", error)) {
        return false;
    }
    const PacerBundle bundles[] = {
        {kSumoPath,
         24,
         30,
         0xff8890a8u,
         {{"idle", 2, 0.3f},
          {"walk", 4, kLoop},
          {"attackReady", 2, kLoop},
          {"attack", 2, kLoop},
          {"walkDefensive", 4, kOnce},
          {"jumpRise", 2, kOnce},
          {"jumpFall", 1, kLoop},
          {"buttSlam", 1, kLoop}},
         false},
        {kCloudPath, 28, 8, 0xffe8e8f0u, {{"idle", 2, kLoop}, {"intro", 3, kOnce}, {"outro", 3, kOnce}}, true},
        {kShockPath, 16, 16, 0xfff0d040u, {{"projectile", 2, kLoop}}, true},
        {kFimpaltPath,
         16,
         28,
         0xff60a0a0u,
         {{"idle", 2, 0.3f},
          {"walk", 4, kLoop},
          {"jumpRise", 1, kLoop},
          {"jumpFall", 1, kLoop},
          {"whip_antic", 4, kOnce},
          {"whip", 4, kOnce}},
         false},
        {kClonePath,
         16,
         28,
         0xff40c060u,
         {{"runLoop", 4, kLoop},
          {"digStanding", 6, kOnce},
          {"jumpRise", 1, kLoop},
          {"jumpFall", 1, kLoop},
          {"downThrust", 1, kLoop}},
         false},
        {kVikingPath, 16, 28, 0xffa07050u, {{"idle", 2, 0.3f}, {"jumpBack", 1, kLoop}, {"throw", 3, kLoop}}, true},
        {kSpearPath, 20, 4, 0xffc0c0c0u, {{"spear", 1, kLoop}, {"spearBreak", 2, kLoop}}, true},
        {kMinionPath,
         16,
         28,
         0xffc08040u,
         {{"idle", 4, kOnce},
          {"jumpIntro", 3, kOnce},
          {"jumpRise", 1, kLoop},
          {"jumpFall", 1, kLoop},
          {"jumpLand", 3, kOnce},
          {"lunge", 2, kLoop},
          {"skid", 2, kLoop},
          {"jumpAttack", 6, kOnce}},
         false},
    };
    for (const PacerBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, BuildPacer(b), error)) return false;
    }
    return true;
}

}  // namespace tbSamplePacers
