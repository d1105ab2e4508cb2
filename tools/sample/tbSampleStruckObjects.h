#pragma once

#include <string>

class tbLevelWriter;

/// The struck level objects of the sample data: their bundles, drawn from simple shapes with
/// the sequences, nodes and boxes the objects play and read, and the level gym's room that
/// shows them (bombs, barrels, bushes, grave stones, gas blocks, bumpers and ghost orbs, and a
/// hoop kid chasing its hoop).
namespace tbSampleStruckObjects {

constexpr const char* kBombPath = "objects/bomb.anb";
constexpr const char* kBigBombPath = "battle/pickupBigBomb.anb";
constexpr const char* kBasketBombPath = "battle/pickupBombBasketBomb.anb";
constexpr const char* kBarrelPath = "objects/explodingBarrel.anb";
constexpr const char* kBallPath = "objects/ballToy.anb";
constexpr const char* kBumperPath = "objects/vudiBumpers.anb";
constexpr const char* kOrbPath = "objects/ghostOrb.anb";
constexpr const char* kLightWavePath = "effects/lightWave.anb";
constexpr const char* kBushPath = "objects/bounceBush.anb";
constexpr const char* kGravePath = "objects/grave.anb";
constexpr const char* kGasPath = "objects/gasBlock_small.anb";
/// The hoop kid's toy: "Default", a ring with a spoke (so that its quarter turns show), and a
/// "defense_collision" box as big as its body.
constexpr const char* kHoopPath = "objects/hoopToy.anb";

/// One loop of a bomb's "lit" sequence, in seconds.
constexpr float kLitLoopSeconds = 0.2f;
/// The gas "idle" loop: four frames of 0.1 s.
constexpr float kGasFrameSeconds = 0.1f;

/// The colours the objects are drawn in (red in the lowest byte).
constexpr unsigned kBombColor = 0xff402020u;
constexpr unsigned kBarrelColor = 0xff1c4cb0u;
constexpr unsigned kGasColor = 0xffb0e080u;
constexpr unsigned kBumperColor = 0xff20c0f0u;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of struck objects, whose left edge is at `left` units and whose floor's top
/// is at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleStruckObjects
