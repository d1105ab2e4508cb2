#pragma once

class tbLayerWriter;
class tbLevelWriter;

/// The warps, doors and room controllers in the level gym's first room, where the camera
/// starts: a bonus warp bobbing high on the left with its "warpTo" marker, two flip doors on
/// the ground whose "out" markers stand on each other's steps, and a ghost room (no ghosts,
/// so its lights come on) over two layers of its own that show their dark palette until then,
/// and a camera switch marker under the ground, which switches the camera only for a hero who
/// falls below it.
namespace tbSampleWarpGym {

/// Where the camera switch marker stands, in units.
constexpr float kCameraSwitchX = -6.0f, kCameraSwitchY = -10.4f;

/// The ghost room's layers in their dark and lit palettes (red in the lowest byte).
constexpr unsigned kGhostDarkColor = 0xff503020u;
constexpr unsigned kGhostLitColor = 0xff20f0a0u;

void AddObjects(tbLevelWriter& level);
/// The ghost room's two layers, indexed images with a dark palette and a lit swap.
void AddLayers(tbLayerWriter& layers);

}  // namespace tbSampleWarpGym
