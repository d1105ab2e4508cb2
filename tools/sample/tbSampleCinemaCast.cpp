#include "tbSampleCinemaCast.h"

#include <cstring>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleCinemaCast {

namespace {

using Writer = tbAnbBundleWriter;
using Node = tbAnbBundleWriter::Node;

constexpr uint32 kCastColour = 0xffb07040u, kCastMarkColour = 0xfff0f0f0u;
constexpr int32 kCastWidth = 12, kCastHeight = 20;

constexpr const char* kCastSequences[] = {
    "idle",
    "walk",
    "run",
    "runLoop",
    "runHeld",
    "jump",
    "jumpRise",
    "jumpDown",
    "jumpDownLand",
    "move",
    "attack",
    "attackIntro",
    "attackLaugh",
    "attackMove",
    "awkward",
    "blockDrop",
    "bombJump",
    "bow",
    "campfireSleep",
    "caneAttack",
    "celebrate",
    "clap",
    "conversationIdle",
    "drinking",
    "eat",
    "excited",
    "flyBackwardChestLift",
    "heft",
    "heftWaiting",
    "hurtIdle",
    "hurtSnuggle",
    "hurtWalk",
    "idleCrossed",
    "laugh",
    "laughTurn",
    "lavaShotIdle",
    "lavaShotIntro",
    "leer",
    "pickupGK",
    "ruzeze",
    "searchChest",
    "shakeFist",
    "smilingIdle",
    "stunned",
    "summonClosed",
    "summonIntro",
    "surpriseIdle",
    "surpriseJumpBack",
    "surprised",
    "timeOut",
    "tippingSpin",
    "transform",
    "transformHold",
    "trip",
    "tripLand",
    "vatCreate",
    "washingFloorOutro",
    "whistle",
    "wipeSweat",
    // The king's ending.
    "carryApple",
    "carryAppleIdle",
    "carryBones",
    "carryBonesIdle",
    "celebrateIntro",
    "ladderClimb",
    "laughArmRaised",
    "laughHandClosed",
    "shine",
    "standCards",
    "sweatWipe",
    "throwStanding",
    "thumbsDown",
    "walkCards",
    "walkThrowCards",
    "idleBack",
    "idleBackCoronation",
    "idleGearTurn",
    "injuredThink",
    "injuredIdleCheer",
    "sweat",
    "wave",
    "turnOn",
    "turn",
    "cheerIntro",
    "cheer",
    // The crew tiles of the king's house.
    "acolyteIdle",
    "acolyteCheer",
    "helmsmanIdle",
    "helmsmanCheer",
    "shoresmanIdle",
    "shoresmanCheer",
    "pelmekIdle",
    "pelmekCheer",
    "wiltopIdle",
    "wiltopCheer",
    "emptyHammock",
    // The armory's hat and shoppers.
    "jumpFall",
    "jumpLand",
    "pull",
    "thinking",
    "runNoWhip",
    // The king's throne room.
    "throneIdle",
    "throneIdleCoinFlip",
    "throneLaugh",
    "armorSummonNoCrown",
    "walkDejected",
    "bossReveal",
    "bossIdle",
    // The reaper's ending.
    "proclamationIntro",
    "proclamationIdle",
    "release",
    "awkwardIdle",
    "flyingIdle",
    "summonLoop",
    "praiseIntro",
    "praiseIdle",
    "ratchetBack",
    "idleBackKneel",
    "stand",
    "idleFront",
    "armsRaise",
    "armsRaiseHold",
    "dance1",
    "dance2",
    "idleSkull",
    "HeadShake",
    "handOut",
    "throw",
    "typing",
    "walkCoins",
    "locketSitOutroBlue",
    "idleNoCloak",
    "flyIntro",
    "fly",
    "transformIntro",
    "trransform",
    "summonOpen",
    "summonOutro",
    "teleportIn",
    "locketIntro",
    "locketHold",
    "locketSitIntro",
    "locketSit",
};

}  // namespace

std::vector<uint8> Build() {
    Writer w;
    int32 frame = 0;
    for (const char* name : kCastSequences) {
        const bool search = std::strcmp(name, "searchChest") == 0;
        const bool music = std::strcmp(name, "whistle") == 0 || std::strcmp(name, "timeOut") == 0;
        const bool throws = std::strcmp(name, "throwStanding") == 0 || std::strcmp(name, "throw") == 0;
        const bool pulls = std::strcmp(name, "pull") == 0;
        const bool flips = std::strcmp(name, "throneIdleCoinFlip") == 0;
        const int32 frames = search ? kSearchFrames : kFrames;
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < frames; ++i) {
            // A light mark that moves from frame to frame, so that a sequence is seen to play.
            Writer::Picture p = Writer::SolidPicture(kCastWidth, kCastHeight, kCastColour);
            p.pixels[size_t((frame * 3) % kCastWidth)] = kCastMarkColour;
            ++frame;
            const int32 added = w.AddFrame(p, -kCastWidth * 0.5f, -float(kCastHeight));
            w.AddFrameNode(added, Node::Point("potion_point", 0.0f, -float(kCastHeight)));
            w.AddFrameNode(added, Node::Point("note_point", 0.0f, -float(kCastHeight)));
            if (flips && i == kThrowFrame) w.AddFrameNode(added, Node::Point("projectile", 2.0f, -float(kCastHeight)));
            if (pulls && i % 2 == 1) w.AddFrameNode(added, Node::Bool("motion", true));
            if (throws && i == kThrowFrame) w.AddFrameNode(added, Node::Point("throw", 4.0f, -float(kCastHeight)));
            if (music) {
                w.AddFrameNode(added, Node::Bool("notes", true));
                if (i % 2 == 1) w.AddFrameNode(added, Node::Bool("sfx", true));
            }
            w.AddSequenceFrame(sequence, added, search ? kSearchFrameSeconds : kFrameSeconds);
        }
    }
    const float halfX = kCastWidth * 0.5f, halfY = kCastHeight * 0.5f;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, halfY, halfX + 2.0f, halfY + 2.0f));
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    const std::vector<uint8> cast = Build();
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) && tbToolFiles::Write(folder + "/" + kPath, cast, error) &&
           tbToolFiles::MakeDirsFor(folder + "/" + kHeroStandInPath, error) &&
           tbToolFiles::Write(folder + "/" + kHeroStandInPath, cast, error);
}

}  // namespace tbSampleCinemaCast
