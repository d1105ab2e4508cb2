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
    AddFrames(w, "fireExhaust", {w.AddFrame(Box(8, 6, kFireColor), -20.0f, -3.0f),
                                 w.AddFrame(Box(6, 4, kFireColor), -18.0f, -2.0f)},
              0.05f);
    AddFrames(w, "bubbleExhaust", {w.AddFrame(Box(6, 6, kBubbleColor), -20.0f, -3.0f),
                                   w.AddFrame(Box(4, 4, kBubbleColor), -19.0f, 0.0f)},
              0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 12.0f, 4.0f));
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kTorpedoPath, TorpedoBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    constexpr uint16 kTypeTorpedoLauncher = 111;
    // Two launchers on a timer half a cycle apart, and one that fires only when struck.
    level.AddSpawnPoint(tbSamplePoints::At("torpedo_timed", kTypeTorpedoLauncher, left + 4.0f, floorY + 6.0f,
                                           {{"TIMEON", "1.5"}, {"TIMEOFF", "1.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("torpedo_late", kTypeTorpedoLauncher, left + 4.0f, floorY + 10.0f,
                                           {{"TIMEON", "1.5"}, {"TIMEOFF", "1.5"}, {"TIMEOFFSET", "1.5"},
                                            {"SHAKE_TIME", "0.3"}}));
    level.AddSpawnPoint(tbSamplePoints::At("torpedo_struck", kTypeTorpedoLauncher, left + 4.0f, floorY + 2.0f,
                                           {{"TIMEON", "0"}, {"TIMEOFF", "2"}}));
}

}  // namespace tbSampleLaunchers
