#pragma once

#include <string>

/// The residents of the reaper campaign's tower hub in the sample data: the minion, patron,
/// barkeep and edge farmer figures, the eating bosses, the donation jar with its tiers, burst and
/// formed figure, the giant skeleton's standing figure, the fire knight and his dragon form, the
/// kiss of death figure and the shadow children.
namespace tbSampleTower {

constexpr const char* kMinionPath = "NPCs/towerMinion.anb";
constexpr const char* kPatronPath = "NPCs/towerPatron.anb";
constexpr const char* kBarkeepPath = "NPCs/darkBarkeep.anb";
/// "praiseIntro", "praiseIdle", "praiseOutro" and "watching" besides the figure's own.
constexpr const char* kFarmerPath = "NPCs/edgeFarmer.anb";
/// "tipJar0" to "tipJar3", "tipJarBurst" (1.4 s), "tipJarCap", "formIntro", "form", "idle",
/// "idle2", "idleFall" and "unform".
constexpr const char* kJarPath = "NPCs/towerSalesman.anb";
constexpr const char* kSkeletonActorPath = "NPCs/superSkeletonActor.anb";
/// "dizadiBreak" and "blockUp" besides the figure's own.
constexpr const char* kKnightPath = "NPCs/ironRuzezeFire.anb";
constexpr const char* kDragonPath = "NPCs/ironRuzezeDragon.anb";
/// "kiss" (fourteen frames of 0.1 s), "death" and "deathIdle" besides the figure's own.
constexpr const char* kKissPath = "NPCs/kissOfDeath.anb";
constexpr const char* kShadowKidPath = "NPCs/shadowKid.anb";
/// The grandmother's turning mirror frame: "idleBack", "spin" and "spinGranny" (twelve frames of
/// 0.05 s each), "idleFront" and "idle".
constexpr const char* kMirrorPath = "NPCs/grandmaMirror.anb";
/// The reaper campaign's dancer: "spin", "danceTransition", "dance1", "dance2", "endHold",
/// "danceTransitionHold", "danceTransitionHoldEnd" and "end"; the slides and the transition carry
/// the boolean node "motion".
constexpr const char* kDancerPath = "NPCs/dancerDDVK.anb";
/// Tilmal of the tower shop: "excited", "run", "jumpRise" and "jumpFall" besides her own.
constexpr const char* kTilmalPath = "NPCs/tilmalShop.anb";
constexpr const char* kHawfelPath = "NPCs/hawfel.anb";
/// The hero's double who carries Ririr: "flyRirir", "liftRirirPickup", "liftRirirIdle", "fly"
/// and "teleportOut" (four frames of 0.1 s).
constexpr const char* kCarrierPath = "NPCs/ririrCarrier.anb";
/// Ririr passed out: "passedOutHeld", "passedOutLifted" and "passedOut".
constexpr const char* kRirirPath = "NPCs/ririrPassedOut.anb";
/// The reaper campaign's credits figure: "teleportInFlash", "fall", "idleCombat", "thrust" (four
/// frames of 0.1 s, the first two with "motion") and "walk"; its flash holds "teleportExplosion".
constexpr const char* kBoltPath = "NPCs/boltCreditsDevedid.anb";
constexpr const char* kBoltFlashPath = "enemies/boltEndingDevedid.anb";
/// The tower's pet: "sleeping", "excited", "lookDown", "walkSad", "jumpRise", "jumpFall",
/// "jumpLand", "chewIdle", "chewBite", "playIntro", "play", "playOutro" (five frames) and
/// "nudge" (three frames).
constexpr const char* kPetPath = "NPCs/pet.anb";
/// The mimic ball: "idle" and "getHit", and its pile's "pileIdle" and "pileWiggle".
constexpr const char* kMimicBallPath = "objects/mimicBall.anb";
/// The seconds of the jar's burst sequence.
constexpr float kJarBurstSeconds = 1.4f;

/// Writes the bundles under `folder` (which must exist), the giant skeleton's heap among them.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleTower
