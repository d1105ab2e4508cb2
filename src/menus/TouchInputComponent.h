#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbComponent.h"

class TouchInputListener;

/// Turns touches of the touch screen (on the PC, the left mouse button as touch 0) into
/// calls on a listener for rectangular areas registered by id.
class TouchInputComponent : public tbComponent {
    TB_COMPONENT_TYPE(TouchInputComponent)

public:
    /// The engine button of touch 0.
    static constexpr uint32 kTouchButton = 26;
    /// Touch points run -1..1 over the screen; areas are in screen units.
    static constexpr f32 kScaleX = 20.0f;
    static constexpr f32 kScaleY = 12.0f;

    struct Region {
        tbShape shape;
        int32 id = 0;
        bool active = false;
        bool repeat = false;
    };

    explicit TouchInputComponent(TouchInputListener* listener);

    void Update(float dt) override;

    /// The centre's z is kept at 0.
    void AddRegion(int32 id, const tbVector3& centre, const tbVector3& half, bool repeat = false);
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    const std::vector<Region>& GetRegions() const { return m_regions; }

    /// While set nothing is reported until the touch is neither pressed nor held.
    bool m_waitForRelease = false;

private:
    std::vector<Region> m_regions;
    TouchInputListener* m_listener;
    bool m_enabled = true;
};
