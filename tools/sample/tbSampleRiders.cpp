#include "tbSampleRiders.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleRiders {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kBeltColor = 0xff404040u;
constexpr uint32 kBeltStripe = 0xff00c0e0u;
constexpr uint32 kBridgeColor = 0xff3070a0u;
constexpr uint32 kRailColor = 0xffa0a0a0u;
constexpr uint32 kIceColor = 0xfff0d0a0u;

int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// A 16-pixel belt piece whose stripe sits at `stripe` pixels from its left.
Writer::Picture BeltPiece(int32 stripe) {
    Writer::Picture p = Writer::SolidPicture(16, 16, kBeltColor);
    for (int32 y = 0; y < 3; ++y) p.pixels[size_t(y * 16 + stripe)] = kBeltStripe;
    return p;
}

std::vector<uint8> BeltBundle() {
    Writer w;
    const int32 a = Centred(w, BeltPiece(2)), b = Centred(w, BeltPiece(7)), c = Centred(w, BeltPiece(12));
    for (const char* name : {"rightLeft", "rightMid", "rightRight"}) AddLoop(w, name, {a, b, c}, 0.1f);
    for (const char* name : {"leftLeft", "leftMid", "leftRight"}) AddLoop(w, name, {c, b, a}, 0.1f);
    return w.Build();
}

std::vector<uint8> BridgeBundle() {
    Writer w;
    const int32 head = Centred(w, Writer::SolidPicture(16, 20, kBridgeColor));
    Writer::Picture turned = Writer::SolidPicture(16, 20, kBridgeColor);
    for (int32 x = 0; x < 16; ++x) turned.pixels[size_t(x)] = 0;
    AddLoop(w, "head", {head, Centred(w, turned)}, 0.1f);
    AddLoop(w, "bridge", {Centred(w, Writer::SolidPicture(16, 6, kBridgeColor))}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 3.0f));
    return w.Build();
}

/// A rail piece starts at its anim's origin and runs 32 pixels (a piece's length) to the right,
/// or 16 for the short one: the rider's path starts where the piece does, so the drawn rail ends
/// where the ridden one ends and a gap shows where the rider falls. A slope climbs or drops 16
/// pixels along its length, as its path does.
int32 RailPiece(Writer& w, int32 width, int32 climb, uint32 colour) {
    constexpr int32 kThick = 3;
    const int32 rise = climb < 0 ? -climb : climb;
    Writer::Picture p = Writer::SolidPicture(width, rise + kThick, 0u);
    for (int32 x = 0; x < width; ++x) {
        // Rows run down the picture: a climbing piece starts at its bottom row, a dropping one at its top.
        const int32 up = rise * x / width;
        const int32 row = climb > 0 ? rise - up : (climb < 0 ? up : 0);
        for (int32 t = 0; t < kThick; ++t) p.pixels[size_t((row + t) * width + x)] = colour;
    }
    const f32 originRow = (climb > 0 ? f32(rise) : 0.0f) + kThick * 0.5f;
    return w.AddFrame(p, 0.0f, -originRow);
}

std::vector<uint8> RailBundle(uint32 colour) {
    Writer w;
    const int32 flat = RailPiece(w, 32, 0, colour);
    const int32 small = RailPiece(w, 16, 0, colour);
    const int32 up = RailPiece(w, 32, 16, colour);
    const int32 down = RailPiece(w, 32, -16, colour);
    for (const char* side : {"right", "left"}) {
        const std::string s(side);
        AddLoop(w, side, {flat}, 1.0f);
        AddLoop(w, (s + "Up").c_str(), {up}, 1.0f);
        AddLoop(w, (s + "Down").c_str(), {down}, 1.0f);
        AddLoop(w, (s + "Short").c_str(), {small}, 1.0f);
    }
    return w.Build();
}

constexpr uint16 kTypeBelt = 113;
constexpr uint16 kTypeBridge = 118;
constexpr uint16 kTypeRail = 272;
constexpr uint16 kTypeCannonball = 43;
constexpr uint16 kTypeSkiff = 276;
constexpr uint16 kTypeBouncer = 58;
/// A spawn point without extents spawns this far below its stored place.

/// A belt whose box of `w` x `h` pixels sits with its bottom on `floorY`.
tbLevelWriter::SpawnPoint Belt(const char* name, float x, float floorY, float w, float h,
                               std::vector<tbLevelWriter::Property> keys) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, kTypeBelt, x, floorY + h * 0.05f, std::move(keys));
    p.param0 = w;
    p.param1 = h;
    return p;
}

/// A round ball of that diameter.
Writer::Picture Ball(int32 size, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const f32 r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const f32 dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

/// The ball's sprite hangs below its body by half its height: its picture is drawn that much
/// above the sprite's origin so that it shows where the body is.
int32 Raised(Writer& w, const Writer::Picture& p, f32 lift) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f - lift);
}

std::vector<uint8> CannonballBundle() {
    Writer w;
    const int32 big = Raised(w, Ball(32, kCannonballColor), 16.0f);
    const int32 small = Raised(w, Ball(14, kCannonballColor), 8.0f);
    // The box the ball strikes with and is struck on, in pixels about its centre.
    for (int32 frame : {big, small}) {
        const f32 half = frame == big ? 16.0f : 7.0f;
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, half, half, half));
        w.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, half, half, half));
    }
    AddLoop(w, "cannonballBig", {big}, 1.0f);
    AddLoop(w, "cannonballSmall", {small}, 1.0f);
    AddLoop(w, "muzzleFlashBig", {Centred(w, Ball(24, 0xff40c0ffu)), Centred(w, Ball(16, 0xff80e0ffu))}, 0.05f);
    AddLoop(w, "muzzleFlashSmall", {Centred(w, Ball(12, 0xff40c0ffu)), Centred(w, Ball(8, 0xff80e0ffu))}, 0.05f);
    // Each cut pose: frame 0 the half that stays, frame 1 the half that drifts off.
    for (const char* name : {"cut01", "cut02", "cut03"}) {
        Writer::Picture keep = Ball(32, kCannonballColor), off = Ball(32, kCannonballColor);
        for (int32 y = 0; y < 32; ++y) {
            for (int32 x = 0; x < 32; ++x) (y < 16 ? keep : off).pixels[size_t(y * 32 + x)] = 0;
        }
        AddLoop(w, name, {Raised(w, keep, 16.0f), Raised(w, off, 16.0f)}, 1.0f);
    }
    return w.Build();
}

/// A boat hull with a mast; `rooster` puts a bird on deck.
Writer::Picture Skiff(bool rooster, bool rocked) {
    Writer::Picture p = Writer::SolidPicture(48, 24, 0);
    for (int32 y = 12; y < 24; ++y) {
        const int32 inset = (y - 12) / 2 + (rocked ? 1 : 0);
        for (int32 x = inset; x < 48 - inset; ++x) p.pixels[size_t(y * 48 + x)] = kSkiffColor;
    }
    for (int32 y = 0; y < 12; ++y) p.pixels[size_t(y * 48 + 24)] = 0xff204060u;
    if (rooster) {
        for (int32 y = 4; y < 12; ++y) {
            for (int32 x = 32; x < 38; ++x) p.pixels[size_t(y * 48 + x)] = 0xff2020e0u;
        }
    }
    return p;
}

std::vector<uint8> SkiffBundle(bool rooster) {
    Writer w;
    const int32 idle = Centred(w, Skiff(rooster, false));
    const int32 rocked = Centred(w, Skiff(rooster, true));
    AddLoop(w, "idle", {idle}, 1.0f);
    AddLoop(w, "react", {rocked, idle}, 0.15f);
    if (rooster) {
        AddLoop(w, "look", {rocked, idle}, 0.3f);
        AddLoop(w, "toss", {rocked}, 1.0f);
        AddLoop(w, "deathRose", {Centred(w, Writer::SolidPicture(4, 10, 0xff4020e0u))}, 1.0f);
    }
    // The deck heroes stand on: the hull's top half.
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 24.0f, 6.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 24.0f, 12.0f));
    tbSampleDebris::AddPieces(w, rooster ? kRoosterPath : kSkiffPath);
    return w.Build();
}

std::vector<uint8> SweatBundle() {
    Writer w;
    AddLoop(w, "sweat", {Centred(w, Ball(4, 0xfff0c080u)), Centred(w, Ball(3, 0xfff0c080u))}, 0.1f);
    return w.Build();
}

/// A bouncer: a round body with wings up or down, in that colour.
Writer::Picture Bouncer(uint32 colour, bool wingsUp) {
    Writer::Picture p = Ball(16, colour);
    for (int32 x = 0; x < 16; ++x) {
        if (x < 3 || x > 12) p.pixels[size_t((wingsUp ? 4 : 10) * 16 + x)] = 0xfff0f0f0u;
    }
    return p;
}

std::vector<uint8> BouncerBundle(uint32 colour, bool rider, bool bomber) {
    Writer w;
    const int32 up = Centred(w, Bouncer(colour, true)), down = Centred(w, Bouncer(colour, false));
    AddLoop(w, "idle", {up, down}, 0.1f);
    if (rider) AddLoop(w, "steppedOn", {down}, 1.0f);
    if (bomber) {
        const int32 s = w.AddSequence("merge");
        w.AddSequenceFrame(s, up, 0.1f);
        w.AddSequenceFrame(s, Centred(w, Ball(12, 0xff202020u)), 0.2f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, rider ? 12.0f : 7.0f, rider ? 4.0f : 7.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 7.0f, 7.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    return w.Build();
}

std::vector<uint8> StoneBundle() {
    Writer w;
    AddLoop(w, "idle", {Centred(w, Writer::SolidPicture(16, 16, 0xff707070u))}, 1.0f);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kBeltPath, BeltBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBridgePath, BridgeBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRailPath, RailBundle(kRailColor), error) &&
           tbToolFiles::Write(folder + "/" + kIceRailPath, RailBundle(kIceColor), error) &&
           tbToolFiles::Write(folder + "/" + kCannonballPath, CannonballBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kSkiffPath, SkiffBundle(false), error) &&
           tbToolFiles::Write(folder + "/" + kRoosterPath, SkiffBundle(true), error) &&
           tbToolFiles::MakeDir(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kSweatPath, SweatBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBouncerPath, BouncerBundle(0xff20a0f0u, false, false), error) &&
           tbToolFiles::Write(folder + "/" + kBouncerRiderPath, BouncerBundle(0xff30c060u, true, false), error) &&
           tbToolFiles::Write(folder + "/" + kBouncerStonePath, StoneBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBouncerBomberPath, BouncerBundle(0xff2020c0u, false, true), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float x = left;
    level.AddSpawnPoint(Belt("belt_wide", x + 5.0f, floorY, 96.0f, 16.0f, {{"speed", "2"}}));
    level.AddSpawnPoint(Belt("belt_narrow", x + 11.0f, floorY, 16.0f, 16.0f, {{"direction", "left"}}));
    // Two bridges sliding right out of their heads: the default cycle, and one 1.5 s into it.
    level.AddSpawnPoint(tbSamplePoints::At("bridge", kTypeBridge, x + 14.0f, floorY + 4.0f, {}));
    level.AddSpawnPoint(
        tbSamplePoints::At("bridge_late", kTypeBridge, x + 14.0f, floorY + 8.0f, {{"TIMEOFFSET", "1.5"}}));
    // Rails on their own splines: flat ones of 8.0 (two pieces and a short one) and 7.0 (two
    // pieces), and a slope of three rising pieces.
    using tbSplineWriter::Line;
    const tbVector3 flatA(x + 27.0f, floorY + 3.0f, 0.0f), flatB(x + 27.0f, floorY + 6.5f, 0.0f);
    const tbVector3 slope(x + 27.0f, floorY + 9.0f, 0.0f);
    level.AddSpline(tbSplineWriter::Build("gym_rail_flat8", {Line(flatA, flatA + tbVector3(8.0f, 0.0f, 0.0f))}));
    level.AddSpline(tbSplineWriter::Build("gym_rail_flat7", {Line(flatB, flatB + tbVector3(7.0f, 0.0f, 0.0f))}));
    level.AddSpline(tbSplineWriter::Build("gym_rail_slope", {Line(slope, slope + tbVector3(9.6f, 4.8f, 0.0f))}));
    level.AddSpawnPoint(
        tbSamplePoints::At("rail_flat8", kTypeRail, flatA.x, flatA.y, {{"PATH", "gym_rail_flat8"}, {"SPEED", "8"}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("rail_flat7", kTypeRail, flatB.x, flatB.y, {{"PATH", "gym_rail_flat7"}, {"DIR", "left"}}));
    level.AddSpawnPoint(tbSamplePoints::At("rail_slope", kTypeRail, slope.x, slope.y, {{"PATH", "gym_rail_slope"}}));

    // A skiff swinging over a cannonball fired straight up at it, which brings it down; one
    // hanging still with the rooster aboard, and one drifting right.
    level.AddSpawnPoint(tbSamplePoints::At(
        "skiff_patrol", kTypeSkiff, x + 7.2f, floorY + 17.0f,
        {{"BEHAVIOR", "PATROL"}, {"PATROL_X", "3"}, {"PATROL_Y", "1"}, {"TIME_X", "6"}, {"TIME_Y", "3"}}));
    tbLevelWriter::SpawnPoint up = tbSamplePoints::At("cannon_up", kTypeCannonball, x + 8.8f, floorY + 1.6f, {});
    up.param2 = 1.5f;
    level.AddSpawnPoint(up);
    level.AddSpawnPoint(tbSamplePoints::At("skiff_rooster", kTypeSkiff, x + 20.0f, floorY + 16.0f,
                                           {{"rooster", "1"}, {"ANIM", kRoosterPath}}));
    level.AddSpawnPoint(tbSamplePoints::At("skiff_move", kTypeSkiff, x + 28.0f, floorY + 16.5f,
                                           {{"BEHAVIOR", "MOVE"}, {"VEL_X", "0.5"}}));
    level.AddSpawnPoint(tbSamplePoints::At("cannon_side", kTypeCannonball, x + 1.0f, floorY + 11.0f, {}));
    // Bouncers: one flying down and right, a rider for heroes to stand on, a stone asleep.
    level.AddSpawnPoint(tbSamplePoints::At("bouncer_down", kTypeBouncer, x + 30.0f, floorY + 6.0f, {{"DOWN", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("bouncer_ride", kTypeBouncer, x + 20.0f, floorY + 11.0f, {{"RIDE", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("bouncer_stone", kTypeBouncer, x + 36.0f, floorY + 1.6f, {{"STONE", "1"}}));
}

}  // namespace tbSampleRiders
