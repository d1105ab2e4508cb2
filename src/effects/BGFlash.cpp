#include "effects/BGFlash.h"

#include "core/tbAssert.h"

BGFlash::BGFlash() {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("BGFlash: background flashes are timed but not drawn yet\n");
    }
}

void BGFlash::Update(float dt) {
    if (m_timeLeft <= 0.0f) return;
    m_timeLeft -= dt;
    if (m_timeLeft < 0.0f) m_timeLeft = 0.0f;
}

void BGFlash::Start(f32 seconds) { m_timeLeft = seconds > 0.0f ? seconds : 0.0f; }

void BGFlash::Stop() { m_timeLeft = 0.0f; }
