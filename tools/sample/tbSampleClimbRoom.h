#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The tower room of the level gym, where the climbing game's host offers his climb, and the
/// bundles of the game: the host ("idle", "walk", "partyBall", "rope", with the lantern burst's
/// nodes on the last frame of "lanternBurst"), the meter ("tower", the hero's rope pieces and the
/// host's figures), the lightning bolt and the course's one-way ledges. The room holds the host,
/// the shaft's loop markers, the climb's start, the ledges of the shaft's foot that lead from the
/// lift to the first section, and far below the gym the section templates: twenty pairs of
/// corners, the last one the goal without a level, one pair switched off, every level with at
/// least three sections, some of them mirrored, each holding ledges up its height and gems.
namespace tbSampleClimbRoom {

constexpr const char* kHostPath = "NPCs/miniGameRuzeze.anb";
constexpr const char* kHudPath = "HUD/miniGameHUD.anb";
constexpr const char* kBoltPath = "enemies/radarLightningBolt.anb";
constexpr const char* kLedgePath = "NPCs/miniGameLedge.anb";
constexpr const char* kHostName = "climb_host";
/// The room is one screen, 40 units wide; the shaft loops over this many units above its floor.
constexpr float kRoomWidth = 40.0f;
constexpr float kLoopHeight = 96.0f;
constexpr int kTemplateCount = 20;
/// The one switched-off template.
constexpr int kDisabledTemplate = 7;
/// The tower room reaches this far below the gym's other rooms, so that its camera can sit level
/// with a hero on the floor: the climb's lift raises the view faster than it raises the heroes,
/// and from the other rooms' height it would leave them below the view.
constexpr float kRoomDepthBelowGym = 8.0f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The room's objects and markers, its left edge at `left`, its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);
/// The room's art layers on a grid of `roomW` x `roomH` tiles, its top-left tile's centre at
/// (left + 0.8, top - 0.8): the host's door, the room's wall ("PF"), the two halves of the
/// shaft's background, which the climb hides as it rises, and the six emotion layers it hides
/// while the heroes climb.
void AddLayers(tbLayerWriter& layers, unsigned roomW, unsigned roomH, float left, float top);

}  // namespace tbSampleClimbRoom
