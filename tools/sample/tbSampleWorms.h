#pragma once

#include <string>

#include "tbLevelWriter.h"

/// The worms of the mimics' room: a track worm on a stepped path over the wide pit that
/// withdraws when struck from above, a head and tail couple, a worm that waits for a hero to
/// ride it and a fire worm crawling its path; with their paths and bundles.
namespace tbSampleWorms {

constexpr const char* kWormPath = "objects/splineWorm.anb";
constexpr const char* kWormFirePath = "objects/splineWormFire.anb";

/// `left` the room's left edge and `floorTop` its floor's top in units.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleWorms
