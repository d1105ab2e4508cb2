#pragma once

#include <utility>
#include <vector>

#include "core/tbTypes.h"

class tbLayerManager;
class tbLevel;

/// What a screen draws against what is stood on: the level's solid boxes and the tiles of its
/// layers, compared in world units. A surface drawn above where it is stood on swallows the feet
/// of whoever stands there, and an item on it seems to sink into it.
namespace DrawnSolids {

/// A box in world units, y up.
struct Box {
    f32 left, right, top, bottom;
    bool Contains(f32 x, f32 y) const { return x > left && x < right && y > bottom && y < top; }
};

/// The boxes of the level's collision layers of any of the `categories` where the level file
/// puts them: without the margin the physics grows every body by.
std::vector<Box> LevelBoxes(tbLevel* level, uint32 categories);
/// Those that are stood on or stopped at: ground, walls, ceilings, one-way and hazard platforms.
std::vector<Box> LevelSolids(tbLevel* level);

/// Tile layers read as one drawing: a point is drawn where any of them has a tile over it.
/// Every sample layer puts its origin on its first tile's middle, which the manager's centred
/// lookup reads.
class Drawing {
public:
    Drawing(tbLayerManager* layers, std::vector<int32> indices) : m_layers(layers), m_indices(std::move(indices)) {}

    bool At(f32 x, f32 y) const;
    /// Whether the drawing ends at the point (x, y) of an edge that faces (nx, ny): drawn just
    /// inside the edge, not just outside it. A miss of less than this far is not told: an edge
    /// off the finest tile grid (0.4 units) is drawn up to 0.2 units, two pixels, from it.
    bool EndsAt(f32 x, f32 y, f32 nx, f32 ny) const;
    static constexpr f32 kProbe = 0.25f;

private:
    tbLayerManager* m_layers;
    std::vector<int32> m_indices;
};

}  // namespace DrawnSolids
