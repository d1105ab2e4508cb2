#include "tbSampleDevoveHero.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePlayer.h"
#include "tbSampleLaunchers.h"
#include "tbToolFiles.h"

namespace tbSampleDevoveHero {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr f32 kPixelsPerUnit = 10.0f;
constexpr uint32 kRobe = 0xff30a040u;
constexpr uint32 kFlask = 0xff40c0ffu;
constexpr uint32 kFlame = 0xff2080ffu;

/// The alchemist with a flask held `armRow` pixels from the top, `reach` pixels ahead.
Writer::Picture Pose(int32 armRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::HeroPose({kRobe, kFlask, 4, 9}, armRow, reach, tint);
}

int32 Standing(Writer& w, const Writer::Picture& p) { return tbSamplePlayer::AddStandingFrame(w, p); }

using tbSamplePlayer::AddLoop;

/// A throw of five frames: two of wind-up with the press buffer open, the release frame (the
/// third) with the "throw" node, then two of recovery that may be cancelled into the next throw.
void AddThrow(Writer& w, const char* name, int32 windUp, int32 release, int32 recover, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 i = 0; i < 2; ++i) {
        const int32 e = w.AddSequenceFrame(s, windUp, seconds);
        w.AddEntryNode(s, e, Node::Bool("buffer", true));
    }
    const int32 out = w.AddSequenceFrame(s, release, seconds);
    w.AddEntryNode(s, out, Node::Point("throw", kReleaseX * kPixelsPerUnit, kReleaseY * kPixelsPerUnit));
    w.AddEntryNode(s, out, Node::Bool("buffer", true));
    for (int32 i = 0; i < 2; ++i) {
        const int32 e = w.AddSequenceFrame(s, recover, seconds);
        w.AddEntryNode(s, e, Node::Bool("cancel", true));
    }
}

/// A pose played once: `frames` each shown `seconds`, with `nodes` on the frames whose index
/// `from` to `to` (inclusive) names.
int32 AddOnce(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds, int32 from, int32 to,
              const std::vector<Node>& nodes) {
    const int32 s = w.AddSequence(name);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int32 e = w.AddSequenceFrame(s, frames[i], seconds);
        if (int32(i) < from || int32(i) > to) continue;
        for (const Node& node : nodes) w.AddEntryNode(s, e, node);
    }
    return s;
}

/// The arcana poses: the drink, the vat's vault ("create" then "vault"), the surging staff's
/// three parts and the bladed staff's four steps ("effect" then "cancel") with their slashes.
void AddArcanaPoses(Writer& w, int32 rest, int32 up, int32 out, int32 low, uint32 tint) {
    constexpr f32 kStep = 1.0f / 15.0f;
    AddLoop(w, "drinkLoop", {up, rest}, 0.1f);
    AddLoop(w, "presentItem", {up}, 0.2f);
    // The camp fire's visitor digs through the chest by the fire.
    AddLoop(w, "chestRummage", {low, rest}, 0.15f);
    const int32 vault = AddOnce(w, "vatVault", {low, low, up, up, out, out}, kStep, 2, 2, {Node::Bool("create", true)});
    w.AddEntryNode(vault, 4, Node::Bool("vault", true));
    w.AddEntryNode(vault, 5, Node::Bool("vault", true));
    AddOnce(w, "staffOfSurgingIntro", {low, up}, kStep, 0, -1, {});
    AddOnce(w, "staffOfSurgingRise", {up, out, up, out, up}, kStep, 0, 4,
            {Node::Rect("attack_collision", 10.0f, 16.0f, 10.0f, 14.0f)});
    AddOnce(w, "staffOfSurgingFall", {rest, low, low}, 0.1f, 0, -1, {});
    static constexpr const char* kSteps[4] = {"bladedStaff1", "bladedStaff2", "bladedStaff3", "bladedStaff4"};
    static constexpr const char* kSlashes[4] = {"bladedStaffSlash1", "bladedStaffSlash2", "bladedStaffSlash3",
                                                "bladedStaffSlash4"};
    const int32 slash = w.AddFrame(Writer::DiscPicture(20, 0xffe0f0ffu ^ tint), -10.0f, -10.0f);
    for (int32 i = 0; i < 4; ++i) {
        const int32 step =
            AddOnce(w, kSteps[i], {up, out, out, rest}, 1.0f / 20.0f, 1, 2,
                    {Node::Bool("effect", true), Node::Rect("attack_collision", 14.0f, 10.0f, 12.0f, 10.0f)});
        w.AddEntryNode(step, 3, Node::Bool("cancel", true));
        AddOnce(w, kSlashes[i], {slash, slash}, 1.0f / 20.0f, 0, -1, {});
    }
}

}  // namespace

std::vector<uint8> HeroBundle(uint32 tint) {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const int32 rest = Standing(w, Pose(14, 0, tint));
    const int32 up = Standing(w, Pose(2, 0, tint));
    const int32 out = Standing(w, Pose(12, 8, tint));
    const int32 low = Standing(w, Pose(24, 4, tint));
    const int32 jet = Standing(w, Pose(26, 0, tint ^ kFlame));
    constexpr f32 kStep = 1.0f / 15.0f;
    constexpr f32 kThrowStep = 1.0f / 20.0f;
    AddThrow(w, "throwStanding", up, out, rest, kThrowStep);
    AddThrow(w, "throwStandingEnd", up, out, low, kThrowStep);
    AddThrow(w, "throwAir", up, out, rest, kThrowStep);
    AddThrow(w, "throwLadder", up, out, rest, kThrowStep);
    AddThrow(w, "remoteDetonate", up, up, rest, kThrowStep);
    AddThrow(w, "remoteDetonateAir", up, up, rest, kThrowStep);
    AddLoop(w, "burstJet", {jet, low, jet}, 1.0f / 20.0f);
    AddLoop(w, "burstJet2", {jet, low}, 1.0f / 20.0f);
    AddLoop(w, "caneAttack", {up, out, out, rest}, kStep, {Node::Rect("attack_collision", 12.0f, 8.0f, 12.0f, 8.0f)});
    AddLoop(w, "barrelLoad", {low, rest}, 0.1f);
    AddLoop(w, "barrelSpin", {low, up}, 0.1f);
    AddLoop(w, "barrelLaunched", {up}, 0.1f);
    AddLoop(w, "tippingSpin", {rest, low}, 0.1f);
    AddLoop(w, "flipDoorFlop", {low, rest}, 0.1f);
    AddLoop(w, "death", {low}, 0.2f);
    AddLoop(w, "idleDownDanceIntro", {low, up}, 0.2f);
    AddLoop(w, "idleDownDance", {up, low}, 0.2f, {Node::Bool("motion", true)});
    AddLoop(w, "idleAwkward", {rest, low}, 0.3f);
    AddLoop(w, "celebrateIntro", {up, out}, 0.2f);
    AddLoop(w, "celebrateTooCool", {out, up}, 0.2f);
    AddLoop(w, "skidOrnate", {low}, 0.1f);
    AddLoop(w, "jumpAirStartOrnate", {low, up}, 0.05f);
    AddLoop(w, "jumpAirRiseOrnate", {up, rest}, 0.1f);
    AddLoop(w, "runOrnate", {out, rest}, 0.1f);
    AddLoop(w, "runOrnateAlt", {out, low}, 0.1f);
    AddLoop(w, "jumpRiseOrnate1", {up}, 0.1f);
    AddLoop(w, "jumpRiseOrnate2", {out}, 0.1f);
    AddArcanaPoses(w, rest, up, out, low, tint);
    return w.Build();
}

namespace {

std::vector<uint8> SnowBundle() {
    Writer w;
    const int32 big = w.AddFrame(Writer::DiscPicture(24, 0xfffff0e0u), -12.0f, -12.0f);
    const int32 small = w.AddFrame(Writer::DiscPicture(12, 0xffffe0c0u), -6.0f, -6.0f);
    AddLoop(w, "explode", {big, small}, 0.1f);
    AddLoop(w, "idle", {small}, 0.1f);
    return w.Build();
}

}  // namespace

std::vector<uint8> ComponentBundle() {
    Writer w;
    const int32 shot = w.AddFrame(Writer::DiscPicture(10, 0xff80ff80u), -5.0f, -5.0f);
    const int32 splash = w.AddFrame(Writer::DiscPicture(16, 0xffc0ffc0u), -8.0f, -8.0f);
    AddLoop(w, "projectile", {shot}, 0.1f, {Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 5.0f)});
    // The spark a component shot leaves where it strikes.
    AddLoop(w, "projectileContact", {splash, shot}, 0.05f);
    AddLoop(w, "idle", {shot}, 0.1f);
    // The chain bomb's stages: five frames of 0.1 s, the middle three marked "chain" (the window
    // in which a neighbour links into it); the core blast and the ellipse's blast strike.
    const Node attack = Node::Rect("attack_collision", 0.0f, 0.0f, 12.0f, 12.0f);
    static const char* const kStages[] = {"component1", "component2", "componentShrink"};
    for (int32 k = 0; k < 3; ++k) {
        const int32 s = w.AddSequence(kStages[k]);
        for (int32 i = 0; i < kComponentFrames; ++i) {
            const int32 frame = w.AddFrame(Writer::DiscPicture(12 + 4 * k + 2 * i, 0xff60e060u + 0x202020u * uint32(k)),
                                           -f32(6 + 2 * k + i), -f32(6 + 2 * k + i));
            w.AddFrameNode(frame, attack);
            w.AddSequenceFrame(s, frame, kComponentFrameSeconds);
            if (i >= kChainFirstFrame && i <= kChainLastFrame) w.AddEntryNode(s, i, Node::Bool("chain", true));
        }
    }
    static const char* const kBlasts[] = {"component3core", "component3"};
    for (const char* name : kBlasts) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 0; i < kComponentFrames; ++i) {
            const int32 frame = w.AddFrame(Writer::DiscPicture(24, 0xffa0ffa0u), -12.0f, -12.0f);
            w.AddFrameNode(frame, attack);
            w.AddSequenceFrame(s, frame, kComponentFrameSeconds);
        }
    }
    return w.Build();
}

namespace {

std::vector<uint8> BottleBundle() {
    Writer w;
    const int32 bottle = w.AddFrame(Writer::SolidPicture(6, 8, 0xffc040ffu), -3.0f, -4.0f);
    AddLoop(w, "dropped", {bottle}, 0.1f);
    AddLoop(w, "idle", {bottle}, 0.1f);
    return w.Build();
}

std::vector<uint8> EssenceBundle() {
    Writer w;
    const int32 orb = w.AddFrame(Writer::DiscPicture(16, 0xfff0f0ffu), -8.0f, -8.0f);
    const int32 flame = w.AddFrame(Writer::DiscPicture(20, 0xffa0c0ffu), -10.0f, -10.0f);
    const int32 ray = w.AddFrame(Writer::SolidPicture(12, 4, 0xffffffffu), -6.0f, -2.0f);
    const int32 fade = w.AddFrame(Writer::SolidPicture(6, 2, 0xffc0c0c0u), -3.0f, -1.0f);
    AddLoop(w, "essenceOrb", {orb}, 0.1f);
    AddLoop(w, "flameidle", {flame, orb}, 0.1f);
    AddLoop(w, "idle", {orb}, 0.1f);
    AddLoop(w, "projectile", {ray}, 0.1f);
    AddLoop(w, "projectileAngle", {ray}, 0.1f);
    AddLoop(w, "projectileDissipate", {ray, fade}, 0.1f);
    AddLoop(w, "projectileAngleDissipate", {ray, fade}, 0.1f);
    tbSampleDebris::AddPieces(w, kEssencePath);
    return w.Build();
}

/// A bundle of plain discs: each sequence a number of 0.1 s frames.
std::vector<uint8> SceneBundle(uint32 colour, const std::vector<std::pair<const char*, int32>>& sequences) {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(16, colour), -8.0f, -8.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(12, colour ^ 0x00202020u), -6.0f, -6.0f);
    for (const auto& sequence : sequences) {
        const int32 s = w.AddSequence(sequence.first);
        for (int32 i = 0; i < sequence.second; ++i) w.AddSequenceFrame(s, (i & 1) ? b : a, kSceneFrameSeconds);
    }
    return w.Build();
}

}  // namespace

bool WriteScenes(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    const std::string machine = f + "levels/tilesets/only_village/animatedTiles/";
    return tbToolFiles::MakeDirs(machine, error) && tbToolFiles::MakeDirs(f + "effects", error) &&
           tbToolFiles::MakeDirs(f + "enemies", error) && tbToolFiles::MakeDirs(f + "objects", error) &&
           tbToolFiles::Write(f + kAbsorptionPath,
                              SceneBundle(0xff80c0ffu, {{"stage1", kStage1Frames},
                                                        {"stage2", kStage2Frames},
                                                        {"stage2B", kStage2bFrames},
                                                        {"stage3", kStage3Frames}}),
                              error) &&
           tbToolFiles::Write(f + kExpelPath, SceneBundle(0xffff8040u, {{"expell", kExpelFrames}}), error) &&
           tbToolFiles::Write(f + kTrailsPath,
                              SceneBundle(0xffc0e0ffu, {{"trails", 2}, {"dissipate", kDissipateFrames}}), error) &&
           tbToolFiles::Write(f + kBottledFlamePath, SceneBundle(0xff40a0ffu, {{"Default", 2}}), error) &&
           tbToolFiles::Write(
               f + kEnergyBallPath,
               SceneBundle(
                   0xffff40ffu,
                   {{"form", kFormFrames}, {"energyBall", 2}, {"energyBallAngle", 2}, {"contact", kContactFrames}}),
               error);
}

bool Write(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDirs(f + "playerDevove", error) &&
           tbToolFiles::Write(f + kMainPath, HeroBundle(0), error) &&
           tbToolFiles::Write(f + kVariantPath, HeroBundle(0x00003030u), error) &&
           tbToolFiles::Write(f + kSnowPath, SnowBundle(), error) &&
           tbToolFiles::Write(f + kComponentPath, ComponentBundle(), error) &&
           tbToolFiles::MakeDirs(f + "objects", error) && tbToolFiles::Write(f + kBottlePath, BottleBundle(), error) &&
           tbToolFiles::Write(f + kEssencePath, EssenceBundle(), error) && WriteScenes(folder, error) &&
           tbSampleLaunchers::WriteRunningWave(folder, error);
}

}  // namespace tbSampleDevoveHero
