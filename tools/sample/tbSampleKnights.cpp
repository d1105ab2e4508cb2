#include "tbSampleKnights.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleKnights {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f, kOnce = kOnceFrameSeconds;

/// A figure of `w` x `h` pixels in the colour, with a stripe that moves with the frame so that
/// frames differ; `standing` puts its origin at its feet, else at its centre.
std::vector<uint8> Build(int w, int h, bool standing, unsigned colour, const std::vector<Sequence>& sequences,
                         bool chainPoint) {
    Writer out;
    const float left = -w * 0.5f, top = standing ? -float(h) : -h * 0.5f;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            const int f = out.AddFrame(p, left, top);
            if (chainPoint) out.AddFrameNode(f, Node::Point("chain_point", kChainPointX, kChainPointY));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float cy = standing ? h * 0.5f : 0.0f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

using Shape = tbLevelWriter::Shape;

using tbSamplePoints::Box;
using tbSamplePoints::Px;

constexpr float kTile = 1.6f;
/// Room-relative x of the platform block, the ledges beside it and the inner wall.
constexpr float kBlockX = 17.6f, kPlatformTop = 4.8f, kLedgeGap = 3.2f, kLedgeW = 4.8f;
constexpr float kInnerWallX = 33.6f, kInnerWallH = 4.8f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeKnight = 18, kTypeMaceKnight = 241, kTypeHerder = 261, kTypeMace = 252;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float platform = floorTop + kPlatformTop;
    const float block = left + kBlockX;
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + kInnerWallX, left + kInnerWallX + kTile, floorTop + kInnerWallH, floorTop),  // the wall inside
            Box(block, block + kTile, platform, platform - kTile),                            // the one-block platform
            Box(block - kLedgeGap - kLedgeW, block - kLedgeGap, platform, platform - kTile),  // the ledge left of it
            Box(block + kTile + kLedgeGap, block + kTile + kLedgeGap + kLedgeW, platform,
                platform - kTile),  // and right
        });
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float platform = floorTop + kPlatformTop;
    const struct {
        const char* name;
        uint16 type;
        float x, y, facing;
        std::vector<tbLevelWriter::Property> keys;
    } points[] = {
        {"knightNormal", kTypeKnight, 4.0f, floorTop, 1.0f, {{"type", "normal"}, {"idleTime", "1"}}},
        {"knightDasher", kTypeKnight, 9.0f, floorTop, 1.0f, {{"type", "dasher"}, {"edge", "1"}}},
        {"knightLeaper", kTypeKnight, 13.0f, platform, 1.0f, {{"type", "leaper"}, {"jumpDown", "1"}}},
        {"knightTosser", kTypeKnight, 27.0f, floorTop, -1.0f, {{"type", "tosser"}, {"warpY", "1"}}},
        {"knightMaster",
         kTypeKnight,
         23.0f,
         platform,
         -1.0f,
         {{"type", "master"}, {"onebreak", "1"}, {"jumpChase", "1"}}},
        {"knightUnknown", kTypeKnight, 31.0f, floorTop, -1.0f, {{"type", "nobody"}}},
        {"maceShort", kTypeMace, 6.0f, 6.0f, 1.0f, {{"length", "1"}}},
        {"maceLong", kTypeMace, 20.0f, 8.0f, 1.0f, {{"length", "10"}, {"swingAngle", "45"}}},
        {"maceBack", kTypeMace, 30.0f, 6.0f, 1.0f, {{"swingDir", "back"}, {"noSpike", "1"}}},
        {"maceNoHit", kTypeMace, 36.0f, 6.0f, -1.0f, {{"noHit", "1"}, {"length", "2"}}},
        {"maceHawfel", kTypeMace, 12.0f, 9.0f, 1.0f, {{"hawfel", "1"}, {"RIDE", "1"}, {"length", "3"}}},
        {"maceAdrift", kTypeMace, 26.0f, 9.0f, 1.0f, {{"PLATFORM", "noSuchPlatform"}, {"length", "2"}}},
        {"maceKnight", kTypeMaceKnight, 6.0f, floorTop, 1.0f, {{"type", "normal"}, {"engageX", "10"}}},
        {"maceKnightPatrolStart", kTypeMaceKnight, 11.0f, floorTop, 1.0f, {{"type", "patrolStart"}, {"RANGE_X", "3"}}},
        {"maceKnightPatrol", kTypeMaceKnight, 25.0f, floorTop, -1.0f, {{"type", "patrol"}, {"RANGE_X", "4"}}},
        {"maceKnightStationary", kTypeMaceKnight, 18.4f, platform, -1.0f, {{"type", "stationary"}, {"length", "2"}}},
        {"maceKnightNoHit", kTypeMaceKnight, 29.0f, floorTop, -1.0f, {{"type", "noHit"}, {"noSpike", "1"}}},
        {"maceKnightEngage",
         kTypeMaceKnight,
         37.0f,
         floorTop,
         -1.0f,
         {{"type", "engage"}, {"swingDir", "back"}, {"swingSpeed", "5"}}},
        {"herder", kTypeHerder, 15.0f, floorTop, 1.0f, {{"length", "3"}, {"RIDE", "1"}}},
    };
    for (const auto& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = 1.0f;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<Sequence> knight = {{"idle", 2, 0.3f},        {"walk", 4, kLoop},       {"thrustReady", 2, kLoop},
                                          {"thrust", 2, kLoop},     {"blockUp", 1, kLoop},    {"jumpRise", 1, kLoop},
                                          {"jumpFall", 1, kLoop},   {"downThrust", 1, kLoop}, {"throw", 2, kLoop},
                                          {"dizadiBreak", 2, kLoop}};
    const std::vector<Sequence> maceKnight = {
        {"idle", 2, 0.3f}, {"walk", 4, kLoop}, {"jumpRise", 1, kLoop}, {"jumpFall", 1, kLoop}, {"dizadi", 4, kOnce},
        {"hop", 2, kLoop}, {"ball", 2, kLoop}, {"ballBash", 2, kLoop}, {"chain", 1, kLoop},    {"chainBash", 1, kLoop}};
    const std::vector<Sequence> mace = {
        {"ball", 2, kLoop}, {"ballBash", 2, kLoop}, {"chain", 1, kLoop}, {"chainBash", 1, kLoop}, {"idle", 2, kLoop}};
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/objects", error) ||
        !tbToolFiles::MakeDirs(folder + "/player", error) || !tbToolFiles::MakeDirs(folder + "/battle", error)) {
        return false;
    }
    return tbToolFiles::Write(folder + "/" + kKnightPath, Build(16, 28, true, 0xff909098u, knight, false), error) &&
           tbToolFiles::Write(folder + "/" + kMaceKnightPath, Build(16, 28, true, 0xff707080u, maceKnight, true),
                              error) &&
           tbToolFiles::Write(folder + "/" + kHerderPath, Build(16, 28, true, 0xff3060c0u, maceKnight, true), error) &&
           tbToolFiles::Write(folder + "/" + kBattleMacePath, Build(12, 12, false, 0xff4040a0u, mace, false), error) &&
           tbToolFiles::Write(folder + "/" + kWrapEffectPath,
                              Build(16, 16, false, 0xffc040c0u, {{"intro", 4, kOnce}, {"outro", 4, kOnce}}, false),
                              error) &&
           tbToolFiles::Write(folder + "/" + kAnchorPath, Build(8, 8, false, 0xff505050u, {{"idle", 1, kLoop}}, false),
                              error);
}

}  // namespace tbSampleKnights
