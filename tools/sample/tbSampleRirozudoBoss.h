#pragma once

#include <string>

/// The rirozudo boss and its pieces in the sample data, drawn from simple shapes: the knight's
/// bundle (and its swapped, diving and swapped table looks; the tower writes the plain table look) with every sequence the fight plays and the
/// nodes it throws from, the coin, the coin wave, the vortex chest, the bubble diamond in both
/// looks, and the sand puff (the hero's writer makes the coin poof and the thrown anchor).
namespace tbSampleRirozudoBoss {

constexpr const char* kBossPath = "enemies/rirozudoRuzeze.anb";
constexpr const char* kBossLooks[] = {"enemies/rirozudoRuzeze.anb", "enemies/rirozudoRuzezeBSwap.anb",
                                      "enemies/rirozudoRuzezeEX.anb", "enemies/rirozudoRuzezeEatingBSwap.anb"};
/// The length in seconds of every frame.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once; the shot, throw and toss frame is the third.
constexpr int kOnceFrames = 4;
constexpr int kActionFrame = 2;
/// The knight's body box in pixels (half sizes), and the hand the anchor and diamonds leave.
constexpr float kBodyHalfX = 10.0f, kBodyHalfY = 14.0f;
constexpr float kGunX = 12.0f, kGunY = 18.0f;
/// The anchor head's box in pixels (half size).
constexpr float kAnchorHalf = 6.0f;

/// The challenge arena: a walled room of 40 x 24 units about the origin, the knight (type 109)
/// standing on the right behind the "PF_HIDDEN" wall, the water's "PF_WATER_RZK" tiles and its
/// "water_RZK" object layer, and the hero's start on the left ("player_start"). Every campaign's
/// challenge of the knight fights in it, named by its hero: "challenge_rirozudo" followed by
/// "gk", "dvk", "ddvk_v2" (the reaper's campaign reads its challenges under their second
/// version) or "zvk".
constexpr const char* kChallengeStem = "challenge_rirozudo";
constexpr const char* kChallengeHeroes[] = {"gk", "dvk", "ddvk_v2", "zvk"};
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f, kBossX = 10.0f;
constexpr unsigned short kTypeBoss = 109;

/// The king campaign's encounter of GAMESTATE_ZVK_ENCOUNTER_RIROZUDO: the arena with an exit
/// warp by its left wall.
constexpr const char* kKingEncounterStem = "zvk_encounter_rirozudo";

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRirozudoBoss
