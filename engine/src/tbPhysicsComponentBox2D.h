#pragma once

#include "tbComponent.h"
#include "tbVector3.h"

class b2Body;
class tbTransformComponent;

/// A Box2D body that drives its actor's position.
class tbPhysicsComponentBox2D : public tbComponent {
    TB_COMPONENT_TYPE(tbPhysicsComponentBox2D)

public:
    tbPhysicsComponentBox2D() = default;
    explicit tbPhysicsComponentBox2D(b2Body* body) : m_body(body) {}

    void Update(float dt) override { (void)dt; }

    b2Body* GetBody() const { return m_body; }
    void SetBody(b2Body* body) { m_body = body; }

    /// The body's position (x, y, 0); zero without a body.
    tbVector3 GetBodyPosition() const;
    /// Moves the body keeping its angle, and wakes it.
    void SetBodyPosition(float x, float y);

    const tbVector3& GetPendingVelocity() const { return m_pendingVelocity; }
    void AddPendingVelocity(const tbVector3& v) { m_pendingVelocity += v; }

    tbTransformComponent* GetTargetTransform() const { return m_targetTransform; }
    void SetTargetTransform(tbTransformComponent* t) { m_targetTransform = t; }

private:
    b2Body* m_body = nullptr;
    tbVector3 m_pendingVelocity;
    tbTransformComponent* m_targetTransform = nullptr;
};
