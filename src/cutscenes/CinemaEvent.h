#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class gkEnv;
class tbComponentContainer;

/// The base of every scripted scene of a cinematic level. The level's controller builds the
/// scene with its screen and itself as owner and keeps it as an owned component; the scene's
/// state machine is linked into the owner's list ahead of the scene, so each frame the owner's
/// update runs the state machine first and then the scene's own Update with the same step.
/// A scene names its cast and times as constants of its class: the level supplies only the
/// named actors, markers and layers. It ends with its owner, at the next change of game state.
class CinemaEvent : public tbComponent, public tbStateListener {
public:
    /// `owner` may be null: the state machine is then never run, only Update steps.
    CinemaEvent(gkEnv* env, tbComponentContainer* owner);
    ~CinemaEvent() override;

    void Update(float dt) override = 0;
    /// A scene has no component type: no search of a component list ever finds one.
    int32 GetTypeId() const override { return 0; }

    // tbStateListener: nothing in the base.
    void OnEnterState() override {}
    void UpdateState() override {}
    void OnExitState() override {}

    /// The scene clock crossed t in its last advance (`m_prevTime` < t <= `m_time`).
    bool PassedTime(f32 t) const { return m_prevTime < t && t <= m_time; }

    gkEnv* GetEnv() const { return m_env; }
    tbComponentContainer* GetSceneOwner() const { return m_owner; }
    int32 GetStep() const { return m_step; }
    f32 GetTime() const { return m_time; }
    f32 GetPreviousTime() const { return m_prevTime; }
    tbStateComponent& GetStateMachine() { return m_stateMachine; }
    const tbStateComponent& GetStateMachine() const { return m_stateMachine; }

protected:
    /// Copies the clock into the previous time and adds dt: the top of a scene that tests
    /// `PassedTime`.
    void AdvanceClock(f32 dt) {
        m_prevTime = m_time;
        m_time += dt;
    }
    /// The clock starts again from 0.
    void RestartClock() {
        m_time = 0.0f;
        m_prevTime = 0.0f;
    }
    /// The next step, with the step clock started again.
    void NextStep(int32 step) {
        m_step = step;
        RestartClock();
    }

    gkEnv* m_env;
    tbComponentContainer* m_owner;
    int32 m_step = 0;
    f32 m_time = 0.0f;
    f32 m_prevTime = 0.0f;
    tbStateComponent m_stateMachine;
};
