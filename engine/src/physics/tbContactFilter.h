#pragma once

#include <box2d/b2_world_callbacks.h>

/// Pairs fixtures by the engine's 32-bit filter records: the same non-zero group decides on its
/// own (positive collide, negative never); otherwise a pair collides when either side's mask
/// accepts the other's category, so level shapes with an empty mask still stop the bodies
/// whose masks name them.
class tbContactFilter : public b2ContactFilter {
public:
    /// The pairing rule above, by the fixtures' filter records.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
