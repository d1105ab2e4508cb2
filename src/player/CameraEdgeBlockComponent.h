#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbPhysicsComponentBox2D;

/// Keeps a physics character inside the camera's horizontal view: each frame it takes away
/// the motion toward the view edge the body is crossing and records which edge held it, so the
/// hero classes can treat that side as a wall and NPCs can ask whether they are held.
class CameraEdgeBlockComponent : public tbComponent {
public:
    /// How far past the visible view a body may stand before it is stopped.
    static constexpr f32 kEdgeMargin = 0.96f;

    CameraEdgeBlockComponent() = default;

    int32 GetTypeId() const override { return 0; }
    void Update(float dt) override;

    bool IsBlocked() const { return m_blockedLeft != 0 || m_blockedRight != 0; }
    bool IsBlockedLeft() const { return m_blockedLeft != 0; }
    bool IsBlockedRight() const { return m_blockedRight != 0; }
    bool IsBlockedOnSide(bool facingLeft) const { return facingLeft ? IsBlockedLeft() : IsBlockedRight(); }

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    /// When set, an edge holds the body only while it is inside the camera's bounds override,
    /// so scripted exits past the override can leave the view.
    void SetRespectBoundsOverride(bool on) { m_respectBoundsOverride = on ? 1 : 0; }
    bool IsRespectingBoundsOverride() const { return m_respectBoundsOverride != 0; }

    void SetEnv(tbEnv* env) { m_env = env; }
    void SetBody(tbPhysicsComponentBox2D* body) { m_body = body; }

private:
    uint8 m_enabled = 1;
    uint8 m_blockedLeft = 0;
    uint8 m_blockedRight = 0;
    uint8 m_respectBoundsOverride = 1;
    tbEnv* m_env = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
};
