#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbStateListener;

/// The small state machine embedded in entities, menus, screens and worlds. A requested
/// change is applied at a fixed point of Update, never in the middle of the owner's code;
/// the time in state and the update count are the owner's timers.
class tbStateComponent : public tbComponent {
    TB_COMPONENT_TYPE(tbStateComponent)

public:
    /// The listener (may be null) is not owned and must outlive the component. The first state is -1.
    explicit tbStateComponent(tbStateListener* listener);

    /// Applies a pending change (exit, enter), advances the clock, calls UpdateState, then applies
    /// a change asked for during it; an enter that asks for another state switches again at once.
    void Update(float dt) override;

    /// Asks for a change at the next switch point; asking for the current state does
    /// nothing unless forced. A later request in the same frame wins.
    void SetState(int32 state, bool force = false);
    /// Switches at once without listener calls; an enter run that follows (inside Update)
    /// makes the exit and enter calls.
    void ForceState(int32 state, bool force = false);
    /// Drops a change asked for and not yet applied.
    void CancelPendingState() { m_changeRequested = false; }
    bool IsStatePending() const { return m_changeRequested; }

    int32 GetState() const { return m_state; }
    int32 GetPreviousState() const { return m_previousState; }
    /// The state last asked for; meaningful while IsStatePending.
    int32 GetPendingState() const { return m_requestedState; }
    /// Updates since the last switch, this one included.
    int32 GetUpdateCount() const { return m_updateCount; }
    /// The dt of the last update, in seconds.
    float GetDeltaTime() const { return m_lastDt; }

    /// True from a switch until the next update advances the clock.
    bool IsFirstFrameInState() const { return m_previousTime == -1.0f; }
    /// Seconds since the last switch, advanced by each update before UpdateState.
    float GetTimeInState() const { return m_timeInState; }
    void SetTimeInState(float t) { m_timeInState = t; }
    /// True when the last update carried the time in state across t.
    bool PassedTime(float t) const { return m_previousTime < t && m_timeInState >= t; }
    /// (time in state - start) / duration in [0, 1]; a zero duration is a step at start.
    float GetProgress(float duration, float start = 0.0f) const;

private:
    void Switch();
    void EnterRun();

    tbStateListener* m_listener;
    bool m_firstUpdate = true;
    int32 m_state = -1;
    int32 m_previousState = -1;
    int32 m_requestedState = -1;
    bool m_changeRequested = false;
    float m_timeInState = 0.0f;
    float m_previousTime = -1.0f;
    float m_lastDt = 0.0f;
    int32 m_updateCount = 0;
};
