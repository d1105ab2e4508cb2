#include "tbSampleWindBlowers.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleWindBlowers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f, kTile = 1.6f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeRat = 33, kTypeHampuf = 48, kTypeKing = 322, kTypeFatty = 393;

/// A centred figure of `w` x `h` pixels with a stripe that moves with the frame.
std::vector<uint8> Build(int w, int h, unsigned colour, const std::vector<Sequence>& sequences) {
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            out.AddSequenceFrame(sequence, out.AddFrame(p, -w * 0.5f, -h * 0.5f), s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

std::vector<Sequence> BlowerSequences() {
    return {{"swoopDown", 2, kLoop}, {"retreatUp", 2, kLoop},  {"blowHorizontal", 2, kLoop}, {"blowUp", 2, kLoop},
            {"slam", 2, kLoop},      {"slamImpact", 2, kLoop}, {"knockback", 2, kLoop}};
}

std::vector<Sequence> RatSequences() {
    return {{"idle", 2, kLoop},     {"idleScissor", 2, kLoop}, {"snip", 2, kLoop},
            {"deathRat", 2, kLoop}, {"fallingDown", 2, kLoop}, {"deathPropeller", 2, kLoop}};
}

std::vector<Sequence> KingSequences() {
    return {{"idle", 2, kLoop},  {"idle2", 2, kLoop}, {"idle3", 2, kLoop},
            {"idle4", 2, kLoop}, {"idle5", 2, kLoop}, {"deathRat", 2, kLoop}};
}

using tbSamplePoints::Box;
using tbSamplePoints::Px;

using tbSampleParts::Placed;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + kPlatformLeft, left + kPlatformRight, floorTop + kPlatformH, floorTop + kPlatformH - kTile),
        });
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const std::vector<Placed> points = {
        // Fatties: hidden behind trigger ranges, swooping in from above or below, blowing each way.
        {"fattyTrigger",
         kTypeFatty,
         6.0f,
         floorTop + 5.0f,
         1.0f,
         1.0f,
         {{"TRIGGER_RANGE_X", "2"}, {"BEHAVIOR", "TRACK"}}},
        {"fattyMarker",
         kTypeFatty,
         34.0f,
         floorTop + 6.0f,
         -1.0f,
         1.0f,
         {{"TRIGGER_MARKER", kFattyMarker}, {"BOTTOM", "1"}}},
        {"fattySuck",
         kTypeFatty,
         20.0f,
         floorTop + 9.0f,
         -1.0f,
         1.0f,
         {{"SUCK", "1"}, {"IDLE", "0"}, {"BEHAVIOR", "STRAIGHT"}, {"LEFT", "1"}}},
        {"fattyUp", kTypeFatty, 10.0f, floorTop + 2.0f, 1.0f, 1.0f, {{"UP", "1"}, {"BEHAVIOR", "STRAIGHT"}}},
        {"fattyDown", kTypeFatty, 16.0f, floorTop + 10.0f, 1.0f, 1.0f, {{"DOWN", "1"}, {"BEHAVIOR", "STRAIGHT"}}},
        {"fattyRight", kTypeFatty, 4.0f, floorTop + 8.0f, 1.0f, 1.0f, {{"RIGHT", "1"}, {"DISTANCE", "4"}}},
        {"fattyAny", kTypeFatty, 28.0f, floorTop + 8.0f, -1.0f, 1.0f, {{"ANY", "1"}, {"COOLDOWN", "2"}}},
        {"fattyXDir",
         kTypeFatty,
         24.0f,
         floorTop + 10.0f,
         -1.0f,
         1.0f,
         {{"XDIR", "1"}, {"VELCAP", "12"}, {"MOVEDURINGWIND", "1"}}},
        // Hampufs: lurking without keys (and again with RESPAWN), tracking, drifting, and the
        // airship's, which leaves while the airship flag is clear.
        {"hampuf", kTypeHampuf, 30.0f, floorTop + 3.0f, 1.0f, 1.0f, {}},
        {"hampufRespawn", kTypeHampuf, 8.0f, floorTop + 3.0f, -1.0f, 1.0f, {{"RESPAWN", "1"}}},
        {"hampufTrack", kTypeHampuf, 22.0f, floorTop + 7.0f, 1.0f, 1.0f, {{"BEHAVIOR", "TRACK"}}},
        {"hampufStraight",
         kTypeHampuf,
         3.0f,
         floorTop + 9.0f,
         1.0f,
         1.0f,
         {{"BEHAVIOR", "STRAIGHT"}, {"VEL_X", "1"}, {"SUCK", "1"}}},
        {"hampufAirship", kTypeHampuf, 36.0f, floorTop + 5.0f, -1.0f, 1.0f, {{"AIRSHIP", "1"}}},
        // Rats bobbing and diving, and kings of two and five rats and a devove one.
        {"rat", kTypeRat, 12.0f, floorTop + 6.0f, 1.0f, 1.0f, {}},
        {"rat", kTypeRat, 18.0f, floorTop + 8.0f, 1.0f, 1.0f, {}},
        {"rat", kTypeRat, 26.0f, floorTop + 6.5f, -1.0f, 1.0f, {}},
        {"ratKing2", kTypeKing, 14.0f, floorTop + 10.0f, 1.0f, 1.0f, {{"HEALTH", "2"}}},
        {"ratKing5", kTypeKing, 32.0f, floorTop + 9.0f, -1.0f, 1.0f, {{"HEALTH", "5"}}},
        {"ratKingDevove", kTypeKing, 37.0f, floorTop + 10.0f, -1.0f, 1.0f, {{"HEALTH", "3"}, {"DEVOVE", "1"}}},
    };
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, 0.0f);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = 1.0f;
        point.param2 = 0.0f;
        w.AddSpawnPoint(point);
    }
    w.AddMarker(tbSamplePoints::At(kFattyMarker, 0, left + 30.0f, floorTop, {}, 0.0f));
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    const struct {
        const char* path;
        int w, h;
        unsigned colour;
        std::vector<Sequence> sequences;
    } bundles[] = {
        {kFattyPath, 24, 24, 0xffc08860u, BlowerSequences()}, {kHampufPath, 12, 12, 0xffd0a070u, BlowerSequences()},
        {kRatPath, 16, 8, 0xff807060u, RatSequences()},       {kScissorsRatPath, 16, 8, 0xff706050u, RatSequences()},
        {kWingedRatPath, 16, 8, 0xff9080a0u, RatSequences()}, {kPaletteRatPath, 16, 8, 0xff806070u, RatSequences()},
        {kKingPath, 16, 24, 0xff705848u, KingSequences()},    {kWingedKingPath, 16, 24, 0xff8870a0u, KingSequences()},
    };
    // The king's campaign mounts the rat level's object archive while it preloads the flying
    // rats: the archive holds them, as copies, so that they outlive it once it is let go.
    tbPakWriter objects;
    for (const auto& b : bundles) {
        const std::vector<uint8> data = Build(b.w, b.h, b.colour, b.sequences);
        if (!tbToolFiles::Write(folder + "/" + b.path, data, error)) return false;
        const std::string path = b.path;
        if (path != kFattyPath && path != kHampufPath && path != kScissorsRatPath &&
            !objects.AddFile(path, data, true, error)) {
            return false;
        }
    }
    return objects.WriteFile(folder + "/" + kRatObjectsPak, error);
}

}  // namespace tbSampleWindBlowers
