#pragma once

#include "core/tbTypes.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbPhysicsComponentBox2D;

/// Pushes its owner's body sideways with a speed that decays to zero, adding the speed to the
/// body's pending movement every frame; stops the push at the camera view's edge and, when
/// asked, at ledges.
class KnockbackComponent : public tbComponent {
    TB_COMPONENT_TYPE(KnockbackComponent)

public:
    static constexpr f32 kDefaultIceFactor = 0.5f;
    /// The ground category on which the deceleration takes the ice factor.
    static constexpr uint32 kIceCategory = kPhysCategory_Ice;
    /// The ledge test's reach below the body and ahead of it.
    static constexpr f32 kLedgeDrop = 0.3f;
    static constexpr f32 kLedgeAhead = 0.8f;

    KnockbackComponent(tbPhysicsComponentBox2D* body, f32 speed, f32 active);

    void Update(float dt) override;

    void SetTargets(tbEnv* screen, tbPhysicsComponentBox2D* body);
    /// A new push (speed and deceleration signed alike); runs while active is positive.
    void Start(f32 speed, f32 active, f32 deceleration);
    void SetSpeed(f32 speed);
    /// No floor below a point ahead: a ray dy down from the body's bottom (its top for a
    /// negative dy), dx to the side (one unit toward the chosen side when dx is 0).
    bool IsLedgeAhead(f32 dy, f32 dx, bool left) const;

    void SetIceFactor(f32 factor) { m_iceFactor = factor; }
    void SetIceAlways(bool on) { m_iceAlways = on; }
    void SetStopAtViewEdge(bool on) { m_stopAtViewEdge = on; }
    void SetStopAtLedges(bool on) { m_stopAtLedges = on; }
    /// Seconds before the push starts.
    void SetDelay(f32 seconds) { m_delay = seconds; }

    f32 GetSpeed() const { return m_speed; }
    f32 GetActive() const { return m_active; }
    bool IsRunning() const { return m_active > 0.0f; }
    f32 GetDeceleration() const { return m_deceleration; }
    f32 GetDelay() const { return m_delay; }

private:
    static f32 WithSessionRules(f32 speed);

    tbPhysicsComponentBox2D* m_body;
    tbEnv* m_screen = nullptr;
    f32 m_iceFactor = kDefaultIceFactor;
    bool m_iceAlways = false;
    bool m_stopAtViewEdge = true;
    bool m_stopAtLedges = false;
    f32 m_speed;
    f32 m_active;
    f32 m_deceleration = 0.0f;
    f32 m_delay = 0.0f;
};
