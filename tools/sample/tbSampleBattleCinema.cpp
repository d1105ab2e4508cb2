#include "tbSampleBattleCinema.h"

#include <cstddef>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleBattleCinema {

namespace {

constexpr uint32 kStoryFighterColour = 0xff4080c0u, kStoryFighterMark = 0xfff0f0f0u;
constexpr int32 kStoryFighterWidth = 12, kStoryFighterHeight = 20;

/// The player base's own sequences and every pose the story scenes name.
constexpr const char* kStoryFighterSequences[] = {
    // The player base.
    "idle", "run", "runLoop", "walk", "jump", "jumpRise", "jumpDown", "jumpDownLand", "fall", "land", "death",
    "idleCombat", "attack",
    // The intro's poses and the opponents' answers.
    "tauntBrandish", "tauntBrandishLoop", "surprise", "celebrateOutro", "celebrateOutroHold", "proclamationIntro",
    "proclamationIdle", "punch", "charge", "attackIntro", "attackIntroHold", "wipeSweat", "shootFwdProjHold",
    "stunned", "surpriseIdle", "fistClenchStandIntro", "fistClenchStand", "parryAttack", "idleMap", "taunt",
    "teleportOutIntro", "writeIntro", "writeLoop", "teleport", "shocked", "swordToBow", "bowReady", "celebrate",
    "angryReactIntro", "angryReactIdle", "timeOutMirror", "parry", "digSlash", "energyShotIntro",
    "energyChargeShotLoop", "idleStandingNoBoom", "bowIntro", "combo1", "snapIntro",
    // The outros.
    "sleeping", "tauntIntro", "intro", "idleDown", "fallSplatIdle", "fallSplatRecover", "armsCrossed", "slide",
    "celebrateIntro", "repairSit", "repairStand", "repairRevUp", "repairLaunchIntro", "repairFly", "thumbsUpIntro",
    "thumbsUp", "slash", "tauntIntroApprove", "celebrateRemoveHelmet", "celebrateNoHelmet", "tinkering",
    "highFive", "highFiveIntro", "highFiveWindup", "windowSittingHeadTurned", "fistClenchIntro", "fistClench",
    "dashUpIntro", "dashUp", "apronSweeping", "apronSweat", "apronIdle", "apronHighFive", "apronPoseIntro",
    "stumble", "idleWithHelmet", "zerodivozIdleDown", "zerodivozIdle", "zerodivozWalk", "robedWalk", "robedBow",
    "robedTeleportFlash", "idleRobed", "railGrind", "railGrindTrick1", "railGrindTrick2", "sleep", "sleepNudge",
    "kneel", "blobFall", "blobIdle", "blobToSword",
};

constexpr const char* kStoryFigureSequences[] = {"idle", "sitting", "stand", "idleFront", "armsRaise", "armsRaiseHold"};

template <size_t N>
std::vector<uint8> BuildStoryBundle(const char* const (&sequences)[N]) {
    tbAnbBundleWriter w;
    int32 frame = 0;
    for (const char* name : sequences) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < kFrames; ++i) {
            tbAnbBundleWriter::Picture p =
                tbAnbBundleWriter::SolidPicture(kStoryFighterWidth, kStoryFighterHeight, kStoryFighterColour);
            p.pixels[size_t((frame * 3) % kStoryFighterWidth)] = kStoryFighterMark;
            ++frame;
            const int32 added = w.AddFrame(p, -kStoryFighterWidth * 0.5f, -float(kStoryFighterHeight));
            w.AddSequenceFrame(sequence, added, kFrameSeconds);
        }
    }
    const float halfX = kStoryFighterWidth * 0.5f, halfY = kStoryFighterHeight * 0.5f;
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("defense_collision", 0.0f, halfY, halfX + 2.0f, halfY + 2.0f));
    return w.Build();
}

}  // namespace

std::vector<uint8> BuildFighter() { return BuildStoryBundle(kStoryFighterSequences); }

bool WriteFighter(const std::string& folder, std::string* error) {
    const std::vector<uint8> figure = BuildStoryBundle(kStoryFigureSequences);
    return tbToolFiles::MakeDirs(folder + "/battle", error) && tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kFighterPath, BuildFighter(), error) &&
           tbToolFiles::Write(folder + "/" + kOverlayPath, figure, error) &&
           tbToolFiles::Write(folder + "/" + kRevealPath, figure, error);
}

bool Write(const std::string& folder, std::string* error) { return WriteFighter(folder, error); }

}  // namespace tbSampleBattleCinema
