#pragma once

#include <string>

#include "core/tbTypes.h"

/// The companions' bundles of the sample data: one bundle for each of the 39 companion kinds
/// and the four hero variants, every one a small winged disc of the kind's own colour with the
/// sequences the follow and visit states play. The king's variant also carries the confetti
/// pieces its trumpets throw, the alchemist's the teleport and heart effects.
namespace tbSampleFairies {

/// The sequences every companion bundle has, two frames each.
constexpr const char* kSequences[] = {
    "idle",
    "turn",
    "excited",
    "love",
    "jazzHands",
    "celebrate",
    "drink",
    "cards",
    "cryHeart",
    "laugh",
    "idleArmsCrossed",
    "idleAwkward",
    "idleStanding",
    "idleStandingDown",
    "sitIdle",
    "locketSit",
    "sitAngry",
    "throneRise",
    "throneIdle",
    "angry",
    "hangOut",
    "teleportOut",
    "introLightning",
    "icon",
    "impatient",
    "sleep",
    "phaseIdle",
    "fallFloat",
    "celebrateOutroHold",
    "hangOn",
    "railGrind",
    "railGrindUp",
    "railGrindDown",
    "railGrindTrick",
    "skate",
    "idleStandingFootwork",
    "downThrust",
    "dashSlashUp",
    "dashSlashDown",
    "spinAttack",
    "rideEnemy",
    "rideEnemySit",
    "rideGriffon",
    "lift",
    "lift2",
    "burstRise",
    "skeletonSkull",
    "walk",
    "sitSpin",
    "cipherCoinSpin",
    "bubbleIdle",
    "bubble",
    "kiss",
    "strut",
    "armsCrossedFly",
    "cannonball",
    "holdBreath",
};
/// The scene poses whose end the scene states wait for, four frames each (0.4 s).
constexpr const char* kScenePoses[] = {"teleportIn", "zavodoHole", "sitFall",    "portraitPose",
                                       "spinCycle1", "spinCycle2", "spinCycle3", "spinCycle4"};
/// The king's fairy's trumpets: eight frames, the bells' "confetti_right" and
/// "confetti_left" nodes on every frame.
constexpr const char* kTrumpetSequence = "trumpets";
constexpr int32 kTrumpetFrames = 8;
constexpr f32 kConfettiRightX = 4.0f, kConfettiLeftX = -4.0f, kConfettiY = 3.0f;
/// The reactions, moves and summons whose frames the states count, four frames each (0.4 s).
constexpr const char* kActionSequences[] = {
    "death",    "poof",          "phaseIntro",          "phaseOutro",     "introJumpIn",
    "intro",    "fallFloatLand", "fallFloatLandReveal", "celebrateIntro", "celebrateOutro",
    "attack",   "skateTurn",     "dashSlashStart",      "shoulderBash",   "shoulderBashHit",
    "digSlash", "summon",
};
/// The king's fairy's panic walk turns on every fourth of its eight frames.
constexpr const char* kPanicSequence = "freakOut";
/// The alchemist's fairy's throw: its "throw" node appears from the throw's second frame on,
/// where the bomb leaves the hand.
constexpr const char* kThrowSequence = "throw";
constexpr f32 kThrowNodeX = 4.0f, kThrowNodeY = 2.0f;

/// The body colour of a kind (0xAABBGGRR): kinds are told apart in a frame read back.
uint32 KindColor(int32 kind);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFairies
