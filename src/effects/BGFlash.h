#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// Flashes the level's background layers for a while. The flash is not drawn yet: the
/// component keeps its running time, which owners wait on, and leaves the layers alone.
class BGFlash : public tbComponent {
    TB_COMPONENT_TYPE(BGFlash)

public:
    BGFlash();

    void Update(float dt) override;

    /// Starts (or restarts) a flash of that many seconds.
    void Start(f32 seconds);
    void Stop();
    bool IsRunning() const { return m_timeLeft > 0.0f; }
    f32 GetTimeLeft() const { return m_timeLeft; }

private:
    f32 m_timeLeft = 0.0f;
};
