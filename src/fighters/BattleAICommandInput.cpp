#include "fighters/BattleAICommandInput.h"

void BattleAICommandInput::Press(int32 button, f32 holdTime) {
    if (button < 0 || button >= kButtonCount) return;
    m_values[button] = m_values[button] == kUp ? kPressed : kHeld;
    m_holdTimes[button] = holdTime;
}

void BattleAICommandInput::Release(int32 button) {
    if (button < 0 || button >= kButtonCount) return;
    m_values[button] = kUp;
    m_holdTimes[button] = 0.0f;
}

void BattleAICommandInput::Hold(int32 button) {
    if (button < 0 || button >= kButtonCount) return;
    m_values[button] = kHeld;
    m_holdTimes[button] = 0.0f;
}

void BattleAICommandInput::ReleaseAll() {
    for (int32 i = 0; i < kButtonCount; ++i) Release(i);
}

void BattleAICommandInput::Update(f32 dt) {
    for (int32 i = 0; i < kButtonCount; ++i) {
        if (m_values[i] == kUp) continue;
        m_values[i] = kHeld;
        if (m_holdTimes[i] <= 0.0f) continue;
        m_holdTimes[i] -= dt;
        if (m_holdTimes[i] <= 0.0f) Release(i);
    }
}

int32 BattleAICommandInput::Get(int32 button) const {
    return (button >= 0 && button < kButtonCount) ? m_values[button] : kUp;
}

int32 BattleAICommandInput::GetStickSide() const {
    const bool left = IsDown(kButton_Left), right = IsDown(kButton_Right);
    return left == right ? 0 : (left ? -1 : 1);
}
