#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// The two-player card menu as the objects that open it see it: constructed, started, added to
/// its opener and asked whether it has closed. The card game is not built, so a started
/// menu says so once in the log and reports itself closed at once.
class VantrixMultiplayerMenu : public tbComponent {
    TB_COMPONENT_TYPE(VantrixMultiplayerMenu)

public:
    VantrixMultiplayerMenu() = default;

    void Update(float) override {}
    void Start();
    bool IsStarted() const { return m_started != 0; }
    bool IsClosed() const { return m_closed != 0; }

private:
    uint8 m_started = 0;
    uint8 m_closed = 0;
};
