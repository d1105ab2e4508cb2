#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbPhysicsComponentBox2D;

/// Holds a body inside the view of an auto-scrolling screen: when the view's left or right
/// edge reaches the body while that screen wall is active, the body's movement toward the
/// edge is taken away and it is carried along at the catch-up speed. Every component is
/// registered from construction to destruction; the screen runs them all once a physics step.
class AutoScrollBoundsComponent : public tbComponent {
    TB_COMPONENT_TYPE(AutoScrollBoundsComponent)

public:
    AutoScrollBoundsComponent();
    ~AutoScrollBoundsComponent() override;

    void Update(float dt) override { m_dt = dt; }

    /// The owner binds its screen and its body.
    void Bind(tbEnv* screen, tbPhysicsComponentBox2D* body) {
        m_screen = screen;
        m_body = body;
    }
    void SetBody(tbPhysicsComponentBox2D* body) { m_body = body; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    /// The owner may block the component; the next frame with no edge reached (or with no
    /// scroller) clears it and enables the component again.
    void SetBlocked(bool on) { m_blocked = on; }
    bool IsBlocked() const { return m_blocked; }

    bool IsPushedLeft() const { return m_pushedLeft; }
    bool IsPushedRight() const { return m_pushedRight; }
    bool IsPushed() const { return m_pushedLeft || m_pushedRight; }
    bool IsPushedOnSide(bool right) const { return right ? m_pushedRight : m_pushedLeft; }
    /// The movement taken away this frame, and the scroll velocity added (first accumulator).
    const tbVector3& GetRemovedMovement() const { return m_removed; }
    const tbVector3& GetScrollCarry() const { return m_carry; }

    void ApplyBounds();
    /// Every registered component in order.
    static void UpdateAll(f32 dt);
    static int32 GetRegisteredCount();

private:
    /// The bound screen, else the screen of the actor that holds the component.
    tbEnv* GetScreen() const;

    tbListNode m_link;
    tbVector3 m_removed;
    tbVector3 m_carry;
    bool m_pushedLeft = false;
    bool m_pushedRight = false;
    bool m_blocked = false;
    bool m_enabled = true;
    tbEnv* m_screen = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    f32 m_dt = 0.0f;
};
