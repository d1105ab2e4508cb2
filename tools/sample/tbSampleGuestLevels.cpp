#include "tbSampleGuestLevels.h"

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePlayer.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleGuestLevels {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr tbSamplePlayer::HeroLook kGuestBossLook = {0xff30a0e0u, 0xff2040a0u, 6, 10};
constexpr tbSamplePlayer::HeroLook kZareLook = {0xff40c040u, 0xff208020u, 4, 10};
constexpr tbSamplePlayer::HeroLook kJesterLook = {0xffc040c0u, 0xffe0e040u, 4, 10};

int32 GuestPose(Writer& w, const tbSamplePlayer::HeroLook& look, int32 toolRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::AddStandingFrame(w, tbSamplePlayer::HeroPose(look, toolRow, reach, tint));
}

constexpr uint16 kTypeChallengePoint = 0;
constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeScroller = 21;
constexpr uint16 kTypeGuestBoss = 206;
constexpr uint16 kTypePose = 212;
constexpr uint32 kCourseColour = 0xff5a6a3au;
constexpr uint32 kFortColour = 0xff6a5a4au;

tbLevelWriter::SpawnPoint PlayerPoint(const char* name, f32 x, f32 y, const char* property) {
    return tbSamplePoints::At(name, kTypePlayer, x, y, {{property, "1"}}, 0.0f);
}

tbLevelWriter::SpawnPoint Scroller(const char* name, const char* layer, f32 y) {
    tbLevelWriter::SpawnPoint point = tbSampleArena::Permanent(tbSamplePoints::At(
        name, kTypeScroller, 0.0f, y, {{"LAYER", layer}, {"spawnExtentX", "1"}, {"spawnExtentY", "1"}}));
    return point;
}

/// The course room: the chasm's wall in the upper half, the course's lanes below, the fight's
/// floor at the bottom; the sections place the heroes at their own points.
tbLevelWriter CourseLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, kBikeX, kFloorTop);
    w.AddSpawnPoint(PlayerPoint("bike", kBikeX, kBikeY, "bike"));
    w.AddSpawnPoint(PlayerPoint("rappel", kRappelX, kRappelY, "rappel"));
    w.AddSpawnPoint(PlayerPoint("battle", kBattleX, kFloorTop, "battle"));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("guests", kTypeGuestBoss, 0.0f, kFloorTop, {})));
    // The chasm's wall scrolls up past the rappellers, the course's background left past the bikes:
    // the rappel section drives the scrollers above the camera, the course those below the bike point.
    w.AddSpawnPoint(Scroller("chasm_scroll", kChasmLayer, 10.0f));
    w.AddSpawnPoint(Scroller("course_scroll", kCourseLayer, kBikeY - 2.4f));
    // Each challenge asks for its guest beaten: the rappeller in the chasm, the rider in the
    // bike duel (whose fall brings the last goal post), the guest on foot. The points stand on
    // the level's own start, which each section replaces with its own heroes.
    for (const char* state : kChallengeStates)
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(state, kTypeChallengePoint, kBikeX, kFloorTop,
                                                                    {{"challenge", state}, {"goal", "defeatBoss"}})));
    return w;
}

tbLayerWriter CourseLayers() {
    using tbSamplePoints::Box;
    return tbSampleArena::OneRoomLayers(
        tbSampleArena::OneRoomSolids(kFloorTop), kCourseColour,
        {{kChasmLayer, {Box(-18.4f, -16.0f, 12.0f, 0.0f), Box(16.0f, 18.4f, 12.0f, 0.0f)}},
         {kCourseLayer, {Box(-18.4f, 18.4f, 1.6f, 0.4f)}}});
}

/// The fort: the heroes come in from the left; the guests' ship passes and drops them by the
/// controller, whose fight point ("battle") lies right of the room.
tbLevelWriter FortLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFortFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, -16.0f, kFortFloorTop);
    w.AddSpawnPoint(PlayerPoint("battle", 30.0f, kFortFloorTop, "battle"));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("guests", kTypeGuestBoss, 10.0f, kFortFloorTop, {})));
    return w;
}

tbLevelWriter PoseLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFortFloorTop), {},
                                                {tbSampleArena::OneRoomRect()}, -8.0f, kFortFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("pose", kTypePose, 0.0f, kFortFloorTop, {})));
    return w;
}

bool WriteLevel(const std::string& folder, const std::string& stem, const tbLevelWriter& level,
                const tbLayerWriter& layers, std::string* error) {
    const std::string pak = stem.substr(stem.find_last_of('/') + 1) + ".pak";
    return tbSampleArena::WritePak(folder, pak.c_str(), (stem + ".lvb").c_str(), level, (stem + ".ltb").c_str(), layers,
                                   error);
}

}  // namespace

std::vector<uint8> BossBundle() {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const tbSamplePlayer::HeroLook& look = kGuestBossLook;
    const int32 stand = GuestPose(w, look, -1, 0, 0u), point = GuestPose(w, look, 8, 14, 0u);
    const int32 stride = GuestPose(w, look, -1, 0, 0x101010u), air = GuestPose(w, look, 4, 4, 0x202020u);
    const int32 fist = GuestPose(w, look, 12, 16, 0u), boot = GuestPose(w, look, 24, 16, 0x100010u);
    const int32 horns = GuestPose(w, look, 2, 18, 0x200000u), elbow = GuestPose(w, look, 20, 8, 0x002000u);
    const int32 down = GuestPose(w, look, 28, 4, 0x303030u), proud = GuestPose(w, look, 0, 6, 0x001020u);
    const Node blow = Node::Rect("attack_collision", 12.0f, 16.0f, 10.0f, 12.0f);
    const Node motion = Node::Bool("motion", true);
    tbSamplePlayer::AddLoop(w, "idle", {stand, proud}, 0.4f);
    tbSamplePlayer::AddLoop(w, "idleNPC", {stand}, 0.5f);
    tbSamplePlayer::AddLoop(w, "pose", {proud, stand}, 0.5f);
    tbSamplePlayer::AddLoop(w, "pointing", {stand, point, point, point}, 0.15f);
    tbSamplePlayer::AddLoop(w, "run", {stride, stand}, 0.1f);
    tbSamplePlayer::AddLoop(w, "jumpRise", {air}, 0.2f);
    tbSamplePlayer::AddLoop(w, "jumpFall", {air, stand}, 0.2f);
    tbSamplePlayer::AddLoop(w, "punch", {stand, fist, fist, fist, stand}, 0.15f, {blow, motion});
    tbSamplePlayer::AddLoop(w, "bigBoot", {stand, boot, boot, boot, boot, stand}, 0.15f, {blow, motion});
    tbSamplePlayer::AddLoop(w, "ramHorns", {horns, horns, horns, stand}, 0.15f, {blow, Node::Bool("morph", true)});
    tbSamplePlayer::AddLoop(w, "elbowDrop", {elbow}, 0.3f, {blow});
    tbSamplePlayer::AddLoop(w, "elbowDropLand", {down, down, elbow}, 0.2f);
    tbSamplePlayer::AddLoop(w, "elbowDropStand", {down, stand}, 0.2f);
    tbSamplePlayer::AddLoop(w, "death", {down, air}, 0.2f);
    tbSamplePlayer::AddLoop(w, "deathFlip", {air, down}, 0.1f);
    return w.Build();
}

std::vector<uint8> ShipBundle() {
    Writer w;
    const int32 small = w.AddFrame(Writer::SolidPicture(48, 16, 0xff8060c0u), -24.0f, -8.0f);
    const int32 close = w.AddFrame(Writer::SolidPicture(160, 48, 0xff9070d0u), -80.0f, -24.0f);
    w.AddSequenceFrame(w.AddSequence("birdShipSmall"), small, 1.0f);
    w.AddSequenceFrame(w.AddSequence("shipCloseUp"), close, 1.0f);
    return w.Build();
}

std::vector<uint8> ZareBundle() {
    Writer w;
    const int32 stand = GuestPose(w, kZareLook, -1, 0, 0u), croak = GuestPose(w, kZareLook, 6, 6, 0x102010u);
    const int32 step = GuestPose(w, kZareLook, -1, 0, 0x101010u);
    tbSamplePlayer::AddLoop(w, "idle", {stand}, 0.5f);
    tbSamplePlayer::AddLoop(w, "croak", {stand, croak, croak}, 0.2f);
    tbSamplePlayer::AddLoop(w, "walk", {stand, step}, 0.15f);
    return w.Build();
}

std::vector<uint8> JesterBundle() {
    Writer w;
    const int32 stand = GuestPose(w, kJesterLook, -1, 0, 0u), laugh = GuestPose(w, kJesterLook, 2, 8, 0x201020u);
    tbSamplePlayer::AddLoop(w, "idle", {stand, laugh}, 0.4f);
    tbSamplePlayer::AddLoop(w, "jokeReact", {laugh, stand, laugh}, 0.2f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/enemies", error) || !tbToolFiles::MakeDir(folder + "/objects", error) ||
        !tbToolFiles::MakeDir(folder + "/NPCs", error) ||
        !tbToolFiles::Write(folder + "/" + kShipPath, ShipBundle(), error) ||
        !tbToolFiles::Write(folder + "/" + kZarePath, ZareBundle(), error) ||
        !tbToolFiles::Write(folder + "/" + kJesterPath, JesterBundle(), error)) {
        return false;
    }
    const tbLevelWriter course = CourseLevel();
    if (!WriteLevel(folder, kCourseStem, course, CourseLayers(), error)) return false;
    for (const char* stem : kChallengeStems)
        if (!WriteLevel(folder, stem, course, CourseLayers(), error)) return false;
    const tbLayerWriter fort = tbSampleArena::OneRoomLayers(kFortFloorTop, kFortColour);
    return WriteLevel(folder, kFortStem, FortLevel(), fort, error) &&
           WriteLevel(folder, kPoseStem, PoseLevel(), fort, error);
}

}  // namespace tbSampleGuestLevels
