#include "scene/tbStateComponent.h"

#include "scene/tbStateListener.h"

tbStateComponent::tbStateComponent(tbStateListener* listener) : m_listener(listener) {}

void tbStateComponent::SetState(int32 state, bool force) {
    if (state == m_state && !force) return;
    m_requestedState = state;
    m_changeRequested = true;
}

void tbStateComponent::ForceState(int32 state, bool force) {
    if (state == m_state && !force) return;
    m_previousState = m_state;
    m_state = state;
    m_timeInState = 0.0f;
    m_previousTime = -1.0f;
    m_updateCount = 0;
    m_changeRequested = false;
}

float tbStateComponent::GetProgress(float duration, float start) const {
    const float elapsed = m_timeInState - start;
    // Dividing by a zero duration would give NaN exactly at start.
    if (duration == 0.0f) return elapsed >= 0.0f ? 1.0f : 0.0f;
    const float progress = elapsed / duration;
    if (progress < 0.0f) return 0.0f;
    if (progress > 1.0f) return 1.0f;
    return progress;
}

void tbStateComponent::Switch() {
    m_previousState = m_state;
    m_state = m_requestedState;
    m_timeInState = 0.0f;
    m_previousTime = -1.0f;
    m_updateCount = 0;
    m_changeRequested = false;
}

void tbStateComponent::EnterRun() {
    if (m_previousTime != -1.0f) return;
    int32 entered;
    do {
        entered = m_state;
        if (!m_firstUpdate && m_listener) m_listener->OnExitState();
        m_firstUpdate = false;
        if (m_listener) m_listener->OnEnterState();
        if (m_changeRequested) Switch();
    } while (m_state != entered);
}

void tbStateComponent::Update(float dt) {
    m_lastDt = dt;
    if (m_firstUpdate) {
        m_previousState = -1;
        EnterRun();
    } else if (m_changeRequested) {
        Switch();
        EnterRun();
    }

    ++m_updateCount;
    m_previousTime = m_timeInState;
    m_timeInState += dt;

    if (m_listener) m_listener->UpdateState();

    if (m_changeRequested) Switch();
    EnterRun();
}
