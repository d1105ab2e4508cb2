#include "objects/LanternFlameCatcher.h"

#include "core/tbLogOnce.h"

LanternFlameCatcher::LanternFlameCatcher(tbActor* owner, int32 mode) : m_owner(owner), m_mode(mode) {}

void LanternFlameCatcher::Begin(f32 direction, int32 mode) {
    if (m_active) return;
    m_active = true;
    m_direction = direction;
    m_mode = mode;
}

void LanternFlameCatcher::AddCharge() {
    static bool s_told = false;
    tbLogOnce(s_told, "LanternFlameCatcher: the caught flames are not built; only their count is kept\n");
    ++m_caught;
    if (m_mode != 1 || m_held < kShownMax) ++m_held;
}

void LanternFlameCatcher::Launch() {
    if (m_held == 0) {
        Release(true);
        return;
    }
    m_held = 0;
}

void LanternFlameCatcher::Release(bool launch) {
    (void)launch;
    m_held = 0;
    m_active = false;
}
