#include "tbSampleThrowers.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleEnemies.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleThrowers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using Sequence = tbSampleParts::PictureSequence;

struct Bundle {
    const char* path;
    std::vector<Sequence> sequences;
    /// The "world_collision" half size in pixels; 0 for none (the class sizes its own body).
    float halfX = 0.0f, halfY = 0.0f;
};

std::vector<uint8> Build(const Bundle& b) {
    Writer w;
    int drawn = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(s.width, s.height, s.colour);
            // A light mark that moves from frame to frame, so that playing sequences show.
            p.pixels[size_t((drawn * 3) % s.width)] = 0xffe0e0e0u;
            ++drawn;
            const float top = s.centred ? -s.height * 0.5f : -float(s.height);
            const int f = w.AddFrame(p, -s.width * 0.5f, top);
            if (s.point && i >= s.pointFrom) w.AddFrameNode(f, Node::Point(s.point, s.pointX, s.pointY));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    if (b.halfX > 0.0f) {
        w.AddBundleNode(Node::Rect("world_collision", 0.0f, b.halfY, b.halfX, b.halfY));
        w.AddBundleNode(Node::Rect("attack_collision", 0.0f, b.halfY, b.halfX, b.halfY));
        w.AddBundleNode(Node::Rect("defense_collision", 0.0f, b.halfY, b.halfX + 1.0f, b.halfY + 1.0f));
    } else {
        w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f));
        w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 7.0f, 7.0f));
    }
    return w.Build();
}

constexpr float kLoop = 0.1f, kOnce = tbSampleEnemies::kOnceFrameSeconds, kStep = 0.06f;
constexpr unsigned kTosserColor = 0xff3070c0u, kBombColor = 0xff202020u;
constexpr unsigned kCrowColor = 0xff302830u, kPotionColor = 0xffc040a0u;
constexpr unsigned kLizardColor = 0xff40a060u, kSwordColor = 0xffc0c0c0u, kBallColor = 0xff20c0e0u;

Bundle Tosser() {
    return {kTosserPath,
            {{"hop", 2, kLoop, 14, 24, kTosserColor, false, "throw_point", kThrowPointX, kThrowPointY},
             {"toss", 2, kLoop, 14, 24, kTosserColor, false, "throw_point", kThrowPointX, kThrowPointY},
             {"bomb", 2, kLoop, 8, 8, kBombColor, true}}};
}

Bundle Crow() {
    return {kCrowPath,
            {{"fly", 2, kLoop, 16, 8, kCrowColor, false, "potion_point", kPotionPointX, kPotionPointY},
             {"dive", 2, kLoop, 16, 8, kCrowColor, false, "potion_point", kPotionPointX, kPotionPointY},
             {"potion", 2, kLoop, 12, 12, kPotionColor, false}}};
}

Bundle Lizard() {
    auto at = [](const char* name, int frames, float seconds, int from = 0) {
        return Sequence{name,  frames,       seconds,      16,           28,  kLizardColor,
                        false, "projectile", kProjectileX, kProjectileY, from};
    };
    auto plain = [](const char* name, int frames, float seconds) {
        return Sequence{name, frames, seconds, 16, 28, kLizardColor, false};
    };
    return {kLizardPath,
            {plain("idle", 4, 0.15f),
             plain("turn", 2, kOnce),
             at("swordToss", 6, kStep, kSwordLeavesFrame),
             at("shootIntro", 3, kOnce),
             at("shoot", 3, kOnce),
             plain("downThrustIntro", 6, kStep),
             plain("downThrust", 2, kLoop),
             plain("stuck", 2, kLoop),
             plain("stuckRecover", 7, kStep),
             plain("swordLungeIntro", 5, kStep),
             plain("swordLungeDown", 2, kLoop),
             plain("swordLunge", 2, kLoop),
             plain("swordLungeUp", 2, kLoop),
             {"swordSpin", 4, 0.05f, 24, 24, kSwordColor, true}},
            7.0f,
            12.0f};
}

Bundle LizardBall() {
    return {kLizardBallPath,
            {{"idle", 2, kLoop, 10, 10, kBallColor, true}, {"burst", 4, kOnce, 14, 14, kBallColor, true}}};
}

using Shape = tbLevelWriter::Shape;

using tbSamplePoints::Box;
using tbSamplePoints::Px;

constexpr float kTile = 1.6f;
/// The ceiling over the lizard men's end of the room: its span and underside above the floor.
constexpr float kCeilingLeft = 24.0f, kCeilingRight = 38.4f, kCeilingAbove = 14.4f;
/// The water belt under the crows: its left edge and size in pixels.
constexpr float kBeltLeft = 16.0f, kBeltWidthPx = 128.0f, kBeltHeightPx = 16.0f;
/// Spawned once the camera's room is theirs, as a level's enemies are.
constexpr uint16 kModeRoom = 4;
constexpr uint16 kTypeTosser = 91, kTypeCrow = 96, kTypeBelt = 113, kTypePotion = 288, kTypeLizard = 374;
constexpr uint16 kTypeAngleBouncer = 58;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingAbove + kTile,
                floorTop + kCeilingAbove),  // the ceiling
        });
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float air = floorTop + 12.0f, low = floorTop + 8.0f;
    const struct {
        const char* name;
        uint16 type;
        float x, y, facing;
        std::vector<tbLevelWriter::Property> keys;
    } points[] = {
        // A positive placed x faces a tosser left.
        {"tosserAnchorLeft", kTypeTosser, 10.0f, floorTop, 1.0f, {{"anchorLeft", ""}}},
        {"tosserAnchorRight", kTypeTosser, 4.0f, floorTop, -1.0f, {{"anchorRight", ""}}},
        {"tosserCredits", kTypeTosser, 13.0f, floorTop, 1.0f, {{"credits", ""}}},
        // The crows fly left; with no hero about they drop at once, the first onto the belt.
        {"crow", kTypeCrow, 26.0f, air, -1.0f, {}},
        {"crowDropX", kTypeCrow, 36.0f, air + 2.0f, -1.0f, {{"DROP_X", "3"}}},
        // A bottle the level hangs in the air: no one launches it.
        {"potionPlaced", kTypePotion, 22.0f, low, 1.0f, {}},
        {"lizard", kTypeLizard, 28.0f, low, -1.0f, {}},
        {"lizardDark", kTypeLizard, 34.0f, low, -1.0f, {{"DARK", ""}}},
        // An angle bouncer in bomber mode: once the hero is near it merges into the bird king's
        // bomb and sends it off.
        {"bouncerBomber",
         kTypeAngleBouncer,
         18.0f,
         air,
         -1.0f,
         {{"BOMBER", ""}, {"TRIGGER_TIME", "0.5"}, {"BOMB_SPEED", "6"}, {"EXPLOSION_TIME", "2"}}},
    };
    for (const auto& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys);
        point.mode = kModeRoom;
        point.param0 = p.facing;
        point.param1 = 1.0f;
        point.param2 = 0.0f;
        w.AddSpawnPoint(point);
    }
    // A water belt on the floor that breaks the bottles falling on it; water needs ground on
    // its right to run that way.
    tbLevelWriter::SpawnPoint belt =
        tbSamplePoints::At("beltWater", kTypeBelt, left + kBeltLeft + kBeltWidthPx * 0.05f,
                           floorTop + kBeltHeightPx * 0.05f, {{"WATER", ""}, {"WATER_STOP", "1"}, {"speed", "2"}});
    belt.mode = kModeRoom;
    belt.param0 = kBeltWidthPx;
    belt.param1 = kBeltHeightPx;
    w.AddSpawnPoint(belt);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    for (const Bundle& b : {Tosser(), Crow(), Lizard(), LizardBall()}) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b), error)) return false;
    }
    return true;
}

}  // namespace tbSampleThrowers
