#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvTimer.h"

class tbLayerManager;
class tbLevel;

/// The one countdown of a level, owned by the gameplay screen: the timed switches start it
/// and the switch blocks read it. The last four seconds tick audibly and reaching zero sounds
/// the time-out, so every timed object of the level shares one clock.
class CountdownTimerComponent : public gkEnvTimer {
    TB_COMPONENT_TYPE(CountdownTimerComponent)

public:
    /// The sound events of the countdown, on the general effects scene.
    static constexpr int32 kSoundEvent_Tick = 132;
    static constexpr int32 kSoundEvent_TimeOut = 134;
    static constexpr int32 kSoundScene = 0;
    /// The tick plays while fewer seconds than this remain.
    static constexpr f32 kTickTime = 4.0f;
    /// Two frames at 60 Hz: how long after a start the countdown counts as just started.
    static constexpr f32 kJustStartedTime = 0.033333335f;

    /// The level, the layers and the name ("pf_timer") the screen makes it with change nothing
    /// in how it counts.
    CountdownTimerComponent(tbLevel* level, tbLayerManager* layers, const char* name);

    void Update(float dt) override;
    void SetTime(f32 seconds) override;

    f32 GetRemaining() const { return m_remaining; }
    bool IsRunning() const { return m_remaining > 0.0f; }
    /// True within two frames of a start, so that switch blocks react once.
    bool IsJustStarted() const;

private:
    f32 m_remaining = 0.0f;
    f32 m_start = 0.0f;
    /// Set by a start: the next update silences a tick left over from the run before.
    bool m_silenceTick = false;
};
