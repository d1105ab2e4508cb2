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

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleWamsel
