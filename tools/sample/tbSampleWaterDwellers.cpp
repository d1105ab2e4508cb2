#include "tbSampleWaterDwellers.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleWaterDwellers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f;
constexpr float kTile = 1.6f, kRoomBottom = -12.0f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeJellyfish = 39, kTypeLavaFish = 59, kTypeCatfish = 83, kTypeBarnacle = 86, kTypeBigFish = 266;

/// A figure of `w` x `h` pixels, its origin at its feet (`standing`) or its centre, with a
/// stripe that moves with the frame, and its collision, attack and defence rectangles.
std::vector<uint8> Build(int w, int h, bool standing, unsigned colour, const std::vector<Sequence>& sequences) {
    Writer out;
    const float left = -w * 0.5f, top = standing ? -float(h) : -h * 0.5f;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            out.AddSequenceFrame(sequence, out.AddFrame(p, left, top), s.seconds);
        }
    }
    const float cy = standing ? h * 0.5f : 0.0f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

/// The lava fish's body and head play the same sequences frame for frame.
std::vector<Sequence> LavaFishSequences(bool head) {
    std::vector<Sequence> list = {{"idle", 2, kLoop}, {"flop", 2, kLoop}};
    if (head) list.push_back({"idleHead", 2, kLoop});
    return list;
}

using tbSamplePoints::Box;
using tbSamplePoints::Px;

using tbSampleParts::Placed;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + kRoomW;
    std::vector<Shape> solids = {
        Box(left, left + kLavaLeft, floorTop, kRoomBottom),    // the floor up to the lava
        Box(left + kLavaRight, right, floorTop, kRoomBottom),  // the floor after it
    };
    for (const Shape& wall : tbSampleParts::RoomWalls(left, floorTop)) solids.push_back(wall);
    for (const Shape& inside : {
             Box(left + kPoolRight, left + kShoreRight, floorTop + kPoolH, floorTop),  // the shore
             Box(left + kLedgeLeft, left + kLedgeRight, floorTop + kLedgeH,
                 floorTop + kLedgeH - kTile),                                        // the dry ledge
             Box(left + kBankLeft, left + kBankRight, floorTop + kBankH, floorTop),  // the lava bank
             Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingH + kTile,
                 floorTop + kCeilingH),  // the ceiling
         }) {
        solids.push_back(inside);
    }
    return solids;
}

std::vector<Shape> RoomWater(float left, float floorTop) {
    return {Box(left + kPoolLeft, left + kPoolRight, floorTop + kPoolH, floorTop)};
}

std::vector<Shape> RoomLava(float left, float floorTop) {
    return {Box(left + kLavaLeft, left + kLavaRight, floorTop - kLavaDepth, kRoomBottom)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float mid = floorTop + kPoolH * 0.5f, shore = floorTop + kPoolH, ledge = floorTop + kLedgeH;
    const float bank = floorTop + kBankH, ceiling = floorTop + kCeilingH, high = floorTop + 12.0f;
    const std::vector<Placed> points = {
        // The pool: a big fish that keeps to level collision and cannot fall into pits, and
        // catfish that swim at once, that wait for the hero to leave their range, and one on
        // the dry ledge that may appear out of water.
        {"bigFish", kTypeBigFish, 6.0f, mid, 1.0f, 1.0f, {{"USE_COLLISION", "1"}, {"PIT_IMMUNITY", "1"}}},
        {"catfishSwimming", kTypeCatfish, 10.0f, floorTop + 1.2f, 1.0f, 1.0f, {{"tileRange", "-1"}}},
        {"catfishExitRange",
         kTypeCatfish,
         4.4f,
         floorTop + 1.2f,
         1.0f,
         1.0f,
         {{"tileRange", "3"}, {"onExitRange", "TRUE"}}},
        {"catfishDry", kTypeCatfish, 21.6f, ledge + 0.8f, 1.0f, 1.0f, {{"NOTINWATER", "1"}}},
        // The lava strip: fish at its surface.
        {"lavaFish", kTypeLavaFish, 26.0f, floorTop, 1.0f, 1.0f, {}},
        {"lavaFishHigh",
         kTypeLavaFish,
         28.8f,
         floorTop,
         1.0f,
         1.0f,
         {{"JUMP_DISTANCE", "7"}, {"TRIGGER_RANGE_X", "5"}}},
        // Electric jellyfish in step, one shifted against them, a tough one and a small one.
        {"jellyElectric", kTypeJellyfish, 19.2f, high, 1.0f, 1.0f, {{"ELECTRIC", "1"}}},
        {"jellyElectricToo", kTypeJellyfish, 22.4f, high, 1.0f, 1.0f, {{"ELECTRIC", "1"}}},
        {"jellyElectricLate", kTypeJellyfish, 25.6f, high, -1.0f, 1.0f, {{"ELECTRIC", "1"}, {"TIMEOFFSET", "1"}}},
        {"jellyInfinite", kTypeJellyfish, 12.0f, high - 2.0f, 1.0f, 1.0f, {{"INFINITE_HEALTH", "1"}}},
        {"jellySmall", kTypeJellyfish, 8.0f, floorTop + 1.0f, 1.0f, 1.0f, {{"SMALL", "1"}, {"ELECTRIC", "1"}}},
        // Barnacles of every direction key: on the shore, the ledge, the bank and the floor,
        // one hanging from the ceiling and one on the pool's floor.
        {"barnacleCycle", kTypeBarnacle, 16.0f, shore, 1.0f, 1.0f, {}},
        {"barnacleInOrder", kTypeBarnacle, 33.6f, bank, 1.0f, 1.0f, {{"IN_ORDER", "1"}, {"TIME_OFFSET", "0.5"}}},
        {"barnacleReverse", kTypeBarnacle, 22.4f, ledge, 1.0f, 1.0f, {{"REVERSE", "1"}, {"TRIGGER_RANGE_X", "6"}}},
        {"barnacleCentre", kTypeBarnacle, 37.0f, floorTop, 1.0f, 1.0f, {{"SHOTDIR", "CENTER"}, {"TIME", "1.5"}}},
        {"barnacleLeft", kTypeBarnacle, 36.0f, floorTop, 1.0f, 1.0f, {{"SHOTDIR", "LEFT"}}},
        {"barnacleHanging", kTypeBarnacle, 35.2f, ceiling, 1.0f, -1.0f, {{"SHOTDIR", "START_THREE"}}},
        {"barnacleStartTwo", kTypeBarnacle, 31.2f, bank, 1.0f, 1.0f, {{"SHOTDIR", "START_TWO"}, {"VEL_X", "7"}}},
        {"barnacleWater", kTypeBarnacle, 12.8f, floorTop, 1.0f, 1.0f, {{"SHOTDIR", "RIGHT"}, {"VEL_Y", "12"}}},
    };
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, 0.0f);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        point.param2 = 0.0f;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    struct Bundle {
        const char* path;
        int w, h;
        bool standing;
        unsigned colour;
        std::vector<Sequence> sequences;
    };
    const Bundle bundles[] = {
        {kBigFishPath, 48, 24, false, 0xff3070a0u, {{"idle", 4, kLoop}, {"bite", 3, kLoop}, {"jump", 2, kLoop}}},
        {kCatfishPath, 40, 8, false, 0xff607050u, {{"swim", 4, kLoop}, {"flop", 2, kLoop}}},
        {kLavaFishPath, 16, 24, true, 0xffe06020u, LavaFishSequences(false)},
        {kLavaFishHeadPath, 16, 24, true, 0xfff0a030u, LavaFishSequences(true)},
        // The charged jellyfish swaps "idle" and "zap" in place: both have the same frames.
        {kJellyfishPath, 20, 20, false, 0xffc080e0u, {{"idle", 4, kLoop}, {"zap", 4, kLoop}}},
        {kJellyfishSmallPath, 14, 14, false, 0xffd0a0f0u, {{"idle", 4, kLoop}, {"zap", 4, kLoop}}},
        {kBarnaclePath, 16, 12, true, 0xff908070u, {{"idle", 2, 0.3f}, {"open", 2, kLoop}, {"bullet", 2, kLoop}}},
    };
    for (const Bundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b.w, b.h, b.standing, b.colour, b.sequences), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleWaterDwellers
