#pragma once

#include <string>

/// The wamsel boss of the airship deck in the sample data, drawn from simple shapes: his body
/// bundle (with its body-swap, air-pose and round-table copies; the fan's "fan_pos" node on
/// every frame), his airship's bundle (its four muzzle nodes, the shot and the deck planks),
/// and the clouds of the sky fight. The big cannon-ball and its cut halves are the level
/// cannon-ball's bundle.
namespace tbSampleWamsel {

constexpr const char* kBossPath = "enemies/zadorazirOdader.anb";
constexpr const char* kBossSwapPath = "enemies/zadorazirOdaderBSwap.anb";
constexpr const char* kBossAirPath = "enemies/zadorazirOdaderEX.anb";
constexpr const char* kEatingPath = "enemies/zadorazirOdaderEating.anb";
constexpr const char* kEatingSwapPath = "enemies/zadorazirOdaderEatingBSwap.anb";
constexpr const char* kBoatPath = "enemies/zadorazirOdaderBoat.anb";
constexpr const char* kCloudsPath = "objects/clouds.anb";

constexpr const char* kArenaPak = "challenge_wamselgk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_wamselgk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_wamselgk.ltb";

/// World units of the challenge arena (a room of 40 x 24 about the origin): the deck's top,
/// the hero's start, the boss's spawn point and the two planks over gaps in the deck.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 4.0f;
constexpr float kPlankLeftX = -6.4f, kPlankRightX = 9.6f, kPlankHalfWidth = 2.4f;

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the arena of GAMESTATE_CHALLENGE_WAMSELGK: the deck with its planks' markers
/// ("floor_left", "floor_right"), the "boat_idle" marker, the hero on the left and the boss's
/// spawn point (type 49).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleWamsel
