#pragma once

/// What a state machine's owner implements. The state numbers are read from the component
/// (GetState, GetPreviousState) inside each call.
class tbStateListener {
public:
    virtual void OnEnterState() {}
    virtual void UpdateState() {}
    virtual void OnExitState() {}

protected:
    ~tbStateListener() = default;
};
