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
    /// Tells sensors and triggers and refuses their contact; refuses what the strict filter, the
    /// category-8 rule, a should-collide hook, a one-way platform or a one-sided body turns away.
    void BeginContact(b2Contact* contact) override;
    /// Forgets the refusal and tells both sides' collision listeners that the contact ended.
    void EndContact(b2Contact* contact) override;
    /// Keeps refused contacts off, lets soft-stacking bodies through (telling them when one lands on
    /// the other), and takes the friction off carriers and pushers' tops.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// Reports the solved contact to both components with the normal facing each, unless masked.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// True when the other fixture is rising through the platform or already below its top.
    static bool SoftPlatformPasses(b2Contact* contact, b2Fixture* other, b2Fixture* platform);
    /// True when the contact's edge faces the given way (axis 0 x, 1 y; sign +1 or -1).
    static bool EdgeTest(b2Contact* contact, b2Fixture* other, b2Fixture* flagged, int axis, int sign);

    /// Whether BeginContact turned the contact away (until it ends).
    bool IsRefused(b2Contact* contact) const;

private:
    void Refuse(b2Contact* contact);

    std::vector<b2Contact*> m_refused;
};
