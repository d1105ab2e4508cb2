#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Keeps a body inside the camera view horizontally while the screen asks for it, and says
/// whether it holds the body at the left or the right edge. The keeping itself belongs to the
/// screens that ask for it, which are not built yet: the keeper takes its body and the screen's
/// request and holds nothing.
class ViewEdgeKeeper : public tbComponent {
public:
    ViewEdgeKeeper() = default;

    void Update(float) override {}

    void SetBody(tbPhysicsComponentBox2D* body) { m_body = body; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    /// The screen's keep-in-view byte.
    void SetActive(bool on) { m_active = on; }
    bool IsActive() const { return m_active; }
    bool IsHoldingLeft() const { return m_holdingLeft; }
    bool IsHoldingRight() const { return m_holdingRight; }

protected:
    tbPhysicsComponentBox2D* m_body = nullptr;
    bool m_active = false;
    bool m_holdingLeft = false;
    bool m_holdingRight = false;
};
