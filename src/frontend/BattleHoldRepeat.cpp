#include "frontend/BattleHoldRepeat.h"

#include "input/tbController.h"

namespace {
constexpr const char* kHoldMenuActions[BattleHoldRepeat::kDirectionCount] = {"leftMenu", "rightMenu", "upMenu",
                                                                             "downMenu"};
constexpr const char* kHoldPlainActions[BattleHoldRepeat::kDirectionCount] = {"left", "right", "up", "down"};
}  // namespace

bool BattleHoldRepeat::Fire(bool held, f32 dt) {
    if (!held) {
        Reset();
        return false;
    }
    if (!m_active) {
        m_active = true;
        m_timer = 0.0f;
        return true;
    }
    m_timer += dt;
    if (m_timer < (m_repeated ? kNext : kFirst)) return false;
    m_timer = 0.0f;
    m_repeated = true;
    return true;
}

void BattleHoldRepeat::Reset() {
    m_timer = 0.0f;
    m_active = false;
    m_repeated = false;
}

bool BattleHoldRepeat::IsHeld(const tbController* controller, int32 direction) {
    if (!controller || direction < 0 || direction >= kDirectionCount) return false;
    return controller->ActionHeldTime(kHoldMenuActions[direction]) > 0.0f ||
           controller->ActionPressed(kHoldMenuActions[direction]) != 0.0f ||
           controller->ActionHeldTime(kHoldPlainActions[direction]) > 0.0f ||
           controller->ActionPressed(kHoldPlainActions[direction]) != 0.0f;
}

void BattleHoldRepeat::ReadAll(const tbController* controller, f32 dt, BattleHoldRepeat* repeats, bool* fired) {
    for (int32 d = 0; d < kDirectionCount; ++d) fired[d] = repeats[d].Fire(IsHeld(controller, d), dt);
}
