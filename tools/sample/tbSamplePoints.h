#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbLevelWriter.h"

/// Spawn points of the sample levels placed in units: the level stores them in pixels, y down.
namespace tbSamplePoints {

/// A spawn point spawns its object this far below its stored place, so a point meant to stand
/// an object on the ground at y is stored this much higher.
constexpr float kPointLift = 0.8f;

/// A wandering NPC walks on a box body of this half height whose centre is its point: a point
/// meant to stand a wanderer on the ground at y is stored at y plus this, not at y plus
/// kPointLift, or the body starts inside the ground and drops through it.
constexpr float kWandererPointLift = 1.0f;

/// A restart sets the hero down 1.4 below and left of where he first appeared, so a player point
/// is stored this much above the ground it stands him on: the hero comes back on the floor, not
/// inside it.
constexpr float kPlayerPointLift = 1.6f;

/// An object of `type` standing at (x, y) units, lifted by `lift` units where it is stored.
tbLevelWriter::SpawnPoint At(const std::string& name, uint16 type, float x, float y,
                             std::vector<tbLevelWriter::Property> keys, float lift = kPointLift);

/// Units as the level's pixels (tenths of a unit), rounded to the nearest.
int32 Px(float units);
/// A solid box from its edges in units (y up), as the level's pixel rectangle (y down).
tbLevelWriter::Shape Box(float left, float right, float top, float bottom);

}  // namespace tbSamplePoints
