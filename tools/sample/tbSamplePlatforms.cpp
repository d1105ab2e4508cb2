#include "tbSamplePlatforms.h"

#include <cmath>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSamplePlatforms {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kBuriedColor = 0xff306080u;
constexpr uint32 kCloudColor = 0xfff0f0f0u;
constexpr uint32 kCloudShade = 0xffd0d0e0u;

Writer::Picture Box(int32 w, int32 h, uint32 colour) { return Writer::SolidPicture(w, h, colour); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// The box the body is made from, centred on the picture, in pixels.
void AddBody(Writer& w, f32 halfX, f32 halfY) {
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, halfX, halfY));
}

std::vector<uint8> AnchorBundle(bool lift) {
    Writer w;
    Writer::Picture anchor = Box(32, 12, kAnchorColor);
    // A shank up the middle and the flukes below.
    for (int32 y = 0; y < 4; ++y) {
        for (int32 x = 0; x < 32; ++x) {
            if (x < 13 || x > 18) anchor.pixels[size_t(y * 32 + x)] = 0;
        }
    }
    AddLoop(w, "idle", {Centred(w, anchor)}, 1.0f);
    AddLoop(w, "chain", {Centred(w, Box(4, 14, lift ? kBimbenColor : kChainColor))}, 1.0f);
    AddBody(w, 16.0f, 6.0f);
    return w.Build();
}

std::vector<uint8> BuriedBundle() {
    Writer w;
    AddLoop(w, "buried", {Centred(w, Box(32, 4, kBuriedColor))}, 1.0f);
    AddLoop(w, "idle", {Centred(w, Box(32, 8, kBuriedColor))}, 1.0f);
    // The dust the platform throws up as it rises (an anim effect of its own).
    AddLoop(w, "uncover", {Centred(w, Box(32, 6, kBuriedColor)), Centred(w, Box(24, 4, kBuriedColor))}, 0.08f);
    AddBody(w, 16.0f, 4.0f);
    return w.Build();
}

std::vector<uint8> BimbenBundle() {
    Writer w;
    Writer::Picture crown = Box(40, 12, kBimbenColor);
    for (int32 x = 0; x < 40; x += 8) {
        for (int32 y = 0; y < 4; ++y) crown.pixels[size_t(y * 40 + x + 4)] = 0;
    }
    AddLoop(w, "Default", {Centred(w, crown)}, 1.0f);
    AddLoop(w, "chain", {Centred(w, Box(4, 6, kChainColor))}, 1.0f);
    AddBody(w, 20.0f, 6.0f);
    w.AddBundleNode(Node::Point("link_left", -16.0f, 6.0f));
    w.AddBundleNode(Node::Point("link_right", 16.0f, 6.0f));
    return w.Build();
}

std::vector<uint8> RaftBundle() {
    Writer w;
    const int32 flat = Centred(w, Box(40, 8, kRaftColor));
    Writer::Picture bob = Box(40, 8, kRaftColor);
    for (int32 x = 0; x < 40; ++x) bob.pixels[size_t(x)] = 0;
    AddLoop(w, "float", {flat, Centred(w, bob)}, 0.4f);
    AddLoop(w, "Default", {flat}, 1.0f);
    AddBody(w, 20.0f, 4.0f);
    return w.Build();
}

std::vector<uint8> LilypadBundle() {
    Writer w;
    const int32 idle = Centred(w, Box(24, 4, kLilypadColor));
    const int32 low = w.AddFrame(Box(24, 4, kLilypadColor), -12.0f, -1.0f);
    AddLoop(w, "idle", {idle}, 1.0f);
    AddLoop(w, "standing", {low}, 1.0f);
    AddLoop(w, "depress", {low, Centred(w, Box(20, 3, kLilypadColor)), idle}, 0.05f);
    AddBody(w, 12.0f, 2.0f);
    return w.Build();
}

std::vector<uint8> CloudBundle() {
    Writer w;
    AddLoop(w, "Default", {Centred(w, Box(48, 16, kCloudColor)), Centred(w, Box(32, 12, kCloudShade))}, 1.0f);
    return w.Build();
}

std::vector<uint8> ExclamationBundle() {
    Writer w;
    Writer::Picture mark = Box(4, 14, kLilypadColor);
    for (int32 x = 0; x < 4; ++x) mark.pixels[size_t(10 * 4 + x)] = 0;
    AddLoop(w, "exclamation", {Centred(w, mark), Centred(w, Box(4, 14, kCloudColor))}, 0.1f);
    return w.Build();
}

constexpr uint16 kTypeBimben = 30;
constexpr uint16 kTypeBuried = 80;
constexpr uint16 kTypeAnchor = 82;
constexpr uint16 kTypeRaft = 265;
constexpr uint16 kTypeLilypad = 339;
/// An anchor hangs this far above its spawn place.
constexpr float kAnchorRise = 4.4f;

tbLevelWriter::Shape Rect(float x0, float top, float x1, float bottom) {
    tbLevelWriter::Shape s;
    s.x = int32(std::lround(x0 * 10.0f));
    s.y = int32(std::lround(-top * 10.0f));
    s.width = int32(std::lround((x1 - x0) * 10.0f));
    s.height = int32(std::lround((top - bottom) * 10.0f));
    return s;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kAnchorPath, AnchorBundle(false), error) &&
           tbToolFiles::Write(folder + "/" + kLiftPath, AnchorBundle(true), error) &&
           tbToolFiles::Write(folder + "/" + kBuriedPath, BuriedBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBimbenPath, BimbenBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRaftPath, RaftBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLilypadPath, LilypadBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCloudPath, CloudBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kExclamationPath, ExclamationBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float ceilingY, float floorY) {
    const float x = left;
    // The ceiling the chains hang from, and a pool over the floor on the room's right.
    level.AddCollisionLayer({"platform_ceiling", 0x1, 0x2, {Rect(x, ceilingY + 1.6f, x + 40.0f, ceilingY)}});
    const float surface = floorY + 3.2f;
    level.AddCollisionLayer({"platform_pool", 0x100, 0x2, {Rect(x + 22.0f, surface, x + 38.0f, floorY)}});

    // Two timed anchors: one drops at once and every 2 s of rest, one waits its cooldown too.
    const float anchorY = ceilingY - 6.0f - kAnchorRise;
    level.AddSpawnPoint(tbSamplePoints::At("anchor_timed", kTypeAnchor, x + 3.2f, anchorY, {{"TIME_FALL_WAIT", "2"}}));
    level.AddSpawnPoint(tbSamplePoints::At("anchor_cooldown", kTypeAnchor, x + 8.0f, anchorY,
                                           {{"TIME_FALL_WAIT", "3"}, {"COOLDOWN", "1.5"}, {"VEL_RISE", "6"}}));
    level.AddSpawnPoint(tbSamplePoints::At("buried", kTypeBuried, x + 12.8f, floorY, {}));
    // The chandelier's chains reach the ceiling: HEIGHT 4 is 5.9 units of chain.
    level.AddSpawnPoint(tbSamplePoints::At("bimben", kTypeBimben, x + 17.6f, ceilingY - 5.9f, {{"HEIGHT", "4"}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("raft", kTypeRaft, x + 26.0f, surface - 0.9f, {{"PATROL_X", "2"}, {"PATROL_TIME", "8"}}));
    level.AddSpawnPoint(tbSamplePoints::At("lilypad", kTypeLilypad, x + 31.0f, surface + 0.9f, {}));
    level.AddSpawnPoint(
        tbSamplePoints::At("lilypad_high", kTypeLilypad, x + 34.0f, surface + 0.9f, {{"bounceHeight", "2"}}));
}

}  // namespace tbSamplePlatforms
