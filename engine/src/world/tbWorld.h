#pragma once

#include "core/tbList.h"

class tbEnv;

/// What the game flow builds for a game state: a list of screens updated every frame.
class tbWorld {
public:
    tbWorld();
    /// Deletes every screen, then leaves the game flow's list.
    virtual ~tbWorld();
    tbWorld(const tbWorld&) = delete;
    tbWorld& operator=(const tbWorld&) = delete;

    /// Nothing when dt is 0; otherwise every screen, then the clock.
    virtual void Update(const float& dt);

    /// Adds a screen, updated after those already there; the world owns it.
    void AddEnv(tbEnv* env);
    /// The screens (tbEnv), in update order.
    const tbList& GetEnvs() const { return m_envs; }
    /// Seconds of non-zero updates since the world was made.
    float GetClock() const { return m_clock; }
    /// The link in the game flow's list of worlds.
    tbListNode& GetFlowNode() { return m_flowNode; }

protected:
    /// Every screen's Update(dt), in list order; a screen may delete itself meanwhile.
    void UpdateEnvs(float dt);

    tbListNode m_flowNode;
    tbList m_envs;
    float m_clock = 0.0f;
};
