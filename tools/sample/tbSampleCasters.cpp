#include "tbSampleCasters.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleShooters.h"
#include "tbToolFiles.h"

namespace tbSampleCasters {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSamplePoints::Box;

// Room-relative places, in world units.
constexpr float kLedgeAH = 4.8f, kLedgeALeft = 16.0f, kLedgeARight = 20.8f;
constexpr float kLedgeBH = 3.2f, kLedgeBLeft = 25.6f, kLedgeBRight = 30.4f;
constexpr float kCeilingH = 9.6f, kCeilingLeft = 8.0f, kCeilingRight = 32.0f;
/// The wizard's box is 1.2 above and below his centre.
constexpr float kWizardStand = 1.2f;
constexpr float kGoldMarkX = 22.4f, kGoldMarkH = 7.2f;
constexpr uint16 kTypeWizard = 17, kTypePopout = 54, kTypeAnimTile = 46, kTypeTentacle = 87, kTypeMimicBall = 319;
/// A tentacle's placed x scale of 1.55 puts it on a right-hand wall, -1.55 on a left-hand one.
constexpr float kFromRightWall = 1.55f, kFromLeftWall = -1.55f;

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;
constexpr float kLoop = 0.1f, kOnce = 0.05f;
constexpr unsigned kPopoutColor = 0xff4080a0u, kBoloColor = 0xff303030u;
constexpr int kPopoutW = 14, kPopoutH = 24, kBoloSize = 6;

/// The pop-out standing on its origin: its body below and its helmet on top, each a defence and
/// an attack box of its own (the helmet the second); the bolo a small centred disc.
std::vector<uint8> PopoutBundle() {
    Writer w;
    const Sequence sequences[] = {{"inGround", 2, 0.3f}, {"popUpRise", 2, kLoop}, {"toss", 4, kOnce},
                                  {"idle", 2, 0.3f},     {"popUpFall", 2, kLoop}, {"death", 2, kLoop}};
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(kPopoutW, kPopoutH, kPopoutColor, frame++),
                                     -kPopoutW * 0.5f, -float(kPopoutH));
            if (std::string(s.name) == "toss" && i > 0)
                w.AddFrameNode(f, Node::Point("shoot", kPopoutShootX, kPopoutShootY));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const int bolo = w.AddSequence("bolo");
    for (int i = 0; i < 2; ++i) {
        const int f = w.AddFrame(tbSampleParts::StripedPicture(kBoloSize, kBoloSize, kBoloColor, i), -kBoloSize * 0.5f,
                                 -kBoloSize * 0.5f);
        w.AddSequenceFrame(bolo, f, kLoop);
    }
    const float hx = kPopoutW * 0.5f, bodyHy = 8.0f, helmetHy = 4.0f;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, kPopoutH * 0.5f, hx, kPopoutH * 0.5f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, bodyHy, hx + 1.0f, bodyHy));
    w.AddBundleNode(Node::Rect("defense_collision2", 0.0f, kPopoutH - helmetHy, hx + 1.0f, helmetHy));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, bodyHy, hx, bodyHy));
    w.AddBundleNode(Node::Rect("attack_collision2", 0.0f, kPopoutH - helmetHy, hx, helmetHy));
    return w.Build();
}

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {Box(left + kLedgeALeft, left + kLedgeARight, floorTop + kLedgeAH, floorTop + kLedgeAH - 0.8f),
         Box(left + kLedgeBLeft, left + kLedgeBRight, floorTop + kLedgeBH, floorTop + kLedgeBH - 0.8f),
         Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingH + 0.8f, floorTop + kCeilingH)});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop + kWizardStand, a = floorTop + kLedgeAH + kWizardStand;
    const float b = floorTop + kLedgeBH + kWizardStand;
    const std::vector<Placed> points = {
        {"wizardFire", kTypeWizard, 4.8f, f, 1.0f, 1.0f, {{"TYPE", "FIRE"}}},
        {"wizardFireQuick",
         kTypeWizard,
         8.0f,
         f,
         1.0f,
         1.0f,
         {{"TYPE", "FIRE"}, {"CAST_DIR", "UP_ANGLE"}, {"QUICKCAST", "TRUE"}}},
        {"wizardLightning", kTypeWizard, 11.2f, f, 1.0f, 1.0f, {{"TYPE", "LIGHTNING"}, {"TIMEOFFSET", "-0.5"}}},
        {"wizardGear", kTypeWizard, 14.4f, f, 1.0f, 1.0f, {{"TYPE", "GEAR"}, {"TIME_TYPE", "FIRE"}}},
        {"wizardSnow", kTypeWizard, 18.4f, a, -1.0f, 1.0f, {{"TYPE", "SNOW"}, {"CAST_DIR", "DOWN_ANGLE"}}},
        {"wizardDark", kTypeWizard, 22.4f, f, -1.0f, 1.0f, {{"TYPE", "DARK"}, {"TIMEOFFSET", "3"}}},
        {"wizardLantern",
         kTypeWizard,
         28.0f,
         b,
         -1.0f,
         1.0f,
         {{"TYPE", "DARKLANTERN"}, {"CAST_DIR", "DOWN"}, {"FACING", "LEFT"}}},
        {"wizardDirt", kTypeWizard, 32.0f, f, -1.0f, 1.0f, {{"TYPE", "DIRT"}, {"ROOM", ""}, {"CHARGE_TIME", "2"}}},
        {"wizardGold", kTypeWizard, 36.0f, f, -1.0f, 1.0f, {{"TYPE", "GOLD"}, {"MARKER", "goldMark"}}},
        {"wizardUp", kTypeWizard, 34.4f, f, -1.0f, 1.0f, {{"TYPE", "SNOW"}, {"CAST_DIR", "UP"}, {"IDLE_REPS", "1"}}},
    };
    tbSampleParts::AddPlaced(w, left, points, tbSamplePoints::kPointLift);
    // Three on one room rhythm rise together; one waits for a hero within four units, one
    // starts up and tosses at once.
    const std::vector<Placed> popouts = {
        {"popoutRhythmA", kTypePopout, 10.4f, floorTop, 1.0f, 1.0f, {{"ROOM_TIME", "3"}}},
        {"popoutRhythmB", kTypePopout, 13.6f, floorTop, 1.0f, 1.0f, {{"ROOM_TIME", "3"}}},
        {"popoutRhythmC", kTypePopout, 26.4f, floorTop, -1.0f, 1.0f, {{"ROOM_TIME", "3"}}},
        {"popoutTrigger", kTypePopout, 6.4f, floorTop, 1.0f, 1.0f, {{"TRIGGER_RANGE_X", "4"}}},
        {"popoutStartIdle", kTypePopout, 30.4f, floorTop, -1.0f, 1.0f, {{"START_IDLE", ""}, {"TIME_OFFSET", "1"}}},
        {"popoutTimer", kTypePopout, 20.0f, floorTop, -1.0f, 1.0f, {{"GROUND_TIME", "2"}}},
    };
    tbSampleParts::AddPlaced(w, left, popouts, tbSamplePoints::kPointLift);
    // Floor and ceiling tentacles alternate on one cycle; the wall ones wait for a hero, the
    // left one without shooting.
    const std::vector<Placed> tentacles = {
        {"tentacleFloor",
         kTypeTentacle,
         24.0f,
         floorTop + 1.6f,
         1.0f,
         1.0f,
         {{"TIME_IDLE", "2"}, {"TIME_OFF", "1.5"}, {"SHOT_TIME", "0.9"}}},
        {"tentacleCeiling",
         kTypeTentacle,
         12.8f,
         floorTop + 2.4f,
         1.0f,
         -1.0f,
         {{"TIME_IDLE", "2"}, {"TIME_OFF", "1.5"}, {"TIME_OFFSET", "2.2"}, {"TIME_CYCLE", "1.2"}}},
        {"tentacleWallRight",
         kTypeTentacle,
         35.2f,
         floorTop + 6.4f,
         kFromRightWall,
         1.0f,
         {{"TRIGGER_RANGE_X", "12"}, {"TRIGGER_RANGE_Y", "6"}, {"TIME_CYCLE", "1.5"}, {"TIME_CYCLE_OFFSET", "0.5"}}},
        {"tentacleWallLeft",
         kTypeTentacle,
         4.8f,
         floorTop + 6.4f,
         kFromLeftWall,
         1.0f,
         {{"TRIGGER_RANGE_X", "8"}, {"SHOOT", ""}}},
    };
    tbSampleParts::AddPlaced(w, left, tentacles, tbSamplePoints::kPointLift);
    // A pile of balls by the entrance, to strike and kick about.
    tbSampleParts::AddPlaced(w, left, {{"mimicPile", kTypeMimicBall, 2.8f, floorTop + 0.4f, 1.0f, 1.0f, {}}},
                             tbSamplePoints::kPointLift);
    w.AddMarker(tbSamplePoints::At("goldMark", 0, left + kGoldMarkX, floorTop + kGoldMarkH, {}, 0.0f));
    // A row of plain tiles across the marker for the gold ball to find.
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"gildTileA", "gildTileB", "gildTileC"};
        tbLevelWriter::SpawnPoint tile = tbSamplePoints::At(
            names[i], kTypeAnimTile, left + kGoldMarkX + 1.6f * float(i - 1), floorTop + kGoldMarkH,
            {{"animResource", tbSampleShooters::kGildTilePath}, {"animSequence", i == 1 ? "idle2" : "idle1"}}, 0.0f);
        tile.mode = 1;
        tile.param1 = 1.0f;
        w.AddSpawnPoint(tile);
    }
}

/// The tentacle drawn centred: a head of three frames (the tentacle holds the third), a
/// segment a column piece 3.2 units long, and the small bullet.
std::vector<uint8> TentacleBundle() {
    tbSampleParts::BodyBundle b = {
        kTentaclePath, 14, 32, 7.0f, 8.0f, 0xff8040c0u, {{"head", 3, 0.2f}, {"body", 2, 0.2f}, {"bullet", 2, kLoop}},
        true};
    return tbSampleParts::BuildBody(b);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kPopoutPath, PopoutBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kTentaclePath, TentacleBundle(), error);
}

}  // namespace tbSampleCasters
