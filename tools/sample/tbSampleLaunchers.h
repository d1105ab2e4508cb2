#pragma once

#include <string>

class tbLevelWriter;

/// The timed launchers and rolling hazards of the sample data: the torpedo launcher and its
/// torpedo, the propeller battery, the vat and its lids, the skill claw and its harpoon, the rolling balls, drawn from simple shapes with the sequences and boxes the objects play and read,
/// and the level gym's room that shows them.
namespace tbSampleLaunchers {

constexpr const char* kTorpedoPath = "objects/torpedo.anb";
constexpr const char* kPropellerPath = "objects/propellerBattery.anb";
constexpr const char* kVatPath = "objects/vat.anb";
constexpr const char* kClawPath = "objects/skillClaw.anb";
constexpr const char* kHarpoonPath = "objects/skillClawHarpoon.anb";
/// The rolling ball's three looks: the spiked wheel, its versus form and the snowball.
constexpr const char* kRollingPath = "enemies/rollingDeathPumbis.anb";
constexpr const char* kRollingBattlePath = "enemies/rollingDeathPumbisBattle.anb";
constexpr const char* kSnowballPath = "enemies/vezadIzivavSnowball.anb";

constexpr const char* kRunningWavePath = "playerDevove/runningWave.anb";

/// Writes the alchemist's running wave: "intro", "idle" and a brief "outro".
bool WriteRunningWave(const std::string& folder, std::string* error);

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of launchers, its left edge at `left` units and its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleLaunchers
