#pragma once

#include <string>

class tbLevelWriter;

/// The checkpoint torches, chests and the auto-scroll room of the sample data: the torch,
/// risk torch and chest bundles drawn from simple shapes with every sequence the objects play
/// and the nodes and boxes they read, and the level gym's rooms that show them.
namespace tbSampleTreasure {

constexpr const char* kTorchPath = "objects/checkpoint.anb";
constexpr const char* kRiskTorchPath = "objects/riskCheckpoint.anb";
constexpr const char* kLiftedChestPath = "objects/chest_devedid_end.anb";
/// The torch's cracks sequence: one still frame per crack stage.
constexpr int kCrackFrames = 5;
/// The chest's "open" sequence in seconds.
constexpr float kChestOpenSeconds = 0.2f;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The gym's room of torches (every gem, the orders 1 to 3) and chests of every kind, whose
/// left edge is at `left` units and whose floor's top is at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);
/// The gym's room whose camera scrolls by itself, three screens wide from `left`: a scroller
/// with a turning marker, a safe marker, a ceiling and a pit line.
void AddScrollRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleTreasure
