#include "tbSampleGuards.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleGuards {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f, kOnce = kOnceFrameSeconds;
constexpr float kTile = 1.6f, kPi = 3.14159265f, kWallTurn = 1.57f;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeGuard = 201, kTypeRedGuard = 202, kTypeGoldGuard = 203, kTypeTospel = 156;

/// A figure of `w` x `h` pixels with its origin at its feet (or its centre), a stripe that moves
/// with the frame; frames of `motionSequence` carry the boolean node "motion" (set on the first
/// half of the frames).
std::vector<uint8> Build(int w, int h, bool standing, unsigned colour, const std::vector<Sequence>& sequences,
                         const char* motionSequence) {
    Writer out;
    const float left = -w * 0.5f, top = standing ? -float(h) : -h * 0.5f;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        const bool motion = motionSequence && std::string(s.name) == motionSequence;
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            const int f = out.AddFrame(p, left, top);
            if (motion) out.AddFrameNode(f, Node::Bool("motion", i < (s.frames + 1) / 2));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float cy = standing ? h * 0.5f : 0.0f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

std::vector<Sequence> GuardSequences() {
    return {{"idle", 2, 0.3f},
            {"sidle", 4, kLoop},
            {"dodge", 2, kLoop},
            {"getHit", 1, kLoop},
            {"death", 2, kLoop},
            {"celebrate", 2, 0.2f},
            {"jumpAttackRise", 1, kLoop},
            {"jumpAttackFall", 1, kLoop},
            {"jumpAttackSwing", 3, kOnce},
            {"jumpAttackSwingHold", 1, kLoop},
            {"jumpAttackSwingHold2", 2, kLoop},
            {"swordSpin", 2, kLoop}};
}

std::vector<Sequence> TospelSequences() {
    return {{"blobIdle", 2, 0.2f},       {"blobToCeilingIntro", 3, kOnce}, {"blobToCeilingIdle", 2, kLoop},
            {"blobToBow", 3, kOnce},     {"blobToSword", 3, kOnce},        {"blobToClaw", 3, kOnce},
            {"bowToBlob", 3, kOnce},     {"bowToSword", 3, kOnce},         {"swordToBlob", 3, kOnce},
            {"swordToBow", 3, kOnce},    {"clawToBlob", 3, kOnce},         {"bowIdle", 2, 0.2f},
            {"bowWalkFire", 2, kLoop},   {"bowJumpBack", 1, kLoop},        {"bowJumpBackFire", 2, kOnce},
            {"bowJumpRise", 1, kLoop},   {"bowJumpFall", 1, kLoop},        {"swordIdle", 2, 0.2f},
            {"swordSlashRun", 4, kLoop}, {"swordSlash", 4, kOnce},         {"swordWalk", 4, kLoop},
            {"swordJumpRise", 1, kLoop}, {"swordJumpFall", 1, kLoop},      {"clawIdle", 2, 0.2f},
            {"clawSwipe", 4, kOnce},     {"clawSpinReady", 2, kLoop},      {"blobToClawSpin", 2, kLoop},
            {"clawSpin", 2, kLoop},      {"clawSpinToCeiling", 3, kOnce},  {"arrowForward", 1, kLoop},
            {"arrowAngle", 1, kLoop}};
}

using tbSamplePoints::Box;
using tbSamplePoints::Px;

using tbSampleParts::Placed;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    const float shaftLeft = left + kShaftLeftWallX, shaftRight = shaftLeft + kTile + kShaftGap;
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + kInnerWallX, left + kInnerWallX + kTile, floorTop + kInnerWallH, floorTop),  // the wall inside
            Box(left + kLedgeLeft, left + kLedgeRight, floorTop + kLedgeH, floorTop + kLedgeH - kTile),  // the ledge
            Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingH + kTile,
                floorTop + kCeilingH),                                                           // low ceiling
            Box(shaftLeft, shaftLeft + kTile, floorTop + kShaftTopH, floorTop + kShaftBottomH),  // the shaft's walls
            Box(shaftRight, shaftRight + kTile, floorTop + kShaftTopH, floorTop + kShaftBottomH),
        });
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float ledge = floorTop + kLedgeH, ceiling = floorTop + kCeilingH;
    const float shaftLeftFace = kShaftLeftWallX + kTile, shaftRightFace = shaftLeftFace + kShaftGap;
    const float high = floorTop + 6.0f;
    std::vector<Placed> points = {
        // Guards of three colours; the entrances wait for the hero's control.
        {"guardNormal", kTypeGuard, 6.0f, floorTop, 1.0f, 1.0f, {}},
        {"guardRedEnterRight", kTypeRedGuard, 12.0f, floorTop, -1.0f, 1.0f, {{"enter", "right"}, {"enterXRange", "8"}}},
        {"guardGoldEnterTop", kTypeGoldGuard, 32.0f, ledge, -1.0f, 1.0f, {{"enter", "top"}, {"enterOnce", "1"}}},
        {"guardEnterLeft", kTypeGuard, 3.0f, floorTop, 1.0f, 1.0f, {{"enter", "left"}, {"lowhealth", "1"}}},
        {"guardEnterBottom", kTypeRedGuard, 27.0f, floorTop, -1.0f, 1.0f, {{"enter", "bottom"}}},
        // A speaking guard that also entered would wait for a player in control while taking control
        // away (only the hall's museum phases let it in): here it stands at its point.
        {"guardDialogue", kTypeGuard, 35.0f, floorTop, -1.0f, 1.0f, {{"dialogue", kGuardDialogueKey}}},
        {"guardTypedGold", kTypeRedGuard, 36.5f, floorTop, -1.0f, 1.0f, {{"type", "gold"}}},
        // Samurais of each type on the floor, on the ceiling and on the shaft's walls.
        {"tospelBow", kTypeTospel, 9.0f, floorTop, 1.0f, 1.0f, {{"TYPE", "BOW"}}},
        {"tospelSword", kTypeTospel, 26.5f, floorTop, -1.0f, 1.0f, {{"TYPE", "SWORD"}, {"INIT_FORM", "SWORD"}}},
        {"tospelClaw", kTypeTospel, 14.0f, floorTop, 1.0f, 1.0f, {{"TYPE", "CLAW"}}},
        {"tospelMulti", kTypeTospel, 33.0f, floorTop, -1.0f, 1.0f, {{"TYPE", "MULTI"}, {"SHOTTIME", "1.2"}}},
        {"tospelPatrol", kTypeTospel, 30.0f, ledge, 1.0f, 1.0f, {{"TYPE", "SWORD"}, {"PATROL", "TRUE"}}},
        {"tospelCeilingFlipped", kTypeTospel, 7.0f, ceiling - 4.8f, 1.0f, -1.0f, {{"TYPE", "CLAW"}}},
        {"tospelCeilingTurned",
         kTypeTospel,
         12.0f,
         ceiling,
         1.0f,
         1.0f,
         {{"TYPE", "BOW"}, {"DROP_ENGAGE_X", "3"}},
         kPi},
        {"tospelWallRight", kTypeTospel, shaftRightFace, floorTop + 6.4f, 1.0f, 1.0f, {{"TYPE", "CLAW"}}, kWallTurn},
        {"tospelWallLeft", kTypeTospel, shaftLeftFace, floorTop + 8.0f, 1.0f, 1.0f, {{"TYPE", "MULTI"}}, -kWallTurn},
    };
    // The staged appearances of every "credits" number, hanging or creeping along the top.
    for (int c = 0; c <= 7; ++c) {
        points.push_back(
            {"tospelCredits", kTypeTospel, 3.0f + c * 1.8f, high + 4.0f, 1.0f, 1.0f, {{"credits", std::to_string(c)}}});
    }
    // Samurais bursting in through the window by the right wall, one after another.
    for (int i = 1; i <= 6; ++i) {
        std::vector<tbLevelWriter::Property> keys = {{"windowBreakIndex", std::to_string(i)}};
        if (i % 2 == 0) keys.push_back({"TYPE", "MULTI"});
        if (i == 3) keys.push_back({"INIT_FORM", "BOW"});
        points.push_back({"tospelWindow", kTypeTospel, 37.0f, high + 0.4f * i, -1.0f, 1.0f, keys});
    }
    for (const Placed& p : points) {
        // Placed with a scale, the points spawn where they are stored: no lift.
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, 0.0f);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        point.param2 = p.angle;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/battle", error)) {
        return false;
    }
    return tbToolFiles::Write(folder + "/" + kGuardPath, Build(16, 28, true, 0xff6080a0u, GuardSequences(), nullptr),
                              error) &&
           tbToolFiles::Write(folder + "/" + kBattleGuardPath,
                              Build(16, 28, true, 0xff4070c0u, GuardSequences(), nullptr), error) &&
           tbToolFiles::Write(folder + "/" + kTospelPath,
                              Build(16, 16, true, 0xffd08040u, TospelSequences(), "clawSwipe"), error) &&
           tbToolFiles::Write(folder + "/" + kTospelClawPath,
                              Build(16, 16, true, 0xffc06030u, TospelSequences(), "clawSwipe"), error);
}

}  // namespace tbSampleGuards
