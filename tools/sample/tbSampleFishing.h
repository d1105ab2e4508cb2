#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

class tbLayerWriter;

/// The fishing of the sample data: the catches' bundle ("objects/fish.anb", a sequence for every
/// row of the catch table), the rod's ("objects/fishingRod.anb": the rod, the line's pieces and
/// the bite's exclamation, with the hook's "world_collision" rectangle), and the level gym's pit
/// room: four pits between narrow ledges, sparkling spots stocked with the catch keys in them,
/// a water strip at the top of one pit and decorative lava over another, all ending far below
/// the view in a death zone.
namespace tbSampleFishing {

constexpr const char* kFishPath = "objects/fish.anb";
constexpr const char* kRodPath = "objects/fishingRod.anb";
/// The room is one screen, 40 units wide.
constexpr float kRoomWidth = 40.0f;
/// Room-relative edges of the four pits, in units, on the tiles' grid. The hero comes in from
/// the right onto a wide ledge: a hero still walking as he enters stops on it, short of the
/// first pit.
constexpr float kPitLeft[4] = {1.6f, 9.6f, 17.6f, 25.6f};
constexpr float kPitWidth = 4.8f;
/// Where the entry ledge begins, room-relative.
constexpr float kEntryLedgeLeft = 25.6f + 4.8f;
/// The pits fall this far below the floor's top to the death zone.
constexpr float kPitDepth = 40.0f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The room's ground (category 1 shapes with the pits left open), `left` its left edge and
/// `floorTop` its floor's top; a wall closes its far side.
std::vector<tbLevelWriter::Shape> Ground(float left, float floorTop);
/// The room's art on a grid of `roomW` x `roomH` tiles, its top-left tile's centre at (left + 0.8,
/// top - 0.8): the ledges' ground, the water strip and the dark pits.
void AddLayers(tbLayerWriter& layers, unsigned roomW, unsigned roomH, float left, float top);
/// The room's water strip, the death zone under its pits and its spots and lava.
void AddGymRoom(tbLevelWriter& level, float left, float floorTop);

}  // namespace tbSampleFishing
