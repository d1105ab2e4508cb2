#include "tbSampleUndead.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleUndead {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSampleParts::Sequence;
using tbSamplePoints::Box;

constexpr float kLoop = 0.1f, kOnce = kOnceFrameSeconds;

/// What a frame carries besides its picture.
enum FrameNodes : unsigned { kNodes_None = 0, kNodes_Head = 0x1, kNodes_MoveUp = 0x2, kNodes_Shot = 0x4 };

struct UndeadBundle {
    const char* path;
    int w, h;
    unsigned colour;
    std::vector<Sequence> sequences;
    unsigned nodes;
    int boxes;
};

/// A figure standing on its origin, a stripe moving with the frame; "world_collision" covers it
/// and `boxes` attack and defence boxes split it from the feet up.
std::vector<uint8> Build(const UndeadBundle& b) {
    Writer out;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(b.w, b.h, b.colour, frame++);
            const int f = out.AddFrame(p, -b.w * 0.5f, -float(b.h));
            if (b.nodes & kNodes_Head) out.AddFrameNode(f, Node::Point("head_point", 2.0f, b.h - 4.0f));
            if ((b.nodes & kNodes_MoveUp) && std::string(s.name) == "walk") {
                out.AddFrameNode(f, Node::Bool("moveUp", i % 2 == 1));
            }
            if ((b.nodes & kNodes_Shot) && std::string(s.name) == "shoot" && i >= kShotFirstFrame &&
                i <= kShotLastFrame) {
                out.AddFrameNode(f, Node::Point("projectile_point", b.w * 0.5f, b.h * 0.6f));
            }
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float hx = b.w * 0.5f, hy = b.h * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx, hy));
    static const char* const kAttack[] = {"attack_collision", "attack_collision2", "attack_collision3"};
    static const char* const kDefence[] = {"defense_collision", "defense_collision2", "defense_collision3"};
    const float part = float(b.h) / float(b.boxes);
    for (int i = 0; i < b.boxes; ++i) {
        const float cy = part * (float(i) + 0.5f);
        out.AddBundleNode(Node::Rect(kAttack[i], 0.0f, cy, hx, part * 0.5f));
        out.AddBundleNode(Node::Rect(kDefence[i], 0.0f, cy, hx + 1.0f, part * 0.5f + 1.0f));
    }
    return out.Build();
}

std::vector<Sequence> SkeletonSequences() {
    return {{"idle", 2, 0.3f},          {"walk", 4, kLoop},
            {"attack", 12, kOnce},      {"jumpRise", 1, kLoop},
            {"jumpFall", 1, kLoop},     {"riseFromGround", 8, kOnce},
            {"headlessIdle", 1, kLoop}, {"headlessJumpFall", 1, kLoop},
            {"headlessWalk", 4, kLoop}, {"headlessWallCollide", 4, kOnce},
            {"head", 1, kLoop}};
}

std::vector<Sequence> SuperSkeletonSequences() {
    return {{"idle", 2, 0.3f},
            {"jumpAir", 1, kLoop},
            {"jumpIntro", 1, kLoop},
            {"jumpLand", 4, kOnce},
            {"crumbleIntro", kCrumbleFrames, kOnce},
            {"crumbleIdle", 2, 0.3f},
            {"crumbleRumble", 2, kLoop},
            {"crumbleOutro", kCrumbleFrames, kOnce},
            {"laugh", 2, kLoop},
            {"head", 1, kLoop}};
}

// Room-relative places, in world units.
constexpr float kPitLeft = 20.8f, kPitRight = 24.0f, kPitDepth = 6.0f;
constexpr float kPoolLeft = 27.2f, kPoolRight = 35.2f, kPoolDepth = 2.4f;
constexpr float kLedgeLeft = 6.4f, kLedgeRight = 12.8f, kLedgeH = 4.8f;
/// Spawned as the camera comes to them and again after a cull; gone once killed.
constexpr uint16 kModeOrdinary = 1;
constexpr uint16 kTypeMole = 75, kTypeSkeleton = 106, kTypeSuperSkeleton = 128, kTypeHead = 132, kTypeZombie = 296;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + tbSampleParts::kRoomW, bottom = tbSampleParts::kRoomBottom;
    std::vector<Shape> solids = {
        Box(left, left + kPitLeft, floorTop, bottom),                             // the floor up to the pit
        Box(left + kPitRight, left + kPoolLeft, floorTop, bottom),                // between pit and pool
        Box(left + kPoolLeft, left + kPoolRight, floorTop - kPoolDepth, bottom),  // the pool's bed
        Box(left + kPoolRight, right, floorTop, bottom),                          // the floor after the pool
        Box(left + kLedgeLeft, left + kLedgeRight, floorTop + kLedgeH, floorTop + kLedgeH - tbSampleParts::kTile),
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
    const float ledge = floorTop + kLedgeH;
    const std::vector<Placed> points = {
        {"skeleton", kTypeSkeleton, 4.0f, floorTop, 1.0f, 1.0f, {}},
        {"skeletonHeavy", kTypeSkeleton, 9.6f, ledge, 1.0f, 1.0f, {{"TYPE", "HEAVY"}, {"EDGE", "1"}}},
        {"skeletonHead", kTypeSkeleton, 15.0f, floorTop, -1.0f, 1.0f, {{"TYPE", "HEAD"}}},
        {"skeletonHeadless", kTypeSkeleton, 18.0f, floorTop, -1.0f, 1.0f, {{"TYPE", "HEADLESS"}, {"EDGE", "1"}}},
        {"skeletonRise", kTypeSkeleton, 26.0f, floorTop, -1.0f, 1.0f, {{"TYPE", "RISE"}, {"tileRange", "6"}}},
        {"skeletonJumpIn",
         kTypeSkeleton,
         12.0f,
         floorTop,
         1.0f,
         1.0f,
         {{"JUMP_IN", "1"}, {"onExitRange", "TRUE"}, {"tileRange", "3"}}},
        {"skeletonNoEngage", kTypeSkeleton, 37.0f, floorTop, -1.0f, 1.0f, {{"NOENGAGE", "1"}}},
        {"headUnbreakable", kTypeHead, 7.0f, floorTop + 0.5f, 1.0f, 1.0f, {{"TYPE", "UNBREAKABLE"}}},
        {"superSkeletonNoPit", kTypeSuperSkeleton, 30.4f, floorTop, -1.0f, 1.0f, {{"NO_PIT", "1"}}},
        {"zombieOut", kTypeZombie, 2.4f, floorTop, 1.0f, 1.0f, {{"startOut", "1"}}},
        {"zombieTomb", kTypeZombie, 16.8f, floorTop, -1.0f, 1.0f, {{"tombShow", "1"}, {"tileRange", "4"}}},
        {"zombieExit", kTypeZombie, 24.8f, floorTop, -1.0f, 1.0f, {{"onExitRange", "TRUE"}, {"tileRange", "2"}}},
        {"zombieLate", kTypeZombie, 36.0f, floorTop, -1.0f, 1.0f, {{"appearTime", "1.5"}}},
        {"moleMinion", kTypeMole, 34.0f, floorTop, -1.0f, 1.0f, {}},
        {"moleMinionFire", kTypeMole, 11.0f, ledge, -1.0f, 1.0f, {{"FIRE", "1"}}},
    };
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, 0.0f);
        point.mode = kModeOrdinary;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    const std::vector<Sequence> zombie = {{"idle", 2, 0.3f},      {"walk", 4, kLoop},
                                          {"jumpRise", 1, kLoop}, {"jumpFallIntro", 3, kOnce},
                                          {"jumpFall", 1, kLoop}, {"riseFromGround", 10, kOnce}};
    const std::vector<Sequence> mole = {{"idle", 6, kOnce},
                                        {"shoot", kShootFrames, kOnce},
                                        {"thrustIntro", 12, kOnce},
                                        {"thrustIdle", 2, kOnce},
                                        {"thrustOutro", 4, kOnce}};
    const std::vector<Sequence> troll = {{"getHit", 2, kLoop}, {"run", 4, kLoop}, {"idle", 2, kLoop}};
    const UndeadBundle bundles[] = {
        {kSkeletonPath, 16, 28, 0xffd8d8c8u, SkeletonSequences(), kNodes_Head, 1},
        {kHeavySkeletonPath, 20, 32, 0xffa8a898u, SkeletonSequences(), kNodes_Head, 1},
        {kSuperSkeletonPath, 48, 56, 0xffe0e0d0u, SuperSkeletonSequences(), kNodes_None, 2},
        {kSuperSkeletonKingPath, 48, 56, 0xffe0d0a0u, SuperSkeletonSequences(), kNodes_None, 2},
        {kSuperSkeletonEndingPath, 48, 56, 0xffd0c0e0u, SuperSkeletonSequences(), kNodes_None, 2},
        {kSuperSkeletonPitPath, 48, 56, 0xffc0c0b0u, SuperSkeletonSequences(), kNodes_None, 2},
        {kZombiePath, 16, 28, 0xff60a060u, zombie, kNodes_MoveUp, 1},
        {kMoleMinionPath, 48, 60, 0xff806040u, mole, kNodes_Shot, 3},
        {kTrollMolePath, 24, 16, 0xff907050u, troll, kNodes_None, 1},
    };
    for (const UndeadBundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleUndead
