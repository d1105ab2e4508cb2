#include "DrawnSolids.h"

#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace DrawnSolids {

std::vector<Box> LevelBoxes(tbLevel* level, uint32 categories) {
    // A body's reported half size is its box grown by the broad phase's margin and the
    // rounding radius of its corners.
    constexpr f32 kSkin = tbPhysicsShape::kBroadPhaseMargin + tbPhysicsComponentBox2D::kPolygonRadius;
    std::vector<Box> boxes;
    for (uint32 l = 0; level && l < level->GetCollisionLayerCount(); ++l) {
        if (!(level->GetLayerCategory(int32(l)) & categories)) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(int32(l));
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(int32(l)); ++i) {
            const tbVector3 at = bodies[i]->GetPosition(), half = bodies[i]->GetHalfExtents();
            const f32 hx = half.x - kSkin, hy = half.y - kSkin;
            boxes.push_back({at.x - hx, at.x + hx, at.y + hy, at.y - hy});
        }
    }
    return boxes;
}

std::vector<Box> LevelSolids(tbLevel* level) { return LevelBoxes(level, kPhysCategory_Level | kPhysCategory_Soft); }

bool Drawing::At(f32 x, f32 y) const {
    m_layers->SetCentredTileLookup(true);
    bool drawn = false;
    for (int32 layer : m_indices) {
        uint16 value = 0;
        m_layers->GetTileAtPoint(layer, x, y, 0.0f, &value, nullptr);
        drawn = drawn || value != 0;
    }
    m_layers->SetCentredTileLookup(false);
    return drawn;
}

bool Drawing::EndsAt(f32 x, f32 y, f32 nx, f32 ny) const {
    return At(x - kProbe * nx, y - kProbe * ny) && !At(x + kProbe * nx, y + kProbe * ny);
}

}  // namespace DrawnSolids
