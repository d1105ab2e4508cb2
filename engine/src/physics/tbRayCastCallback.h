#pragma once

#include <box2d/b2_world_callbacks.h>

/// Base of the engine's world queries: one object answers both ray casts and box queries.
class tbRayCastCallback : public b2RayCastCallback, public b2QueryCallback {
public:
    ~tbRayCastCallback() override = default;
    /// Goes on to the next crossing (the ray cast) or the next fixture (the box query) without a pick.
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override { return 1.0f; }
    bool ReportFixture(b2Fixture*) override { return true; }
};
