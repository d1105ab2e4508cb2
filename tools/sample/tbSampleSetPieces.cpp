#include "tbSampleSetPieces.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleSetPieces {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f, kOnce = 0.05f;
constexpr float kTile = 1.6f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeStomper = 55, kTypeBigBug = 76, kTypeTotem = 345, kTypeAngler = 107, kTypeChest = 20;
constexpr uint16 kTypeBreakBlock = 165;

/// A figure of `w` x `h` pixels standing on its origin, with a stripe that moves per frame.
void AddFrames(Writer& out, int w, int h, unsigned colour, const std::vector<Sequence>& sequences,
               const std::vector<Node>& frameNodes) {
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            const int f = out.AddFrame(p, -w * 0.5f, -float(h));
            for (const Node& node : frameNodes) out.AddFrameNode(f, node);
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
}

std::vector<uint8> BigBug() {
    Writer out;
    AddFrames(out, int(kBugHalfX * 2.0f), int(kBugHalfY * 2.0f), 0xff507040u,
              {{"idle", 2, 0.3f}, {"walk", 4, kLoop}, {"idleSquish", 2, 0.3f}, {"walkSquish", 4, kLoop}}, {});
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, kBugHalfY, kBugHalfX, kBugHalfY));
    out.AddBundleNode(Node::Rect("world_collision_ex", 0.0f, kBugHalfY, kBugHalfX, kBugHalfY));
    // The goo lies on the bug's back, its centre one goo half height above the body's top.
    out.AddBundleNode(Node::Rect("goo_collision", 0.0f, kBugHalfY * 2.0f + kGooHalfY, kGooHalfX, kGooHalfY));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, kBugHalfY, kBugHalfX + 1.0f, kBugHalfY + 1.0f));
    return out.Build();
}

std::vector<uint8> Stomper() {
    Writer out;
    const std::vector<Node> sweat = {Node::Point("sweatEmitter", -30.0f, 60.0f),
                                     Node::Point("sweatEmitter2", 0.0f, 66.0f),
                                     Node::Point("sweatEmitter3", 30.0f, 60.0f)};
    AddFrames(out, 96, 72, 0xff806050u, {{"idle", 4, kLoop}}, sweat);
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 36.0f, 48.0f, 36.0f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 30.0f, 48.0f, 30.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 36.0f, 49.0f, 37.0f));
    return out.Build();
}

std::vector<uint8> Totem() {
    Writer out;
    AddFrames(
        out, 16, 16, 0xffa08050u,
        {{"idle", 2, 0.3f}, {"idleWarning", 3, kOnce}, {"stack", 4, kLoop}, {"hop", 4, kLoop}, {"knockback", 2, kLoop}},
        {});
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 8.0f, 8.0f, 8.0f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 8.0f, 8.0f, 8.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 8.0f, 9.0f, 9.0f));
    return out.Build();
}

/// The body, lure and nose of the fish in one bundle: the king's adds the ring's sequences.
std::vector<uint8> Angler(bool king) {
    Writer out;
    const std::vector<Node> nodes = {Node::Point("chest_point", kLureNodeX, kLureNodeY),
                                     Node::Point("spawnPoint", kMouthNodeX, kMouthNodeY)};
    std::vector<Sequence> sequences = {
        {"idle", 4, kLoop},     {"idleDown", 4, kLoop},       {"tongueFlick", 15, kLoop}, {"tongueFlickDown", 6, kLoop},
        {"idleChest", 2, 0.3f}, {"idleChestClosed", 2, 0.3f}, {"noseUp", 2, 0.3f},        {"noseDown", 3, kOnce},
        {"noseFlick", 3, kOnce}};
    if (king) {
        const std::vector<Sequence> ring = {{"idleRingUp", 2, 0.3f},
                                            {"idleRingSide", 2, 0.3f},
                                            {"idleRingSwitchFrame", 3, kOnce},
                                            {"idleStalk", 2, 0.3f},
                                            {"chestClampDown", 3, kOnce}};
        sequences.insert(sequences.end(), ring.begin(), ring.end());
    }
    AddFrames(out, 160, 100, king ? 0xff605090u : 0xff405080u, sequences, nodes);
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 50.0f, 80.0f, 50.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 50.0f, 81.0f, 51.0f));
    return out.Build();
}

std::vector<uint8> Poof() {
    Writer out;
    AddFrames(out, 64, 64, 0xffd0d0d0u, {{"idle", 4, kLoop}}, {});
    return out.Build();
}

using tbSamplePoints::Box;
using tbSamplePoints::Px;

using tbSampleParts::Placed;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(left, floorTop,
                                     {
                                         Box(left + kStopBlockLeft, left + kStopBlockRight, floorTop + kStopBlockH,
                                             floorTop),  // where the bug stops
                                     });
}

std::vector<Shape> RoomBlockTiles(float left, float floorTop) {
    std::vector<Shape> tiles;
    for (int i = 0; i < kBreakBlockCount; ++i) {
        const float bottom = floorTop + kTile * float(i);
        tiles.push_back(Box(left + kBreakBlockLeft, left + kBreakBlockLeft + kTile, bottom + kTile, bottom));
    }
    return tiles;
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const std::vector<Placed> points = {
        {"bigBug", kTypeBigBug, kBugX, floorTop, 1.0f, 1.0f, {}},
        {"stomper", kTypeStomper, kStomperX, floorTop, 1.0f, 1.0f, {}},
        {"totem2", kTypeTotem, kTotemX[0], floorTop, 1.0f, 1.0f, {{"SIZE", "2"}, {"PIECE", "0"}}},
        {"totem3", kTypeTotem, kTotemX[1], floorTop, 1.0f, 1.0f, {{"SIZE", "3"}}},
        {"totem4", kTypeTotem, kTotemX[2], floorTop, 1.0f, 1.0f, {{"SIZE", "4"}, {"PIECE", "9"}, {"WALL", "1"}}},
        {"totem5", kTypeTotem, kTotemX[3], floorTop, 1.0f, 1.0f, {{"SIZE", "5"}, {"PIECE", "-1"}}},
    };
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        w.AddSpawnPoint(point);
    }
    // The angler under its lure chest, and the one on a rope.
    const float blockTop = floorTop + kStopBlockH;
    tbLevelWriter::SpawnPoint lure =
        tbSamplePoints::At("anglerLure", kTypeChest, left + kLureX, blockTop, {{"FAKE", "1"}});
    lure.mode = kModePermanent;
    w.AddSpawnPoint(lure);
    tbLevelWriter::SpawnPoint angler =
        tbSamplePoints::At("angler", kTypeAngler, left + kLureX, blockTop,
                           {{"CHEST", "anglerLure"}, {"VEL_X", "3"}, {"MARKER1", "anglerStop"}, {"NO_WALLS", "1"}});
    angler.mode = kModePermanent;
    angler.param0 = -1.0f;
    angler.param1 = 1.0f;
    w.AddSpawnPoint(angler);
    tbLevelWriter::SpawnPoint rope =
        tbSamplePoints::At("ropeAngler", kTypeAngler, left + kRopeAnglerX, floorTop, {{"ROPE", "anglerBalloon"}});
    rope.mode = kModePermanent;
    rope.param0 = -1.0f;
    rope.param1 = 1.0f;
    w.AddSpawnPoint(rope);
    w.AddMarker(tbSamplePoints::At("anglerStop", 0, left + kAnglerStopX, floorTop, {{"VEL_X", "0"}}));
    w.AddMarker(tbSamplePoints::At("wiltopFun", 0, left + kChestMarkX, floorTop, {}));
    const char* const dives[] = {"dive1", "dive2", "dive3"};
    for (int i = 0; i < 3; ++i)
        w.AddMarker(tbSamplePoints::At(dives[i], 0, left + kDiveMarkerX[i], floorTop + 2.0f, {}));
    // The breakable blocks, each on its own tile, with a body of its own.
    for (int i = 0; i < kBreakBlockCount; ++i) {
        const std::string name = "breakBlock" + std::to_string(i);
        tbLevelWriter::SpawnPoint block =
            tbSamplePoints::At(name.c_str(), kTypeBreakBlock, left + kBreakBlockLeft + kTile * 0.5f,
                               floorTop + kTile * float(i), {{"PHYSICS", "1"}, {"LAYER", kBreakBlockLayer}}, 0.0f);
        block.mode = kModePermanent;
        w.AddSpawnPoint(block);
    }
    // The bug's route: it speeds up at the first marker and toggles back to walking at the next.
    w.AddMarker(tbSamplePoints::At("bugFast", 0, left + kRouteMarkerX[0], floorTop, {{"Dir", "1"}, {"Speed", "6"}}));
    w.AddMarker(tbSamplePoints::At("bugToggle", 0, left + kRouteMarkerX[1], floorTop, {{"Dir", "1"}}));
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBigBugPath, BigBug(), error) &&
           tbToolFiles::Write(folder + "/" + kStomperPath, Stomper(), error) &&
           tbToolFiles::Write(folder + "/" + kTotemPath, Totem(), error) &&
           tbToolFiles::Write(folder + "/" + kAnglerPath, Angler(false), error) &&
           tbToolFiles::Write(folder + "/" + kKingAnglerPath, Angler(true), error) &&
           tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kPoofPath, Poof(), error);
}

}  // namespace tbSampleSetPieces
