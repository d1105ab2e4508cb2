#include "tbSampleLaunchers.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleLaunchers {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kTubeColor = 0xff506070u;
constexpr uint32 kTubeMouthColor = 0xff202830u;
constexpr uint32 kMissileColor = 0xff8090a0u;
constexpr uint32 kFireColor = 0xff20a0ffu;
constexpr uint32 kBubbleColor = 0xfff0e0c0u;
constexpr const char* kWallCollision = "launcher_walls";
constexpr uint32 kVatColor = 0xff305030u;
constexpr uint32 kVatGlowColor = 0xff40a040u;
constexpr uint32 kLidColor = 0xff708070u;
constexpr uint32 kSpikeColor = 0xffa0a0b0u;
constexpr uint32 kWheelColor = 0xff303840u;
constexpr uint32 kBattleWheelColor = 0xff2040a0u;
constexpr uint32 kSnowColor = 0xfff0f0f0u;
constexpr uint32 kClawColor = 0xff604020u;
constexpr uint32 kClawWarnColor = 0xff2020e0u;
constexpr uint32 kHarpoonColor = 0xffb0b0b0u;
constexpr uint32 kWaveColor = 0xffc08040u;
constexpr uint32 kWaveCrestColor = 0xfff0d0a0u;
constexpr uint32 kFanColor = 0xff404848u;
constexpr uint32 kBladeColor = 0xffc0c8d0u;

Writer::Picture Box(int32 w, int32 h, uint32 colour) { return Writer::SolidPicture(w, h, colour); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddFrames(Writer& w, const char* name, const std::vector<int32>& frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> TorpedoBundle() {
    Writer w;
    const int32 tube = Centred(w, Box(32, 16, kTubeColor));
    const int32 open = Centred(w, Box(32, 14, kTubeMouthColor));
    const int32 wide = Centred(w, Box(34, 18, kTubeColor));
    AddFrames(w, "launcherIdle", {tube}, 1.0f);
    // Firing opens the mouth and kicks the tube back; reloading plays it backwards.
    AddFrames(w, "launcherGo", {wide, open, tube}, 0.1f);
    AddFrames(w, "missile", {Centred(w, Box(24, 8, kMissileColor))}, 1.0f);
    // The exhaust trails behind the missile's tail.
    AddFrames(w, "fireExhaust",
              {w.AddFrame(Box(8, 6, kFireColor), -20.0f, -3.0f), w.AddFrame(Box(6, 4, kFireColor), -18.0f, -2.0f)},
              0.05f);
    AddFrames(w, "bubbleExhaust",
              {w.AddFrame(Box(6, 6, kBubbleColor), -20.0f, -3.0f), w.AddFrame(Box(4, 4, kBubbleColor), -19.0f, 0.0f)},
              0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 12.0f, 4.0f));
    return w.Build();
}

std::vector<uint8> PropellerBundle() {
    Writer w;
    const int32 still = Centred(w, Box(16, 16, kFanColor));
    AddFrames(w, "idle", {still}, 1.0f);
    // The blades show as a bar that turns through three positions.
    AddFrames(w, "spin", {still, Centred(w, Box(16, 6, kBladeColor)), Centred(w, Box(6, 16, kBladeColor))}, 0.05f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    return w.Build();
}

void AddBox(Writer& w, int32 sequence, const char* name, float x, float y, float hx, float hy) {
    w.AddSequenceNode(sequence, Node::Rect(name, x, y, hx, hy));
}

std::vector<uint8> VatBundle() {
    Writer w;
    // The vat stands on its place and draws upwards; its lid rests on its rim, 24 pixels up.
    const int32 vat = w.AddFrame(Box(32, 24, kVatColor), -16.0f, -24.0f);
    const int32 glow = w.AddFrame(Box(32, 24, kVatGlowColor), -16.0f, -24.0f);
    const int32 lid = w.AddFrame(Box(32, 6, kLidColor), -16.0f, -30.0f);
    const int32 spikes = w.AddFrame(Box(32, 8, kSpikeColor), -16.0f, -32.0f);
    const char* const kVatBoxes[] = {"world_collision", "world_collision_battle", "world_collision_ex"};
    for (const char* name : {"idle", "tell"}) {
        const int32 s = w.AddSequence(name);
        w.AddSequenceFrame(s, vat, 0.2f);
        w.AddSequenceFrame(s, glow, 0.2f);
        for (const char* box : kVatBoxes) AddBox(w, s, box, 0.0f, -12.0f, 16.0f, 12.0f);
    }
    const int32 plain = w.AddSequence("lid");
    w.AddSequenceFrame(plain, lid, 1.0f);
    AddBox(w, plain, "world_collision", 0.0f, -27.0f, 16.0f, 3.0f);
    AddBox(w, plain, "world_collision_ex", 0.0f, -27.0f, 16.0f, 3.0f);
    const int32 spiked = w.AddSequence("spikeLid");
    w.AddSequenceFrame(spiked, spikes, 1.0f);
    AddBox(w, spiked, "world_collision", 0.0f, -28.0f, 16.0f, 4.0f);
    AddBox(w, spiked, "world_collision_ex", 0.0f, -28.0f, 16.0f, 4.0f);
    w.AddSequenceNode(spiked, Node::Rect("attack_collision", 0.0f, -30.0f, 14.0f, 2.0f));
    return w.Build();
}

std::vector<uint8> RollingBundle(uint32 colour) {
    Writer w;
    // Four frames of a turning wheel: a bar across it in four positions.
    const int32 s = w.AddSequence("roll");
    for (int32 i = 0; i < 4; ++i) {
        const bool wide = (i % 2) == 0;
        w.AddSequenceFrame(s, Centred(w, Box(wide ? 24 : 20, wide ? 20 : 24, colour)), 0.08f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 10.0f, 10.0f));
    return w.Build();
}

std::vector<uint8> ClawBundle() {
    Writer w;
    const int32 top = Centred(w, Box(16, 12, kClawColor));
    AddFrames(w, "top", {top}, 1.0f);
    AddFrames(w, "topWarning", {Centred(w, Box(16, 12, kClawWarnColor))}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 6.0f));
    return w.Build();
}

std::vector<uint8> HarpoonBundle() {
    Writer w;
    AddFrames(w, "idle", {Centred(w, Box(16, 4, kHarpoonColor))}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 2.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 2.0f));
    return w.Build();
}

std::vector<uint8> RunningWaveBundle() {
    Writer w;
    // The wave rises from the feet, rolls as two swells and sinks again in a blink.
    const int32 low = w.AddFrame(Box(24, 6, kWaveColor), -12.0f, -6.0f);
    const int32 mid = w.AddFrame(Box(28, 12, kWaveColor), -14.0f, -12.0f);
    const int32 high = w.AddFrame(Box(32, 16, kWaveCrestColor), -16.0f, -16.0f);
    AddFrames(w, "intro", {low, mid}, 0.05f);
    AddFrames(w, "idle", {high, mid}, 0.08f);
    AddFrames(w, "outro", {mid, low}, 0.005f);
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, -8.0f, 16.0f, 8.0f));
    return w.Build();
}

}  // namespace

bool WriteRunningWave(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/playerDevove", error) &&
           tbToolFiles::Write(folder + "/" + kRunningWavePath, RunningWaveBundle(), error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kTorpedoPath, TorpedoBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kPropellerPath, PropellerBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kVatPath, VatBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kClawPath, ClawBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHarpoonPath, HarpoonBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kRollingPath, RollingBundle(kWheelColor), error) &&
           tbToolFiles::Write(folder + "/" + kRollingBattlePath, RollingBundle(kBattleWheelColor), error) &&
           tbToolFiles::Write(folder + "/" + kSnowballPath, RollingBundle(kSnowColor), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    // A wall across the room's middle stops the torpedoes; a block hangs over one fan.
    level.AddCollisionLayer({kWallCollision,
                             0x1,
                             0x2,
                             {tbSamplePoints::Box(left + 20.0f, left + 20.8f, floorY + 12.8f, floorY),
                              tbSamplePoints::Box(left + 28.8f, left + 31.2f, floorY + 5.6f, floorY + 4.8f)}});
    constexpr uint16 kTypeTorpedoLauncher = 111;
    // Two launchers on a timer half a cycle apart, and one that fires only when struck.
    level.AddSpawnPoint(tbSamplePoints::At("torpedo_timed", kTypeTorpedoLauncher, left + 4.0f, floorY + 6.0f,
                                           {{"TIMEON", "1.5"}, {"TIMEOFF", "1.5"}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("torpedo_late", kTypeTorpedoLauncher, left + 4.0f, floorY + 10.0f,
                           {{"TIMEON", "1.5"}, {"TIMEOFF", "1.5"}, {"TIMEOFFSET", "1.5"}, {"SHAKE_TIME", "0.3"}}));
    level.AddSpawnPoint(tbSamplePoints::At("torpedo_struck", kTypeTorpedoLauncher, left + 4.0f, floorY + 2.0f,
                                           {{"TIMEON", "0"}, {"TIMEOFF", "2"}}));
    // Vats on the floor: a plain lid to ride up, a spiked one, one that lifts its lid 5 tiles.
    constexpr uint16 kTypeVat = 101;
    level.AddSpawnPoint(tbSamplePoints::At("vat_plain", kTypeVat, left + 10.4f, floorY, {}));
    level.AddSpawnPoint(tbSamplePoints::At("vat_spiked", kTypeVat, left + 14.0f, floorY, {{"SPIKE", ""}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("vat_distance", kTypeVat, left + 17.6f, floorY, {{"DISTANCE", "5"}, {"TIMEOFFSET", "1"}}));
    // Rolling balls: one rolling left from the default, one sent right, one players cannot
    // bounce on, between the wall in the middle and the room's left edge.
    constexpr uint16 kTypeRolling = 88;
    level.AddSpawnPoint(tbSamplePoints::At("ball_left", kTypeRolling, left + 16.0f, floorY + 3.0f, {}));
    level.AddSpawnPoint(
        tbSamplePoints::At("ball_right", kTypeRolling, left + 8.0f, floorY + 4.0f, {{"VEL_X", "6"}, {"FLIP", ""}}));
    level.AddSpawnPoint(tbSamplePoints::At("ball_no_bounce", kTypeRolling, left + 12.0f, floorY + 5.0f,
                                           {{"VEL_X", "4"}, {"NOPLAYERBOUNCE", ""}}));
    /// A turned object: its name, place in the room, rotation and keys.
    struct Turned {
        const char* name;
        float x, y, rotation;
        std::vector<tbLevelWriter::Property> keys;
    };
    // Claws of the four turns; the right-hand one fires into the wall in the middle.
    constexpr uint16 kTypeClaw = 85;
    const Turned claws[] = {
        {"claw_down", 7.0f, 18.0f, 0.0f, {}},
        {"claw_into_wall", 15.0f, 12.0f, 1.5f, {}},
        {"claw_left", 37.0f, 11.0f, -1.5f, {}},
        {"claw_up", 2.0f, 0.8f, 3.1416f, {}},
    };
    for (const Turned& c : claws) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(c.name, kTypeClaw, left + c.x, floorY + c.y, c.keys);
        point.param2 = c.rotation;
        level.AddSpawnPoint(point);
    }
    // Fans of the four turns: one quick, one under the hanging block, one on a timer.
    constexpr uint16 kTypePropeller = 40;
    const Turned fans[] = {
        {"fan_up", 24.0f, 0.0f, 0.0f, {{"LENGTH", "6"}}},
        {"fan_quick", 26.4f, 0.0f, 0.0f, {{"LENGTH", "6"}, {"QUICK", ""}}},
        {"fan_under_block", 30.0f, 0.0f, 0.0f, {{"LENGTH", "8"}}},
        {"fan_right", 22.4f, 8.0f, -1.5708f, {{"LENGTH", "5"}, {"TIMEON", "2"}, {"TIMEOFF", "1"}}},
        {"fan_down", 34.0f, 14.0f, 3.1416f, {{"LENGTH", "6"}}},
        {"fan_left", 38.4f, 6.0f, 1.5708f, {{"LENGTH", "4"}}},
    };
    for (const Turned& f : fans) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(f.name, kTypePropeller, left + f.x, floorY + f.y, f.keys);
        point.param2 = f.rotation;
        level.AddSpawnPoint(point);
    }
}

}  // namespace tbSampleLaunchers
