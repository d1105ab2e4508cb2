#pragma once

/// What a state machine's owner implements. The state numbers are read from the component
/// (GetState, GetPreviousState) inside each call.
class tbStateListener {
public:
    /// After a switch, before the first UpdateState of the new state; may ask for another state.
    virtual void OnEnterState() {}
    /// Once per update, after the clock has advanced.
    virtual void UpdateState() {}
    /// Before the enter of the next state; GetState already names the new one, GetPreviousState the old.
    virtual void OnExitState() {}

protected:
    ~tbStateListener() = default;
};
