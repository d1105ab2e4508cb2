#pragma once

#include "core/tbTypes.h"

struct tbSpawnMarker;

/// One arrangement of a spline controller: the node each connected component sits at.
struct EntitySplineConfig {
    static constexpr int32 kNodes = 32;

    /// The CONFIG marker it was read from; null for configurations added in code.
    const tbSpawnMarker* m_marker = nullptr;
    int32 m_nodes[kNodes] = {};
    /// Set once a connection's node has been read from the marker.
    uint8 m_resolved[kNodes] = {};
    int32 m_index = 0;
    f32 m_spare = 0.0f;
};
