#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The floating sorceress's bundles of the sample data: the default fighter's body with her
/// shots (the intro's last frames mark "cancel" and "dash", the shot's middle frame fires at
/// "shoot" and carries "motion"), her dashes, flight, hover and both parry attacks; her energy
/// ball with its diagonal and straight looks, its burst and its body box; the giant orb's bursts
/// (her flight's among them) and her parry flare.
namespace tbSampleHesmalinFighter {

constexpr const char* kBundle = "battle/btHesmalin.anb";
constexpr const char* kParryBundle = "battle/parryVFXHesmalin.anb";
constexpr const char* kFlightBurstBundle = "battle/gigaOrb.anb";
/// The row of the versus character entry table that names the bundle (character index 12).
constexpr int kEntryRow = 11;
/// The shot intro's length: the aim is read until it ends.
constexpr float kShotIntroTime = 0.2f;

constexpr const char* kEnergyBallBundle = "battle/btHesmalinEnergyBall.anb";
/// The ball's "contact" burst: this many frames of this many seconds.
constexpr int kContactFrames = 3;
constexpr float kContactFrameTime = 0.1f;

std::vector<uint8_t> FighterBundle();
std::vector<uint8_t> EnergyBallBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHesmalinFighter
