#pragma once

#include "core/tbTypes.h"

/// The score panel of one battle slot that the battle manager keeps. Its drawing belongs to the
/// versus screens, which are not built yet; the flash a hurt fighter asks for is kept and runs down.
class btPlayerHUD {
public:
    static constexpr f32 kFlashTime = 0.25f;

    /// The panel flashes for kFlashTime.
    void Flash() { m_flashTime = kFlashTime; }
    void Update(f32 dt) { m_flashTime = m_flashTime - dt > 0.0f ? m_flashTime - dt : 0.0f; }
    bool IsFlashing() const { return m_flashTime > 0.0f; }
    f32 GetFlashTime() const { return m_flashTime; }

private:
    f32 m_flashTime = 0.0f;
};
