#pragma once

#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbEnv.h"

/// The figure save stop: draws nothing of its own, clears to black and passes straight on to
/// the level map, asking again each frame until the game flow takes the change.
class FiglinkEnv : public tbEnv, public tbStateListener {
public:
    FiglinkEnv();
    ~FiglinkEnv() override;

    void Update(float dt) override;

    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

    const tbStateComponent& GetStateComponent() const { return m_state; }

private:
    tbStateComponent m_state;
};
