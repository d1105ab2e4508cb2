#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class DebrisEffect;

/// Moves a flying piece to another depth once it has crossed a vertical line in the direction
/// it flies: a skull thrown behind or in front of a counter.
class DebrisDepthSwitchComponent : public tbComponent {
    TB_COMPONENT_TYPE(DebrisDepthSwitchComponent)

public:
    DebrisDepthSwitchComponent(DebrisEffect* piece, f32 zOffset, f32 thresholdX)
        : m_piece(piece), m_zOffset(zOffset), m_thresholdX(thresholdX) {}

    void Update(float dt) override;

    DebrisEffect* m_piece;
    f32 m_zOffset;
    f32 m_thresholdX;
};
