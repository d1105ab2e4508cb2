#include "tbSampleDrifters.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleDrifters {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

using tbSampleParts::Sequence;

constexpr float kLoop = 0.1f, kOnce = kOnceFrameSeconds;
constexpr uint16 kModePermanent = 3;
constexpr uint16 kTypeEncroacher = 119, kTypeGhost = 136, kTypeLadderClimber = 148, kTypeFryFall = 236,
                 kTypeOrbChain = 401;

/// A centred figure of `w` x `h` pixels with a stripe that moves with the frame; `point`, when
/// given, is a point node on every frame at (`px`, `py`) pixels from the centre (y up).
std::vector<uint8> Build(int w, int h, unsigned colour, const std::vector<Sequence>& sequences, const char* point,
                         float px, float py) {
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = tbSampleParts::StripedPicture(w, h, colour, frame++);
            const int f = out.AddFrame(p, -w * 0.5f, -h * 0.5f);
            if (point) out.AddFrameNode(f, Node::Point(point, px, py));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

std::vector<Sequence> EncroacherSequences() {
    return {{"idle", 2, 0.2f}, {"attack", 4, kOnce}, {"explodeReady", 2, kLoop}};
}

std::vector<Sequence> GhostSequences() {
    return {{"idle", 2, 0.2f},
            {"phaseIntro", 3, kOnce},
            {"phaseIdle", 2, kLoop},
            {"phaseOutro", 3, kOnce},
            {"death", 2, kLoop}};
}

std::vector<Sequence> OrbSequences() {
    return {{"idleTethered", 2, 0.2f},
            {"chain", 1, kLoop},
            {"chainBase", 1, kLoop},
            {"phaseOutIntro", 3, kOnce},
            {"phaseOutIdle", 2, kLoop}};
}

std::vector<Sequence> ClimberSequences() {
    return {{"climb", 4, kLoop}, {"throwLeft", 2, kLoop}, {"throwRight", 2, kLoop}, {"hammer", 2, kLoop}};
}

using tbSamplePoints::Box;
using tbSamplePoints::Px;

using tbSampleParts::Placed;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {
            Box(left + 8.0f, left + 12.8f, floorTop + 4.8f, floorTop + 3.2f),  // a ledge to stand under the ghosts
        });
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float high = floorTop + 6.0f, top = floorTop + 14.0f;
    w.AddSpline(tbSplineWriter::Build(kGhostPathName, {tbSplineWriter::Line(tbVector3(left + 30.0f, high, 0.0f),
                                                                            tbVector3(left + 36.0f, high, 0.0f))}));
    w.AddSpline(tbSplineWriter::Build(
        kOrbPathName, {tbSplineWriter::Line(tbVector3(left + 24.0f, top, 0.0f), tbVector3(left + 30.0f, top, 0.0f))}));
    const std::vector<Placed> points = {
        // Encroachers: plain, dark, and one that waits for the hero to come in from the left.
        {"encroacher", kTypeEncroacher, 6.0f, high, 1.0f, 1.0f, {}},
        {"encroacherDark", kTypeEncroacher, 12.0f, high + 2.0f, -1.0f, 1.0f, {{"TYPE", "DARK"}}},
        {"encroacherHornJump", kTypeEncroacher, 18.0f, high, -1.0f, 1.0f, {{"HORNJUMP", ""}}},
        // Ghosts: waiting unseen, waiting for the hero to leave, stationary, fading in, on a path.
        {"ghostWait", kTypeGhost, 20.0f, floorTop + 2.0f, 1.0f, 1.0f, {{"tileRange", "5"}}},
        {"ghostExit", kTypeGhost, 24.0f, floorTop + 2.0f, -1.0f, 1.0f, {{"tileRange", "3"}, {"onExitRange", "TRUE"}}},
        {"ghostStationary", kTypeGhost, 10.0f, floorTop + 5.0f, -1.0f, 1.0f, {{"tileRange", "4"}, {"stationary", ""}}},
        {"ghostPhaseIn", kTypeGhost, 28.0f, high, -1.0f, 1.0f, {{"PHASE_IN", "TRUE"}}},
        {"ghostPath", kTypeGhost, 30.0f, high - 2.2f, 1.0f, 1.0f, {{"PATH", kGhostPathName}, {"TIME", "4"}}},
        // Chained orbs, struck by the tests until a hero lands in the room.
        {"orbShort", kTypeOrbChain, 4.0f, top - 3.2f, 1.0f, 1.0f, {{"HEIGHT", "1"}}},
        {"orbBack", kTypeOrbChain, 14.0f, top - 6.4f, 1.0f, 1.0f, {{"HEIGHT", "3"}, {"CHAIN_BACK", ""}}},
        {"orbBoss",
         kTypeOrbChain,
         24.0f,
         top - 6.4f,
         1.0f,
         1.0f,
         {{"HEIGHT", "3"}, {"BOSS", ""}, {"PATH", kOrbPathName}, {"TIME", "3"}}},
        // Face pods: rising, wrapping, respawning.
        {"podRise", kTypeFryFall, 8.0f, floorTop + 2.0f, 1.0f, 1.0f, {{"SPEED_Y", "-1"}}},
        {"podWrap", kTypeFryFall, 16.0f, high, 1.0f, 1.0f, {{"SCREENWRAP_Y", ""}, {"SPEED_X", "0.5"}}},
        {"podRespawn", kTypeFryFall, 32.0f, high, 1.0f, 1.0f, {{"SCREENWRAP_Y", ""}, {"AUTORESPAWN", ""}}},
        // Ladder climbers: a triangle patrol throwing at the top, timed throws, chases both ways.
        {"climberTop", kTypeLadderClimber, 22.0f, high, 1.0f, 1.0f, {{"PATROL_NOEASE", ""}, {"THROW_TOP", "2"}}},
        {"climberTimed", kTypeLadderClimber, 26.0f, high, -1.0f, 1.0f, {{"THROW_TIME", "3"}}},
        {"climberChaseUp", kTypeLadderClimber, 34.0f, floorTop + 2.0f, 1.0f, 1.0f, {{"CHASE_SPEED", "8"}}},
        {"climberChaseDown", kTypeLadderClimber, 36.0f, floorTop + 2.0f, 1.0f, -1.0f, {{"CHASE_SPEED", "-8"}}},
    };
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, 0.0f);
        point.mode = kModePermanent;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/objects", error)) {
        return false;
    }
    return tbToolFiles::Write(folder + "/" + kEncroacherPath,
                              Build(16, 16, 0xff8060c0u, EncroacherSequences(), nullptr, 0.0f, 0.0f), error) &&
           tbToolFiles::Write(folder + "/" + kDarkEncroacherPath,
                              Build(16, 16, 0xff302040u, EncroacherSequences(), nullptr, 0.0f, 0.0f), error) &&
           tbToolFiles::Write(folder + "/" + kGhostPath,
                              Build(14, 14, 0xffc0d0e0u, GhostSequences(), nullptr, 0.0f, 0.0f), error) &&
           tbToolFiles::Write(folder + "/" + kOrbChainPath,
                              Build(12, 12, 0xffa0e0ffu, OrbSequences(), "link_pos", 0.0f, 6.0f), error) &&
           tbToolFiles::Write(folder + "/" + kFacePodPath,
                              Build(12, 12, 0xffe0a060u, {{"twirl", 4, kLoop}}, nullptr, 0.0f, 0.0f), error) &&
           tbToolFiles::Write(folder + "/" + kLadderClimberPath,
                              Build(12, 14, 0xff70a050u, ClimberSequences(), "projectile", 0.0f, 6.0f), error);
}

}  // namespace tbSampleDrifters
