#pragma once

#include "core/tbTypes.h"
#include "objects/BallToyOwner.h"
#include "scene/tbComponent.h"

/// The behaviour component of an NPC, found on it by its type id. The behaviour tables are not
/// built yet: the component keeps the count of toy balls in play that the ball-play behaviour
/// throws as their owner.
class NPCBehavior : public tbComponent, public BallToyOwner {
    TB_COMPONENT_TYPE(NPCBehavior)

public:
    NPCBehavior();
    ~NPCBehavior() override;

    void Update(float dt) override { (void)dt; }

    /// One ball fewer in play, never below none.
    void OnBallGone() override;
    /// A ball it threw is in play.
    void AddBallInPlay();
    uint16 GetBallsInPlay() const { return m_ballsInPlay; }

private:
    uint16 m_ballsInPlay = 0;
};
