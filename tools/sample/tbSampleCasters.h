#pragma once

#include <vector>

#include "tbLevelWriter.h"

/// The casters' enemy gym room: wizards of every spell, their cast directions, offsets and
/// quick casts, on the floor and on two ledges under a ceiling, and the decor tiles the gold
/// wizard's ball gilds at its marker. Their bundles are the shooters'.
namespace tbSampleCasters {

/// `left` its left edge and `floorTop` its floor's top in units: floor, walls, the ledges and
/// the ceiling.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleCasters
