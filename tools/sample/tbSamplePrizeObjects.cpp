#include "tbSamplePrizeObjects.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSamplePrizeObjects {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32_t kLidColor = 0xffc0c0c0u;
constexpr uint32_t kZovaLidColor = 0xff40c0e0u;
constexpr uint32_t kPlateColor = 0xfff0f0f0u;
constexpr uint32_t kStatueColor = 0xff707880u;
constexpr uint32_t kHelmetColor = 0xffa0a8b0u;
constexpr uint32_t kVovadeColor = 0xff3080d0u;
constexpr uint32_t kBarrelBodyColor = 0xff30a050u;
constexpr uint32_t kCoverColor = 0xff205080u;
constexpr uint32_t kPadColor = 0xff8040c0u;
constexpr uint32_t kPropellerColor = 0xffd0d0d0u;

constexpr const char* kPadPath = "spin_pad_path";
constexpr float kLedgeHeight = 5.6f;
constexpr uint32_t kSoftCategory = 0x2, kLedgeFlags = 0x2;
constexpr uint16_t kTypePlatter = 14, kTypeStatue = 125, kTypeBarrel = 221, kTypeSpinPad = 268;

int32_t Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }
int32_t Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -float(p.height)); }

void AddLoop(Writer& w, const char* name, const std::vector<int32_t>& frames, float seconds) {
    const int32_t s = w.AddSequence(name);
    for (int32_t f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8_t> PlatterBundle(uint32_t lid) {
    Writer w;
    const int32_t closed = Centred(w, Writer::SolidPicture(20, 10, lid));
    const int32_t lifted = Centred(w, Writer::SolidPicture(20, 6, lid));
    const int32_t plate = Centred(w, Writer::SolidPicture(24, 3, kPlateColor));
    AddLoop(w, "Idle", {closed}, 1.0f);
    AddLoop(w, "lidUnscrew", {closed, lifted, closed, lifted}, 0.25f);
    AddLoop(w, "plateUnscrew", {plate, plate}, 0.5f);
    // The pieces a broken platter flies apart into.
    AddLoop(w, "Lid", {lifted}, 1.0f);
    AddLoop(w, "Plate", {plate}, 1.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 10.0f, 5.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 10.0f, 5.0f));
    w.AddBundleNode(Node::Rect("defense_collisionBt", 0.0f, 0.0f, 10.0f, 5.0f));
    return w.Build();
}

std::vector<uint8_t> StatueBundle() {
    Writer w;
    const int32_t body = Standing(w, Writer::SolidPicture(16, 32, kStatueColor));
    AddLoop(w, "headOff", {body}, 1.0f);
    w.AddFrameNode(body, Node::Point("helmet_point", 0.0f, kHelmetPointY * 10.0f));
    // The helmet: its origin at its top, as the helmet hangs its art half its height down.
    const int32_t a = Centred(w, Writer::DiscPicture(12, kHelmetColor));
    const int32_t b = Centred(w, Writer::SolidPicture(12, 10, kHelmetColor));
    AddLoop(w, "headSpin", {a, b}, 0.08f);
    AddLoop(w, "headSpinBack", {b, a}, 0.08f);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 6.0f));
    return w.Build();
}

std::vector<uint8_t> VovadeHelmetBundle() {
    Writer w;
    const int32_t a = Centred(w, Writer::DiscPicture(14, kVovadeColor));
    const int32_t b = Centred(w, Writer::SolidPicture(14, 12, kVovadeColor));
    AddLoop(w, "headSpin", {a, b}, 0.08f);
    AddLoop(w, "headSpinBack", {b, a}, 0.08f);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 7.0f, 7.0f));
    return w.Build();
}

std::vector<uint8_t> ScienceBarrelBundle() {
    Writer w;
    // The barrel stands on its origin.
    const int32_t shut = Standing(w, Writer::SolidPicture(24, 32, kBarrelBodyColor));
    const int32_t squeeze = Standing(w, Writer::SolidPicture(26, 28, kBarrelBodyColor));
    const int32_t fire = Standing(w, Writer::SolidPicture(22, 36, kBarrelBodyColor));
    w.AddFrameNode(fire, Node::Bool("shoot", true));
    const char* const idles[] = {"openIdle", "downOpenIdle", "horizOpenIdle"};
    const char* const intros[] = {"launchIntro", "downLaunchIntro", "horizLaunchIntro"};
    const char* const launches[] = {"launch", "downLaunch", "horizLaunch"};
    for (int32_t i = 0; i < 3; ++i) {
        AddLoop(w, idles[i], {shut}, 1.0f);
        AddLoop(w, intros[i], {shut, squeeze}, kLaunchFrameSeconds);
        std::vector<int32_t> frames = {squeeze, squeeze, squeeze, shut};
        frames[size_t(kLaunchShootFrame)] = fire;
        AddLoop(w, launches[i], frames, kLaunchFrameSeconds);
    }
    const char* const covers[] = {"coverDamage0", "coverDamage1", "coverDamage2"};
    for (int32_t i = 0; i < 3; ++i) {
        AddLoop(w, covers[i],
                {Centred(w, Writer::ShapePicture(20, 20, kCoverColor,
                                                 [i](int32_t x, int32_t y) { return (x + y) % (4 - i) != 0; }))},
                1.0f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 12.0f, 16.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 16.0f));
    tbSampleDebris::AddPieces(w, kScienceBarrelPath);
    return w.Build();
}

bool Put(const std::string& folder, const char* path, const std::vector<uint8_t>& data, std::string* error) {
    const std::string full = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(full, error) && tbToolFiles::Write(full, data, error);
}

}  // namespace

std::vector<uint8_t> SpinPadBundle(bool moving) {
    Writer w;
    const int32_t rest = Centred(w, Writer::SolidPicture(24, 6, kPadColor));
    const int32_t low = Centred(w, Writer::SolidPicture(26, 4, kPadColor));
    AddLoop(w, "idle", {rest}, 1.0f);
    AddLoop(w, "depress", {low, low, rest, rest}, kDepressFrameSeconds);
    if (moving) {
        AddLoop(w, "propellerSpin",
                {Centred(w, Writer::SolidPicture(20, 2, kPropellerColor)),
                 Centred(w, Writer::SolidPicture(6, 2, kPropellerColor))},
                0.05f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 12.0f, 3.0f));
    // The pad is struck (it flinches) but strikes nothing: what lands on it is thrown by its
    // bounce, not hit.
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 3.0f));
    return w.Build();
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return Put(folder, kPlatterPath, PlatterBundle(kLidColor), error) &&
           Put(folder, kPlatterZovaPath, PlatterBundle(kZovaLidColor), error) &&
           Put(folder, kStatuePath, StatueBundle(), error) &&
           Put(folder, kVovadeHelmetPath, VovadeHelmetBundle(), error) &&
           Put(folder, kScienceBarrelPath, ScienceBarrelBundle(), error) &&
           Put(folder, kSpinPadPath, SpinPadBundle(false), error) &&
           Put(folder, kMovingSpinPadPath, SpinPadBundle(true), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    using tbSamplePoints::At;
    const float x = left;
    // On the floor: a platter of every loot name, then the statues (plain, old, and the
    // sturdy helmet alone).
    const char* const loot[] = {"APPLE",         "CARROT", "CHICKEN",       "BOMB",          "CHICKENMAGIC",
                                "CHICKENPOTION", "RANDOM", "HEALTHUPGRADE", "CHICKENFLYING", "TARGETBONUS"};
    for (int32_t i = 0; i < 10; ++i) {
        level.AddSpawnPoint(At(std::string("platter_") + loot[i], kTypePlatter, x + 1.6f + 2.0f * float(i),
                               floorY + 0.6f, {{"LOOTDROP", loot[i]}}, 0.0f));
    }
    level.AddSpawnPoint(At("statue", kTypeStatue, x + 24.0f, floorY, {}, 0.0f));
    level.AddSpawnPoint(At("statue_old", kTypeStatue, x + 29.0f, floorY, {{"old", "1"}}, 0.0f));
    level.AddSpawnPoint(At("statue_dizadiK", kTypeStatue, x + 34.0f, floorY, {{"dizadiK", "1"}}, 0.0f));

    // A soft ledge above, jumped onto from below: the barrels and the spin pads.
    const float ledge = floorY + kLedgeHeight;
    level.AddCollisionLayer(
        {"prize_ledge", kSoftCategory, kLedgeFlags, {tbSamplePoints::Box(x + 4.0f, x + 38.0f, ledge, ledge - 0.4f)}});
    level.AddSpawnPoint(At("barrel_out", kTypeBarrel, x + 9.0f, ledge, {{"out", kBarrelMarker}}, 0.0f));
    level.AddMarker(At(kBarrelMarker, 0, x + 6.6f, ledge + 14.0f, {}, 0.0f));
    level.AddSpawnPoint(At("barrel_left", kTypeBarrel, x + 16.0f, ledge, {{"dir", "left"}}, 0.0f));
    level.AddSpawnPoint(At("barrel_up", kTypeBarrel, x + 22.0f, ledge, {}, 0.0f));
    level.AddSpawnPoint(At("spin_pad", kTypeSpinPad, x + 26.0f, ledge + 0.3f, {}, 0.0f));
    level.AddSpawnPoint(At("spin_pad_low", kTypeSpinPad, x + 30.0f, ledge + 0.3f, {{"bounceHeight", "2"}}, 0.0f));
    level.AddSpline(tbSplineWriter::Build(kPadPath, {tbSplineWriter::Line(tbVector3(x + 33.0f, ledge + 0.3f, 0.0f),
                                                                          tbVector3(x + 37.0f, ledge + 0.3f, 0.0f))}));
    level.AddSpawnPoint(At("spin_pad_path", kTypeSpinPad, x + 33.0f, ledge + 0.3f, {{"PATH", kPadPath}}, 0.0f));
}

}  // namespace tbSamplePrizeObjects
