#pragma once

#include <vector>

#include <box2d/b2_world_callbacks.h>

class b2Fixture;

/// One-way platforms, one-sided bodies, soft stacking and contact reports for the rigid-body
/// step. A contact refused when it begins stays refused until it ends: the library re-enables
/// contacts every step, and a body half-way through a one-way platform must not be pushed out.
class tbContactListener : public b2ContactListener {
public:
    static constexpr float kSoftPlatformFallSpeed = 1.0f;
    static constexpr float kSoftPlatformDepth = 0.05f;

    ~tbContactListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// True when the other fixture is rising through the platform or already below its top.
    static bool SoftPlatformPasses(b2Contact* contact, b2Fixture* other, b2Fixture* platform);
    /// True when the contact's edge faces the given way (axis 0 x, 1 y; sign +1 or -1).
    static bool EdgeTest(b2Contact* contact, b2Fixture* other, b2Fixture* flagged, int axis, int sign);

    bool IsRefused(b2Contact* contact) const;

private:
    void Refuse(b2Contact* contact);

    std::vector<b2Contact*> m_refused;
};
