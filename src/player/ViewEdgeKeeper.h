#pragma once

#include "core/tbTypes.h"
#include "player/AutoScrollBoundsComponent.h"

/// The player's view-edge keeper: the auto-scroll bounds component with the screen's
/// keep-in-view byte, which says whether it holds the player at the left or the right edge of a
/// scrolling view. Without a bound screen it reads the camera of its owner's screen.
class ViewEdgeKeeper : public AutoScrollBoundsComponent {
public:
    ViewEdgeKeeper() = default;

    /// The screen's keep-in-view byte.
    void SetActive(bool on) { m_active = on; }
    bool IsActive() const { return m_active; }
    bool IsHoldingLeft() const { return IsPushedLeft(); }
    bool IsHoldingRight() const { return IsPushedRight(); }

protected:
    bool m_active = false;
};
