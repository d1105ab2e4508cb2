#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbGameFlowTransitionFade;

/// Plays two screen transitions one after the other inside a running level: a boss's wipe-out
/// (after a second's wait) and the wipe-in that follows it. Idle once both have played.
class ScreenTransitionComponent : public tbComponent {
    TB_COMPONENT_TYPE(ScreenTransitionComponent)

public:
    static constexpr int32 kOutKind = kTransition_SidesClose, kInKind = kTransition_SidesOpen;
    static constexpr f32 kDuration = 1.0f, kOutDelay = 1.0f;

    ScreenTransitionComponent();
    ~ScreenTransitionComponent() override;

    void Update(float dt) override;
    /// True from the frame the first transition ends.
    bool IsSecondPlaying() const { return m_current == 1; }
    /// The transition now playing, null once both are done.
    const tbGameFlowTransitionFade* GetCurrentFade() const { return m_pFades[m_current]; }

private:
    int32 m_current = 0;
    tbGameFlowTransitionFade* m_pFades[2] = {};
};
