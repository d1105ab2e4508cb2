#include "tbSamplePlayer.h"

#include <cstdlib>
#include <functional>

#include "math/tbMathUtil.h"
#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleAssets.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr f32 kPixelsPerUnit = 10.0f;
constexpr int32 kHeroW = 16, kHeroH = 32;
// A hero's frames are indexed against whichever palette he is loaded with (his own, player 2's,
// an armour's, a modifier's), and a colour that palette does not hold falls to one of its
// entries. Each sample palette holds eight neighbouring colours of the fifteen, so the first
// hero's body, outline and eye use colours five apart: every palette holds at least one of
// them at an entry of its own, and he never comes out as one flat block. The other heroes'
// poses keep a body of their own and draw outline, visor and eye in those three colours.
constexpr int32 kOutlineColour = 2, kArmourColour = 7, kEyeColour = 12, kSweatColour = 3;

/// The body's outline and, on the side he faces (right), a visor band with a dark eye, over
/// a body filling columns 2 to 12 from row `top` down.
uint32 HeroLookAt(int32 x, int32 y, int32 top, int32 visorRow, uint32 body, uint32 visor) {
    if (x == 2 || x == 12 || y == top || y == kHeroH - 1) return tbSampleAssets::PaletteColour(kOutlineColour);
    if (y >= visorRow && y < visorRow + 2 && x >= 6) {
        return x >= 9 && x <= 10 ? tbSampleAssets::PaletteColour(kEyeColour) : visor;
    }
    return body;
}

Writer::Picture tbSamplePlayerDraw(int32 w, int32 h, const std::function<uint32(int32, int32)>& colour) {
    Writer::Picture p = Writer::SolidPicture(w, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) p.pixels[size_t(y * w + x)] = colour(x, y);
    }
    return p;
}

}  // namespace

namespace tbSamplePlayer {

Writer::Picture Knight(int32 crouch, int32 visorRow, bool sweat) {
    const uint32 armour = tbSampleAssets::PaletteColour(kArmourColour);
    const uint32 drop = tbSampleAssets::PaletteColour(kSweatColour);
    return tbSamplePlayerDraw(kHeroW, kHeroH, [=](int32 x, int32 y) -> uint32 {
        if (sweat && x >= 13 && y >= crouch + 2 && y <= crouch + 4) return drop;
        if (y < crouch || x < 2 || x > 12) return 0u;
        return HeroLookAt(x, y, crouch, visorRow, armour, tbSampleAssets::PaletteColour(kOutlineColour));
    });
}

}  // namespace tbSamplePlayer

namespace {

/// A frame whose feet stand on the sprite origin.
int32 AddStanding(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -f32(p.height)); }

}  // namespace

namespace tbSamplePlayer {

std::vector<uint8> FirstHeroBundle() {
    Writer w;
    AddFirstHeroSequences(&w);
    return w.Build();
}

void AddFirstHeroSequences(tbAnbBundleWriter* writer) {
    Writer& w = *writer;
    using tbSamplePlayer::Knight;
    const int32 stand = AddStanding(w, Knight(0, 5, false));
    const int32 breathe = AddStanding(w, Knight(1, 6, false));
    const int32 duck = AddStanding(w, Knight(10, 14, false));
    const int32 poked = AddStanding(w, Knight(0, 5, true));
    const int32 look = AddStanding(w, Knight(0, 3, false));
    AddLoop(w, "idle", {stand, breathe}, 0.5f);
    AddLoop(w, "idleDown", {duck}, 1.0f);
    AddLoop(w, "poked", {poked, stand}, 0.15f);
    AddLoop(w, "timeOut", {look, stand, look, stand}, 0.4f);
    // The moving and hurt poses: a lean for running, a crouch for braking and landing, a raised
    // visor for rising, a low one for falling and the sweat drop for every hit.
    const int32 lean = AddStanding(w, Knight(2, 7, false));
    const int32 brake = AddStanding(w, Knight(4, 9, false));
    const int32 rise = AddStanding(w, Knight(0, 2, false));
    const int32 drop = AddStanding(w, Knight(0, 10, false));
    const int32 hit = AddStanding(w, Knight(3, 8, true));
    const int32 down = AddStanding(w, Knight(18, 22, true));
    AddLoop(w, "inchOut", {breathe, lean}, 1.0f / 15.0f);
    AddLoop(w, "runLoop", {lean, stand, lean, breathe}, 0.1f);
    AddLoop(w, "skid", {brake}, 0.1f);
    AddLoop(w, "fall", {drop}, 0.1f);
    AddLoop(w, "jumpRise", {rise}, 0.1f);
    AddLoop(w, "jumpAirRise", {rise, stand}, 0.1f);
    AddLoop(w, "jumpAirStart", {brake, rise}, 0.05f);
    AddLoop(w, "getHit", {hit, stand}, 0.25f);
    AddLoop(w, "getHitStraight", {hit}, 0.25f);
    AddLoop(w, "meteorSlam", {hit, down, hit}, 0.1f);
    AddLoop(w, "getHitSpike", {hit, brake}, 0.2f);
    AddLoop(w, "stunned", {down, hit}, 0.3f);
    AddLoop(w, "inGround", {down}, 0.3f);
    // The death, entry and ladder poses, made of the same frames.
    AddLoop(w, "deathFall", {hit, drop}, 0.1f);
    AddLoop(w, "death", {hit, down}, 0.3f);
    AddLoop(w, "deathCrush", {down}, 0.4f);
    AddLoop(w, "introJumpIn", {rise, drop, brake}, 0.3f);
    AddLoop(w, "introBrandish", {rise, stand}, 0.3f);
    AddLoop(w, "ladderClimb", {stand, breathe}, 0.15f);
    AddLoop(w, "ladderClimbGetUp", {brake, stand}, 0.15f);
    // What the bosses' scenes have the heroes act: a start at a surprise and an angry
    // brandish, into it, held and out of it again.
    AddLoop(w, "surpriseR", {rise, stand}, 0.2f);
    AddLoop(w, "angryReactIntro", {brake, rise}, 0.15f);
    AddLoop(w, "angryReactIdle", {rise, lean}, 0.2f);
    AddLoop(w, "angryReactOutro", {rise, brake}, 0.15f);
    // The body: the rectangle's centre lies its half height above the feet.
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, kHeroHalfHeight * kPixelsPerUnit,
                                       kHeroHalfWidth * kPixelsPerUnit, kHeroHalfHeight * kPixelsPerUnit));
}

std::vector<uint8> MovesLevel() {
    tbLevelWriter w;
    constexpr uint32 kBodies = 0x2;  // the layer's shapes become bodies
    // Pixels are tenths of a unit and y runs down; the floor's top is at y 0 (level y 0).
    const auto floor = [](int32 x, int32 width) { return tbLevelWriter::Shape{x, 0, width, 40, 0, 0}; };
    w.AddCollisionLayer(
        {"ground", kMovesSolid, kBodies, {floor(-400, 1400), floor(1300, 200), floor(1800, 200), floor(2300, 300)}});
    w.AddCollisionLayer({"ice", kMovesIce, kBodies, {floor(kMovesIceX * 10, 600)}});
    w.AddCollisionLayer({"bounce", kMovesBounce, kBodies, {floor(kMovesBounceX * 10, 40)}});
    w.AddCollisionLayer({"deep", kMovesSolid | kMovesDeepGround, kBodies, {floor(kMovesDeepX * 10, 300)}});
    w.AddCollisionLayer({"spikes", kMovesHazard, kBodies, {{kMovesSpikesX * 10, -20, 20, 20, 0, 0}}});
    w.AddCollisionLayer({"pit", kMovesDeathZone, kBodies, {{1000, 300, 1800, 40, 0, 0}}});
    w.AddCollisionLayer({"water", kMovesWater, kBodies, {{kMovesWaterX * 10, -300, 200, 300, 0, 0}}});
    w.AddCollisionLayer({"ladder", kMovesLadder, kBodies, {{kMovesLadderX * 10 - 5, -200, 10, 200, 0, 0}}});
    return w.Build();
}

void AddHudSequences(tbAnbBundleWriter* w) {
    // A small arrow pointing down at the player, bobbing by a pixel.
    const Writer::Picture arrow = tbSamplePlayerDraw(
        8, 6, [](int32 x, int32 y) -> uint32 { return std::abs(2 * x - 7) <= 7 - 2 * y ? kWhite : 0u; });
    const int32 up = w->AddFrame(arrow, -4.0f, -6.0f);
    const int32 down = w->AddFrame(arrow, -4.0f, -5.0f);
    AddLoop(*w, "coopArrow", {up, down}, 0.25f);
}

std::vector<uint8> HudBundle() {
    Writer w;
    AddHudSequences(&w);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/player", error) &&
           tbToolFiles::Write(folder + "/" + kFirstHeroPath, FirstHeroBundle(), error);
}

namespace {
constexpr int32 kPoseWidth = 16, kPoseHeight = 32;
constexpr f32 kPosePixelsPerUnit = 10.0f;
}  // namespace

tbAnbBundleWriter::Picture HeroPose(const HeroLook& look, int32 toolRow, int32 reach, uint32 tint) {
    const int32 w = kPoseWidth + (reach > 0 ? reach : 0);
    tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(w, kPoseHeight, 0);
    for (int32 y = 0; y < kPoseHeight; ++y) {
        for (int32 x = 0; x < w; ++x) {
            uint32 c = 0;
            if (x >= 2 && x <= 12)
                c = HeroLookAt(x, y, 0, 5, look.body ^ tint, tbSampleAssets::PaletteColour(kArmourColour));
            if (toolRow >= 0 && y >= toolRow && y < toolRow + look.toolHeight && x > look.toolFrom &&
                x < look.toolFrom + 5 + reach) {
                c = look.tool;
            }
            p.pixels[size_t(y * w + x)] = c;
        }
    }
    return p;
}

int32 AddStandingFrame(tbAnbBundleWriter& w, const tbAnbBundleWriter::Picture& pose) {
    return w.AddFrame(pose, -kPoseWidth * 0.5f, -f32(pose.height));
}

void AddLoop(tbAnbBundleWriter& w, const char* name, const std::vector<int32>& frames, f32 seconds,
             const std::vector<tbAnbBundleWriter::Node>& nodes) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) {
        const int32 e = w.AddSequenceFrame(s, f, seconds);
        for (const tbAnbBundleWriter::Node& n : nodes) w.AddEntryNode(s, e, n);
    }
}

void AddHeroDefenseBox(tbAnbBundleWriter& w) {
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("defense_collision", 0.0f, kHeroHalfHeight * kPosePixelsPerUnit,
                                                  kHeroHalfWidth * kPosePixelsPerUnit,
                                                  kHeroHalfHeight * kPosePixelsPerUnit));
}

}  // namespace tbSamplePlayer
