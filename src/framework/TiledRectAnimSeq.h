#pragma once

#include "core/tbTypes.h"

class tbAnimComponent;

/// A row of animations drawn as one tiled strip. For now it is the plain list: the owner fills
/// the array and the count, and whoever colours the strip colours every entry.
struct TiledRectAnimSeq {
    static constexpr int32 kMaxAnims = 32;

    int32 m_count = 0;
    tbAnimComponent* m_anims[kMaxAnims] = {};
};
