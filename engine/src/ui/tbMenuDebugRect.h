#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbRenderPass;
class tbShapeDraw;

/// The outline of a layout item drawn for layout work (frame style -1): a 200 x 120 half-size
/// box round the item in opaque black. Draws nothing without a render device.
class tbMenuDebugRect : public tbComponent {
    TB_COMPONENT_TYPE(tbMenuDebugRect)

public:
    static constexpr f32 kHalfWidth = 200.0f;
    static constexpr f32 kHalfHeight = 120.0f;

    /// The outline at position in pass; without a render device it makes no shape draw.
    tbMenuDebugRect(tbRenderPass* pass, const tbVector3& position);
    ~tbMenuDebugRect() override;
    /// Queues the outline for this frame.
    void Update(float dt) override;
    /// The outline's shape draw; null without a render device.
    const tbShapeDraw* GetShapeDraw() const { return m_shapeDraw; }

private:
    tbShapeDraw* m_shapeDraw = nullptr;
};
