#include "tbSampleBlobs.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleEnemies.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleBlobs {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using tbSampleParts::Sequence;

/// A blob drawn with its feet at the origin: a box of the colour whose top row of pixels moves
/// with the frame, so that frames differ. Body half sizes in pixels.
struct Bundle {
    const char* path;
    int width, height;
    float halfX, halfY;
    unsigned colour;
    std::vector<Sequence> sequences;
    bool battleBoxes;
    /// A point node on every frame (null for none), in pixels from the feet, y up.
    const char* point = nullptr;
    float pointX = 0.0f, pointY = 0.0f;
};

std::vector<uint8> Build(const Bundle& b) {
    Writer w;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(b.width, b.height, b.colour);
            p.pixels[size_t((frame * 3) % b.width)] = 0xffe0e0e0u;
            ++frame;
            const int f = w.AddFrame(p, -b.width * 0.5f, -float(b.height));
            if (b.point) w.AddFrameNode(f, Node::Point(b.point, b.pointX, b.pointY));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, b.halfY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, b.halfY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, b.halfY, b.halfX + 1.0f, b.halfY + 1.0f));
    // A second box over the back, which the dragon turns blows aside with.
    w.AddBundleNode(Node::Rect("defense_collision2", -b.halfX * 0.75f, b.halfY, b.halfX * 0.25f, b.halfY));
    if (b.battleBoxes) {
        w.AddBundleNode(Node::Rect("attack_collision_bt", 0.0f, b.halfY, b.halfX - 1.0f, b.halfY));
        w.AddBundleNode(Node::Rect("defense_collision_bt", 0.0f, b.halfY, b.halfX, b.halfY));
    }
    return w.Build();
}

constexpr float kLoop = 0.1f, kOnce = tbSampleEnemies::kOnceFrameSeconds;

using Shape = tbLevelWriter::Shape;

using tbSamplePoints::Box;
using tbSamplePoints::Px;

constexpr float kTile = 1.6f, kRoomW = 40.0f;
/// Room-relative places: the short wall, the goo patch, the upper shelf.
constexpr float kWallX = 24.0f, kWallH = 2.4f;
constexpr float kGooLeft = 27.2f, kGooRight = 31.2f, kGooH = 0.4f;
constexpr float kShelfLeft = 24.0f, kShelfTop = 9.6f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeBubble = 23, kTypeBlob = 57, kTypeDragon = 161, kTypeGeode = 240, kTypeBigBlob = 348,
                 kTypeFrog = 350;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float right = left + kRoomW;
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + kWallX, left + kWallX + kTile, floorTop + kWallH, floorTop),  // the short wall
            Box(left + kShelfLeft, right - kTile, floorTop + kShelfTop, floorTop + kShelfTop - kTile),  // the shelf
        });
}

std::vector<Shape> RoomGoo(float left, float floorTop) {
    return {Box(left + kGooLeft, left + kGooRight, floorTop + kGooH, floorTop)};
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float shelf = floorTop + kShelfTop, air = floorTop + 9.0f;
    const struct {
        const char* name;
        uint16 type;
        float x, y, facing, angle;
        std::vector<tbLevelWriter::Property> keys;
    } points[] = {
        {"blobFlame", kTypeBlob, 16.0f, floorTop, 1.0f, 0.0f, {{"TYPE", "flame"}}},
        {"blobHopMuch", kTypeBlob, 18.0f, floorTop, 1.0f, 0.0f, {{"HOPMUCH", "1"}}},
        {"blobNoConveyer", kTypeBlob, 20.0f, floorTop, -1.0f, 0.0f, {{"NOCONVEYER", "1"}}},
        {"blobPlatform", kTypeBlob, 22.0f, floorTop, -1.0f, 0.0f, {{"PLATFORM", "1"}}},
        // A positive placed x faces a big blob left; this one faces the short wall.
        {"bigBlob", kTypeBigBlob, 19.0f, floorTop, -1.0f, 0.0f, {}},
        {"bigBlobFlame", kTypeBigBlob, 34.0f, floorTop, 1.0f, 0.0f, {{"TYPE", "flame"}, {"HOPMUCH", "1"}}},
        {"geode", kTypeGeode, 4.0f, air, 1.0f, 0.0f, {{"DIST_SIDE", "3"}, {"DIST_ABOVE", "2"}}},
        {"geodeUneven",
         kTypeGeode,
         8.0f,
         air,
         1.0f,
         0.0f,
         {{"DIST_SIDE", "2"}, {"DIST_SIDE2", "4"}, {"DIST_ABOVE", "2"}, {"TIME_OFFSET", "1.5"}}},
        {"geodeWall",
         kTypeGeode,
         1.6f,
         floorTop + 4.0f,
         1.0f,
         -kQuarterTurn,
         {{"DIST_SIDE", "2"}, {"DIST_ABOVE", "3"}}},
        {"frogRise", kTypeFrog, 6.0f, floorTop, 1.0f, 0.0f, {{"RISE", "1"}}},
        {"frogFloat", kTypeFrog, 10.0f, air, 1.0f, 0.0f, {{"FLOAT", "1"}}},
        {"frogStill", kTypeFrog, 14.0f, air, 1.0f, 0.0f, {{"STILL", "1"}}},
        {"frogBubble", kTypeFrog, 12.0f, floorTop, -1.0f, 0.0f, {{"BUBBLE", "1"}}},
        {"bubbleFree", kTypeBubble, 3.2f, floorTop + 1.0f, 1.0f, 0.0f, {{"NOLIMIT", "1"}}},
        {"bubbleFast", kTypeBubble, 20.8f, floorTop + 1.0f, 1.0f, 0.0f, {{"SPEED", "6"}}},
        // The dragon's body lies 5 behind its point: this one stands on the shelf breathing left.
        {"dragonPinned", kTypeDragon, 27.0f, shelf, -1.0f, 0.0f, {{"MOVE", "1"}, {"SHOTOFFSET", "0"}}},
        {"dragonFrog", kTypeDragon, 14.0f, floorTop, 1.0f, 0.0f, {{"FROG", "1"}}},
    };
    for (const auto& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = 1.0f;
        point.param2 = p.angle;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const Bundle bundles[] = {
        {kBlobPath,
         14,
         7,
         7.0f,
         3.5f,
         kBlobColor,
         {{"idle", 2, 0.2f}, {"idleFlamey", 2, 0.2f}, {"grow", 3, kOnce}},
         true},
        {kBigBlobPath,
         60,
         16,
         30.0f,
         8.0f,
         kBigBlobColor,
         {{"idle", 2, 0.2f},
          {"idleFlame", 2, 0.2f},
          {"hit", 2, kOnce},
          {"hitFlame", 2, kOnce},
          {"turn", 3, kOnce},
          {"turnFlame", 3, kOnce},
          {"grow", 3, kOnce},
          {"drill", 2, kLoop}},
         false},
        {kGeodePath,
         16,
         16,
         7.0f,
         7.0f,
         kGeodeColor,
         {{"idle", 2, 0.2f}, {"land", 3, kOnce}, {"jump", 2, kLoop}, {"fall", 2, kLoop}},
         false},
        {kBubblesPath, 16, 16, 8.0f, 8.0f, kBubbleColor, {{"largeIdle", 2, 0.2f}, {"largePop", 3, kOnce}}, false},
        {kFrogPath,
         14,
         22,
         7.0f,
         11.0f,
         kFrogColor,
         {{"idle", 2, 0.3f},
          {"jumpRise", 1, kLoop},
          {"jumpRiseToFall", 2, kOnce},
          {"jumpFall", 1, kLoop},
          {"jumpLand", 2, kOnce},
          {"knockBack", 1, kLoop},
          {"blow", 4, 0.1f},
          {"blowLong", 6, 0.1f},
          {"frogBubble", 2, 0.2f},
          {"bubble", 2, 0.2f},
          {"bubblePop", 3, kOnce}},
         false},
        {kDragonPath,
         128,
         76,
         64.0f,
         38.0f,
         kDragonColor,
         {{"idle", 2, 0.3f},
          {"mouthOpenIntro", 3, kOnce},
          {"mouthOpen", 2, kLoop},
          {"mouthOpenOutro", 3, kOnce},
          {"stepForward", 4, 0.1f},
          {"stepBackward", 4, 0.1f}},
         false,
         "bubbles",
         kDragonMouthX,
         kDragonMouthY},
    };
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (const Bundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleBlobs
