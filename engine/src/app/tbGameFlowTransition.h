#pragma once

/// A transition that covers (out) or uncovers (in) the screen around a game-state change.
class tbGameFlowTransition {
public:
    virtual ~tbGameFlowTransition() = default;
    virtual void Update(float dt) = 0;
    virtual void Reserved() {}
    virtual bool IsDone() const = 0;
    /// The pattern has finished; the hold time may still be running.
    virtual bool IsHolding() const = 0;
    virtual void SetHold(float hold) { (void)hold; }
    virtual float GetHold() const { return 0.0f; }
    virtual float GetElapsed() const = 0;
};
