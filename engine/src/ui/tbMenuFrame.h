#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// The tiled frame of a menu item as the menu manager drives it. The game supplies the
/// frame (its tile art lives in the game's bundles) through tbMenuManager's frame factory.
class tbMenuFrame : public tbComponent {
    TB_COMPONENT_TYPE(tbMenuFrame)

public:
    /// Set before SetSize: the frame then keeps each tile's reveal displacement (three floats
    /// per tile).
    bool m_useTileOffsets = false;

    /// The frame's size in tiles; a mode other than 0 lays the tiles out at once (the manager
    /// passes 1).
    virtual void SetSize(int32 widthTiles, int32 heightTiles, int32 mode) = 0;
    /// The frame's centre in world units.
    virtual void SetPosition(f32 x, f32 y, f32 z) = 0;
    /// The draw depth of every tile.
    virtual void SetDepth(f32 depth) = 0;
    /// True shows the frame; hiding unlinks it from its pass. Unchanged values do nothing.
    virtual void SetHidden(bool shown) = 0;
};
