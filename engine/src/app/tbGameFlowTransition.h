#pragma once

/// A transition that covers (out) or uncovers (in) the screen around a game-state change.
class tbGameFlowTransition {
public:
    virtual ~tbGameFlowTransition() = default;
    /// Advances the transition by dt seconds and queues its drawing.
    virtual void Update(float dt) = 0;
    /// Never called by the game flow.
    virtual void Reserved() {}
    /// The pattern and the hold after it are over: the change may go on.
    virtual bool IsDone() const = 0;
    /// The pattern has finished; the hold time may still be running.
    virtual bool IsHolding() const = 0;
    /// Seconds the finished pattern stays on the screen before IsDone.
    virtual void SetHold(float hold) { (void)hold; }
    virtual float GetHold() const { return 0.0f; }
    /// Seconds since the transition started.
    virtual float GetElapsed() const = 0;
};
