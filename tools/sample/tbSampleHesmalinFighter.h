#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The floating sorceress's bundles of the sample data: so far her energy ball, with its
/// diagonal and straight looks, its burst and its body box.
namespace tbSampleHesmalinFighter {

constexpr const char* kEnergyBallBundle = "battle/btHesmalinEnergyBall.anb";
/// The ball's "contact" burst: this many frames of this many seconds.
constexpr int kContactFrames = 3;
constexpr float kContactFrameTime = 0.1f;

std::vector<uint8_t> EnergyBallBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHesmalinFighter
