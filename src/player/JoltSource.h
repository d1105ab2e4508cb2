#pragma once

#include "core/tbTypes.h"

/// What a spring or a lily pad tells the player that stands on or jumps off it: the upward
/// start speed and the time of the jolt it gives (`Player::Jolt`).
class JoltSource {
public:
    virtual f32 GetJoltSpeed() const = 0;
    virtual f32 GetJoltTime() const = 0;
    /// The player jumped off it.
    virtual void OnJumpedFrom() {}

protected:
    ~JoltSource() = default;
};
