#include "tbSampleZovaHero.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleConfetti.h"
#include "tbSampleLanterns.h"
#include "tbSamplePlayer.h"
#include "tbSampleZovaRelics.h"
#include "tbToolFiles.h"

#include <string>

namespace tbSampleZovaHero {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kRobe = 0xff00b8fcu;
constexpr uint32 kCrown = 0xfffcd020u;
constexpr uint32 kHeart = 0xffe02040u;

Writer::Picture KingPose(int32 crownRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::HeroPose({kRobe, kCrown, 4, 6}, crownRow, reach, tint);
}

int32 KingStanding(Writer& w, const Writer::Picture& p) { return tbSamplePlayer::AddStandingFrame(w, p); }

using tbSamplePlayer::AddLoop;

}  // namespace

std::vector<uint8> HeroBundle(uint32 tint) {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const int32 rest = KingStanding(w, KingPose(2, 0, tint));
    const int32 lean = KingStanding(w, KingPose(6, 10, tint));
    const int32 low = KingStanding(w, KingPose(14, 4, tint));
    const int32 spin = KingStanding(w, KingPose(20, 8, tint ^ 0x00202020u));
    const std::vector<Node> crownNodes = {Node::Point("crown", 0.0f, 30.0f),
                                          Node::Point("crownPoint_default", 0.0f, 30.0f),
                                          Node::Point("rat_point", 0.0f, 34.0f)};
    constexpr f32 kStep = 1.0f / 15.0f;
    // What his moves strike with, in pixels from the feet: the shoulder ahead of him, and the
    // spin's wide ring reaching a little below his feet.
    const Node bashBox = Node::Rect("attack_collision", 10.0f, 16.0f, 8.0f, 14.0f);
    const Node spinBox = Node::Rect("attack_collision", 0.0f, 8.0f, 12.0f, 12.0f);
    AddLoop(w, "shoulderBashStart", {rest, lean}, kStep, {Node::Bool("buffer", true)});
    AddLoop(w, "shoulderBash", {lean, lean}, kStep, {Node::Bool("buffer", true), bashBox});
    AddLoop(w, "shoulderBashUp", {lean, rest}, kStep, {Node::Rect("attack_collision", 0.0f, 28.0f, 8.0f, 10.0f)});
    AddLoop(w, "shoulderBashDown", {lean, low}, kStep, {Node::Rect("attack_collision", 0.0f, 4.0f, 8.0f, 10.0f)});
    AddLoop(w, "shoulderBashSkid", {low}, 0.1f);
    AddLoop(w, "rollIntro", {low, spin}, kStep);
    AddLoop(w, "roll", {spin, low, spin, low, spin, low}, kStep,
            {Node::Rect("attack_collision", 4.0f, 10.0f, 10.0f, 10.0f)});
    AddLoop(w, "cannonballSpin", {spin, low}, 0.05f);
    AddLoop(w, "spinAttack", {spin, lean}, 0.05f, {spinBox});
    AddLoop(w, "spinAttackFancy1", {spin, lean}, 0.05f, {spinBox});
    AddLoop(w, "spinAttackFancy2", {spin, rest}, 0.05f, {spinBox});
    AddLoop(w, "spinAttackFancy3", {spin, low}, 0.05f, {spinBox});
    AddLoop(w, "cry", {low, rest}, 0.2f, crownNodes);
    AddLoop(w, "throneRise", {rest, lean}, 0.1f, crownNodes);
    AddLoop(w, "idleReady", {lean}, 0.2f);
    AddLoop(w, "idleReadyUp", {rest}, 0.2f);
    AddLoop(w, "armsCrossed", {rest, low}, 0.3f);
    AddLoop(w, "idleFancy", {rest, lean}, 0.3f, crownNodes);
    AddLoop(w, "idleDownFancy", {low}, 0.3f);
    AddLoop(w, "runFancy", {lean, rest}, 0.1f);
    AddLoop(w, "jumpLift", {rest}, 0.1f, crownNodes);
    AddLoop(w, "fallFloat", {rest}, 0.1f);
    AddLoop(w, "fallSplat", {low}, 0.1f);
    AddLoop(w, "celebrateIntro", {rest, lean}, 0.1f);
    AddLoop(w, "celebrateSpin", {spin, lean}, 0.05f);
    AddLoop(w, "celebrateOutro", {lean, rest}, 0.1f);
    AddLoop(w, "shoulderBashStop", {low, rest}, kStep);
    AddLoop(w, "shoulderBashStopAir", {lean, rest}, kStep);
    AddLoop(w, "shoulderBashDownLand", {low, low, rest}, kStep);
    AddLoop(w, "cannonballRoll", {spin, low}, 0.05f, {Node::Bool("cancel", true)});
    AddLoop(w, "spinOut", {spin, lean, rest}, kStep,
            {Node::Point("hand_right", 6.0f, 26.0f), Node::Point("hand_left", -6.0f, 26.0f)});
    AddLoop(w, "spinAttackLand", {low, rest}, kStep);
    AddLoop(w, "fallFloatLand", {low}, 0.1f);
    AddLoop(w, "fallSplatIdle", {low}, 0.1f);
    AddLoop(w, "catapultOnGround", {low}, 0.2f);
    AddLoop(w, "attackCursed", {lean}, 0.2f);
    AddLoop(w, "fallFloatLandReveal", {low, rest}, 0.1f);
    AddLoop(w, "fallSplatRecover", {low, lean, rest}, 0.1f);
    AddLoop(w, "runFast", {lean, rest}, 0.05f);
    AddLoop(w, "timeOutMirror", {rest, lean, rest}, 0.3f);
    AddLoop(w, "timeOutFancy", {lean, rest, lean}, 0.3f);
    // The portrait plate of a cheat card in a card match.
    AddLoop(w, "timeOut", {rest, lean}, 0.3f);
    AddLoop(w, "cardSpecialIntro", {lean, spin, rest}, 0.1f);
    AddLoop(w, "cardSpecialIdle", {rest, lean}, 0.2f);
    // Carried and scripted: the bird's saddle, the skate and its turns, the skiff, the knocks,
    // the seat and the teleport.
    AddLoop(w, "hawfelSit", {rest, low}, 0.15f, crownNodes);
    AddLoop(w, "skate", {lean, low}, 0.15f);
    AddLoop(w, "skateTurn", {low, rest, lean}, kStep);
    AddLoop(w, "skateTurnFull", {low, spin}, kStep);
    AddLoop(w, "flyingSkiffIntro", {low, rest}, 0.1f);
    AddLoop(w, "flyingSkiffIdle", {rest}, 0.2f);
    AddLoop(w, "flyingSkiffLeft", {lean}, 0.2f);
    AddLoop(w, "flyingSkiffRight", {lean}, 0.2f);
    AddLoop(w, "flipped", {low}, 0.2f);
    AddLoop(w, "idleUnstable", {rest, lean}, 0.15f);
    AddLoop(w, "presentItem", {lean}, 0.2f, crownNodes);
    AddLoop(w, "sitIntro", {rest, low}, 0.1f);
    AddLoop(w, "sit", {low}, 0.3f);
    AddLoop(w, "sitUp", {low, rest}, 0.1f);
    AddLoop(w, "teleportIntro", {rest, lean, spin}, kStep);
    AddLoop(w, "teleportIdle", {spin, lean}, 0.1f);
    AddLoop(w, "hangOn", {rest}, 0.2f,
            {Node::Point("crown", 0.0f, 30.0f), Node::Point("crownPoint_default", 0.0f, 30.0f),
             Node::Point("rat_point", 0.0f, 34.0f), Node::Point("hand_right", 6.0f, 26.0f),
             Node::Point("hand_left", -6.0f, 26.0f)});
    tbSampleZovaRelics::AddKingSequences(w, {rest, lean, low, spin});
    return w.Build();
}

namespace {

/// A crown of the king's own colour, or the baron's or mask's still frames.
std::vector<uint8> CrownBundle(uint32 colour, const char* sequence, int32 frames) {
    Writer w;
    std::vector<int32> ids;
    for (int32 i = 0; i < frames; ++i) ids.push_back(w.AddFrame(Writer::DiscPicture(6 + i % 3, colour), -4.0f, -3.0f));
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 3.0f, 4.0f, 3.0f));
    AddLoop(w, sequence, ids, 0.1f);
    if (std::string(sequence) == "idle") AddLoop(w, "shine", {ids[0], ids[frames - 1]}, 0.1f);
    return w.Build();
}

std::vector<uint8> RatSaverBundle() {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(10, 0xff909090u), -5.0f, -5.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(8, 0xff909090u), -4.0f, -4.0f);
    AddLoop(w, "jumpLift", {a, b}, 0.1f);
    return w.Build();
}

}  // namespace

std::vector<uint8> HeartBundle() {
    Writer w;
    const Writer::Picture heart = Writer::DiscPicture(8, kHeart);
    const Writer::Picture beat = Writer::DiscPicture(10, kHeart);
    const int32 small = w.AddFrame(heart, -4.0f, -4.0f);
    const int32 big = w.AddFrame(beat, -5.0f, -5.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 4.0f, 4.0f, 4.0f));
    const std::vector<Node> range = {Node::Rect("sparkle_range", 0.0f, 0.0f, 6.0f, 6.0f)};
    AddLoop(w, "idle", {small}, 0.2f, range);
    AddLoop(w, "heartIntro", {small, big}, 0.1f, range);
    AddLoop(w, "beatIdle", {big, small}, 0.2f, range);
    return w.Build();
}

namespace {

std::vector<uint8> ShotBundle(const char* sequence, uint32 colour) {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(12, colour), -6.0f, -6.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(8, colour), -4.0f, -4.0f);
    AddLoop(w, sequence, {a, b}, 0.05f, {Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f)});
    return w.Build();
}

std::vector<uint8> EffectBundle() {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(16, 0xfff0f0ffu), -8.0f, -8.0f);
    AddLoop(w, "duelChallenge1", {a}, 0.1f);
    AddLoop(w, "duelChallenge2", {a}, 0.1f);
    AddLoop(w, "duelChallenge3", {a}, 0.1f);
    AddLoop(w, "Default", {a}, 0.1f);
    return w.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDirs(f + "playerZova", error) && tbToolFiles::MakeDirs(f + "objects", error) &&
           tbToolFiles::MakeDirs(f + "effects", error) && tbToolFiles::MakeDirs(f + "enemies", error) &&
           tbToolFiles::Write(f + kMainPath, HeroBundle(0), error) &&
           tbToolFiles::Write(f + kVariantPath, HeroBundle(0x00003030u), error) &&
           tbToolFiles::Write(f + kEffectPath, EffectBundle(), error) &&
           tbToolFiles::Write(f + kHeartPath, HeartBundle(), error) &&
           tbToolFiles::Write(f + kSpinShotPath, ShotBundle("projectile", 0xfffcfc80u), error) &&
           tbToolFiles::Write(f + kCrownPath, CrownBundle(kCrown, "idle", 2), error) &&
           tbToolFiles::Write(f + kSceneCrownPath, CrownBundle(kCrown, "idle", 2), error) &&
           tbToolFiles::Write(f + kCrownBaronPath, CrownBundle(0xffc0c0ffu, "all", 4), error) &&
           tbToolFiles::Write(f + kMaskPath, CrownBundle(0xff60a060u, "all", 6), error) &&
           tbToolFiles::Write(f + kRatSaverPath, RatSaverBundle(), error) &&
           tbToolFiles::Write(f + kSlideSparkPath, ShotBundle("idle", 0xfffcfcfcu), error) &&
           tbToolFiles::Write(f + kRollEffectPath, ShotBundle("rollEffect", 0xffd0c0a0u), error) &&
           tbSampleZovaRelics::Write(folder, error) && tbSampleConfetti::Write(folder, error) &&
           tbSampleLanterns::WriteBundles(folder, error);
}

}  // namespace tbSampleZovaHero
