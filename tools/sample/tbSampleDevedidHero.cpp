#include "tbSampleDevedidHero.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSamplePlayer.h"
#include "tbSampleReaperCurios.h"
#include "tbToolFiles.h"

namespace tbSampleDevedidHero {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSamplePlayer::AddLoop;

constexpr uint32 kCloak = 0xff78f8dcu;
constexpr uint32 kBlade = 0xffe0e0f0u;
constexpr uint32 kWave = 0xffc080f0u;
constexpr uint32 kGlowBright = 0xfff0c0ffu;
constexpr uint32 kGlowDim = 0xffa060c0u;
constexpr f32 kSlashStep = 1.0f / 20.0f;

Writer::Picture ReaperPose(int32 bladeRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::HeroPose({kCloak, kBlade, 3, 7}, bladeRow, reach, tint);
}

/// A swing: a wind-up frame that renews the jump press, two striking frames with the scythe's
/// reach ahead, and a recovery frame from which a jump or the next attack may cancel it.
void AddSwing(Writer& w, const char* name, int32 windUp, int32 strike, int32 recover, f32 step) {
    const int32 s = w.AddSequence(name);
    const Node hit = Node::Rect("attack_collision", 22.0f, 16.0f, 16.0f, 14.0f);
    int32 e = w.AddSequenceFrame(s, windUp, step);
    w.AddEntryNode(s, e, Node::Bool("buffer", true));
    for (int32 i = 0; i < 2; ++i) {
        e = w.AddSequenceFrame(s, strike, step);
        w.AddEntryNode(s, e, hit);
        w.AddEntryNode(s, e, Node::Bool("bufferAttack", true));
    }
    e = w.AddSequenceFrame(s, recover, step);
    w.AddEntryNode(s, e, Node::Bool("cancel", true));
    w.AddEntryNode(s, e, Node::Bool("buffer", true));
    w.AddEntryNode(s, e, Node::Bool("bufferAttack", true));
}

std::vector<uint8> SlashWaveBundle() {
    Writer w;
    const int32 a = w.AddFrame(Writer::SolidPicture(8, 24, kWave), -4.0f, -12.0f);
    const int32 b = w.AddFrame(Writer::SolidPicture(6, 20, kWave), -3.0f, -10.0f);
    AddLoop(w, "projectile", {a, b}, 0.05f, {Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 12.0f)});
    return w.Build();
}

/// The costume's dance: two steps forward, a turn in place and two steps back.
std::vector<uint8> DanceBundle() {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    const int32 a = tbSamplePlayer::AddStandingFrame(w, ReaperPose(-1, 0, 0x00402040u));
    const int32 b = tbSamplePlayer::AddStandingFrame(w, ReaperPose(8, 4, 0x00402040u));
    const int32 s = w.AddSequence("dance");
    const char* steps[] = {"move_fwd", "move_fwd", nullptr, "move_back", "move_back", nullptr};
    for (int32 i = 0; i < 6; ++i) {
        const int32 e = w.AddSequenceFrame(s, i % 2 ? b : a, 0.2f);
        if (steps[i]) w.AddEntryNode(s, e, Node::Bool(steps[i], true));
    }
    return w.Build();
}

/// Each glow of the dash target as a loop with a one-shot intro and outro of its own.
std::vector<uint8> GlowBundle() {
    Writer w;
    const int32 bright = w.AddFrame(Writer::SolidPicture(12, 12, kGlowBright), -6.0f, -6.0f);
    const int32 dim = w.AddFrame(Writer::SolidPicture(10, 10, kGlowDim), -5.0f, -5.0f);
    for (const char* name : {"up", "down", "upEnd", "upTip", "downEnd", "downTip"}) {
        AddLoop(w, name, {bright, dim}, 0.1f);
        const std::string base(name);
        for (const char* part : {"Intro", "Outro"}) {
            const int32 s = w.AddSequence((base + part).c_str());
            w.AddSequenceFrame(s, dim, 0.05f);
            w.AddSequenceFrame(s, bright, 0.05f);
        }
    }
    return w.Build();
}

/// The wall climb: seven climbing frames (the seventh near the top), an aerial frame and two
/// frames pushing off the wall, then the pull over the top.
void AddWallClimb(Writer& w, int32 reach, int32 hold, int32 push) {
    const int32 s = w.AddSequence("wallClimb");
    for (int32 i = 0; i < 7; ++i) {
        const int32 e = w.AddSequenceFrame(s, i % 2 ? hold : reach, 0.1f);
        w.AddEntryNode(s, e, Node::Bool("climb", true));
    }
    w.AddEntryNode(s, w.AddSequenceFrame(s, hold, 0.1f), Node::Bool("aerial", true));
    for (int32 i = 0; i < 2; ++i) w.AddEntryNode(s, w.AddSequenceFrame(s, push, 0.1f), Node::Bool("offWall", true));
    const int32 end = w.AddSequence("wallClimbEnd");
    w.AddSequenceFrame(end, reach, 0.05f);
    w.AddSequenceFrame(end, hold, 0.05f);
}

/// The reaper as the flashback scenes' actor: his death, the rise and the fall back, and his
/// scythe's spark.
std::vector<uint8> SceneActorBundle() {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    const int32 lying = tbSamplePlayer::AddStandingFrame(w, ReaperPose(-1, 0, 0x00202020u));
    const int32 up = tbSamplePlayer::AddStandingFrame(w, ReaperPose(4, 0, 0x00202020u));
    for (const char* name : {"death", "deathRiseGetUpIdle", "deathRiseLift", "deathRiseFloat", "deathRiseDrain",
                             "deathRiseFall", "idleDevedidNoScythe", "introIdle"}) {
        AddLoop(w, name, {lying, up}, 0.2f);
    }
    for (const char* name : {"deathRiseGetUpStruggle", "deathRiseGetUp", "deathRiseLand"}) {
        AddLoop(w, name, {lying, up, up}, 0.1f);
    }
    // The spark the effect table plays from this bundle, and the thrown scythe of the sepia
    // death scene.
    AddLoop(w, "scytheSpak", {up}, 0.05f);
    for (const char* name : {"scytheLargeSpin", "scytheShake", "scythe"}) AddLoop(w, name, {up, lying}, 0.1f);
    return w.Build();
}

}  // namespace

std::vector<uint8> HeroBundle(uint32 tint) {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const int32 rest = tbSamplePlayer::AddStandingFrame(w, ReaperPose(4, 0, tint));
    const int32 raise = tbSamplePlayer::AddStandingFrame(w, ReaperPose(0, 2, tint));
    const int32 swing = tbSamplePlayer::AddStandingFrame(w, ReaperPose(14, 16, tint));
    const int32 low = tbSamplePlayer::AddStandingFrame(w, ReaperPose(22, 6, tint));
    const int32 heavy = tbSamplePlayer::AddStandingFrame(w, ReaperPose(12, 22, tint ^ 0x00303030u));
    const int32 crossed = tbSamplePlayer::AddStandingFrame(w, ReaperPose(-1, 0, tint ^ 0x00101010u));
    const int32 fancy = tbSamplePlayer::AddStandingFrame(w, ReaperPose(4, 0, tint ^ 0x00600060u));

    AddSwing(w, "slashStanding", raise, swing, low, kSlashStep);
    AddSwing(w, "slashRail", raise, swing, low, kSlashStep);
    AddSwing(w, "ladderSlash", raise, swing, rest, kSlashStep);
    AddSwing(w, "chargeSlashStanding", raise, heavy, low, 1.0f / 15.0f);
    AddLoop(w, "spin", {raise, swing, low, swing}, 0.05f);
    AddWallClimb(w, raise, crossed, low);
    AddLoop(w, "locketSit", {crossed, low}, 0.4f);
    // Long enough for the tower hub's arrival, which waits three seconds into his standing up.
    AddLoop(w, "locketSitOutro", std::vector<int32>(10, rest), 0.35f);
    AddLoop(w, "locketSitOutroLong", std::vector<int32>(20, crossed), 0.05f);
    // The scenes' poses and reactions.
    for (const char* pose :
         {"stunned", "angryReactIdle", "surprise", "idleDefiant", "summonLocketIdle", "redemptionIdle",
          "redemptionOutroHold", "fly", "liftRirirIdle", "flyRirir", "kissedRecover"}) {
        AddLoop(w, pose, {raise, crossed}, 0.2f);
    }
    for (const char* once : {"angryReactFromSitIntro", "idleDefiantIntro", "summonLocketIntro", "redemptionIntro",
                             "redemptionOutro", "liftRirir", "liftRirirPickup", "throwCoin", "kissed"}) {
        AddLoop(w, once, {rest, raise, crossed}, 0.1f);
    }
    AddLoop(w, "teleportOut", {crossed, low, low}, 0.1f);
    AddLoop(w, "teleportIn", {low, crossed, rest}, 0.1f);
    AddLoop(w, "teleportPlatform", {low, rest}, 0.2f);
    // The pad he leaves behind opens, shines and closes.
    AddLoop(w, "teleportalIntro", {low, rest}, 0.1f);
    AddLoop(w, "teleportalIdle", {rest, low}, 0.2f);
    AddLoop(w, "teleportalOutro", {rest, low}, 0.1f);
    AddLoop(w, "transformIntro", {raise, crossed}, 0.2f);
    AddLoop(w, "riskPowerup", {heavy, raise, rest}, 0.1f);
    AddSwing(w, "chargeSlashRail", raise, heavy, low, 1.0f / 15.0f);
    for (const char* grind :
         {"railGrind", "railGrindFWD", "railGrindBack", "railGrindUp", "railGrindUpFWD", "railGrindUpBack",
          "railGrindDown", "railGrindDownFWD", "railGrindDownBack", "railGrindDownPress"}) {
        AddLoop(w, grind, {low, swing}, 0.1f);
    }
    AddLoop(w, "railGrindTrick1", {raise, rest}, 0.1f);
    AddLoop(w, "railGrindTrick2", {low, rest}, 0.1f);
    AddLoop(w, "railGrindTrick3", {swing, rest}, 0.1f);
    // The dash slash strikes all along its flight.
    const Node dashHit = Node::Rect("attack_collision", 10.0f, 16.0f, 20.0f, 20.0f);
    AddLoop(w, "dashSlashUp", {heavy, swing}, 0.05f, {dashHit});
    AddLoop(w, "dashSlashUpFancy", {heavy, fancy}, 0.05f, {dashHit});
    AddLoop(w, "dashSlashStart", {raise, heavy}, 0.05f, {dashHit});
    AddLoop(w, "dashSlashDown", {low, swing}, 0.05f, {dashHit});
    AddLoop(w, "dashSlashDownFancy", {low, fancy}, 0.05f, {dashHit});
    AddLoop(w, "dashSlashLand", {low, rest, rest}, 0.05f);
    AddLoop(w, "dashSlashAimUpRise", {raise}, 0.2f);
    AddLoop(w, "dashSlashAimUpFall", {raise, rest}, 0.2f);
    AddLoop(w, "dashSlashAimDownRise", {low}, 0.2f);
    AddLoop(w, "dashSlashAimDownFall", {low, rest}, 0.2f);
    AddLoop(w, "introIdle", {rest}, 0.3f);
    AddLoop(w, "introIdleFancy", {fancy}, 0.3f);
    AddLoop(w, "intro", {rest, raise, swing}, 0.1f);
    AddLoop(w, "introFancy", {fancy, raise, swing}, 0.1f);
    AddLoop(w, "celebrateIntro", {rest, raise}, 0.1f);
    AddLoop(w, "celebrate", {raise, swing}, 0.1f);
    AddLoop(w, "celebrateOutro", {swing, rest}, 0.1f);
    AddLoop(w, "celebrateOutroHold", {rest}, 0.3f);
    AddLoop(w, "deathCloak", {low, crossed}, 0.1f);
    AddLoop(w, "blinkSlashIntro", {raise, heavy}, 0.05f);
    AddLoop(w, "blinkSlashMove", {heavy}, 0.05f);
    AddLoop(w, "idleDownArmsCrossedIntro", {rest, crossed}, 0.1f);
    AddLoop(w, "idleDownArmsCrossed", {crossed}, 0.3f);
    AddLoop(w, "petIntro", {low, rest}, 0.15f);
    AddLoop(w, "pet", {low, crossed}, 0.3f);
    AddLoop(w, "idleFancy", {fancy, rest}, 0.3f);
    AddLoop(w, "idleDownFancy", {low}, 0.3f);
    AddLoop(w, "runFancy", {fancy, swing}, 0.1f);
    AddLoop(w, "presentItem", {raise}, 0.2f);
    // The curio throws: the middle frame lets go of the curio at its "projectile_point".
    const auto curioThrow = [&w](const char* name, int32 windUp, int32 release, int32 after) {
        const int32 seq = w.AddSequence(name);
        w.AddSequenceFrame(seq, windUp, 0.1f);
        const int32 out = w.AddSequenceFrame(seq, release, 0.1f);
        w.AddEntryNode(seq, out, Node::Bool("projectile", true));
        w.AddEntryNode(seq, out, Node::Point("projectile_point", 12.0f, 14.0f));
        w.AddSequenceFrame(seq, after, 0.1f);
    };
    curioThrow("useItem", raise, swing, rest);
    curioThrow("useItemAir", raise, swing, swing);
    curioThrow("scytheWheelIntro", raise, heavy, rest);
    curioThrow("scytheWheelIntroAir", raise, heavy, swing);
    // Long enough for the time slow, which starts four tenths of a second into its pose.
    AddLoop(w, "summon", {raise, raise, crossed, crossed, crossed, rest}, 0.1f);
    AddLoop(w, "summonAir", {raise, raise, crossed, crossed, crossed, swing}, 0.1f);
    // The held curios: the death touch's charge and claw, the skull held up and tossed from its
    // "skull_point", and the hover's rise into "fly".
    AddLoop(w, "deathTouchCharge", {low, crossed}, 0.1f);
    AddLoop(w, "deathTouch", {heavy, swing, rest}, 0.1f, {Node::Rect("attack_collision", 16.0f, 14.0f, 10.0f, 10.0f)});
    for (const char* held : {"useItemHeld", "useItemHeldAir"}) AddLoop(w, held, {raise}, 0.2f);
    for (const char* toss : {"tossSkull", "tossSkullAir"}) {
        const int32 seq = w.AddSequence(toss);
        const int32 out = w.AddSequenceFrame(seq, swing, 0.1f);
        w.AddEntryNode(seq, out, Node::Point("skull_point", 10.0f, 20.0f));
        w.AddSequenceFrame(seq, rest, 0.1f);
    }
    AddLoop(w, "flyIntro", {crossed, raise}, 0.1f);
    return w.Build();
}

std::vector<std::string> ArchiveBundles() { return {kMainPath, kCostumePath, kArmourPath, kSlashWavePath, kGlowPath}; }

std::vector<std::string> CampaignBundles() { return {kDancePath}; }

bool Write(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDirs(f + "playerDevedid", error) && tbToolFiles::MakeDirs(f + "effects", error) &&
           tbToolFiles::Write(f + kGlowPath, GlowBundle(), error) &&
           tbToolFiles::Write(f + kMainPath, HeroBundle(0), error) &&
           tbToolFiles::Write(f + kCostumePath, HeroBundle(0x00402040u), error) &&
           tbToolFiles::Write(f + kArmourPath, HeroBundle(0x00303000u), error) &&
           tbToolFiles::Write(f + kSlashWavePath, SlashWaveBundle(), error) &&
           tbToolFiles::Write(f + kDancePath, DanceBundle(), error) &&
           tbToolFiles::Write(f + kSceneActorPath, SceneActorBundle(), error) &&
           tbSampleReaperCurios::Write(folder, error);
}

}  // namespace tbSampleDevedidHero
