#pragma once

#include <cstdint>
#include <string>
#include <vector>

class tbLevelWriter;

/// The struck prizes and launchers of the sample data: platters, the knight statue and its
/// helmets, the science barrel and the spin pads, drawn from simple shapes with the sequences,
/// nodes and boxes the objects play and read, and the level gym's room that shows them.
namespace tbSamplePrizeObjects {

constexpr const char* kPlatterPath = "objects/platter.anb";
constexpr const char* kPlatterZovaPath = "objects/platterZova.anb";
constexpr const char* kStatuePath = "objects/statue.anb";
constexpr const char* kVovadeHelmetPath = "objects/reriruVovadeHelmet.anb";
constexpr const char* kScienceBarrelPath = "objects/scienceBarrel.anb";
constexpr const char* kSpinPadPath = "objects/spinPad.anb";
constexpr const char* kMovingSpinPadPath = "objects/movingSpinPad.anb";

/// Each launch sequence's frames: the third one fires.
constexpr float kLaunchFrameSeconds = 0.1f;
constexpr int kLaunchShootFrame = 2;
/// The spin pad's "depress": four frames.
constexpr float kDepressFrameSeconds = 0.05f;
/// Where the statue's helmet sits above its feet, in units.
constexpr float kHelmetPointY = 3.2f;
/// The name of the gym barrel's marker.
constexpr const char* kBarrelMarker = "barrel_out";

/// The spin pad bundle (the plain pad, or the moving one with its propeller).
std::vector<uint8_t> SpinPadBundle(bool moving);

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of prizes and launchers, whose left edge is at `left` units and whose
/// floor's top is at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSamplePrizeObjects
