#pragma once

#include "core/tbList.h"

class BallToy;

/// What throws toy balls and counts them while they are in play (the ball-game NPC behaviour).
/// Each ball keeps its owner through a link in the owner's list: an owner that goes first
/// clears the links, so a ball never tells a freed owner it is gone.
class BallToyOwner {
public:
    BallToyOwner() = default;
    BallToyOwner(const BallToyOwner&) = delete;
    BallToyOwner& operator=(const BallToyOwner&) = delete;

    /// One of its balls left play; told once per ball.
    virtual void OnBallGone() = 0;

    int32 GetLinkedBallCount() const { return m_balls.GetSize(); }

protected:
    virtual ~BallToyOwner();

private:
    friend class BallToy;
    tbList m_balls;
};
