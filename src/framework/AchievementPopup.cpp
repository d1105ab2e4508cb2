#include "framework/AchievementPopup.h"

#include <cstdio>

#include "framework/AchievementDefines.h"
#include "framework/SessionManager.h"

AchievementPopup::AchievementPopup(int32 index, f32 delay)
    : m_index(index), m_openColumns(0), m_stepTimer(0.0f), m_textVisible(false), m_started(false) {
    m_remaining = kDisplayTime;
    m_startDelay = delay;
    m_busy = 1;
    const char* title = g_sessionManager.GetMenuStrings().GetString("achievement_all_title");
    std::snprintf(m_text, sizeof(m_text), kTextFormat, title ? title : "", AchievementDefines::GetName(index));
}

void AchievementPopup::OpenFrame(f32 dt) {
    m_stepTimer += dt;
    while (m_stepTimer >= kFrameStepTime && m_openColumns < kFrameColumns) {
        m_stepTimer -= kFrameStepTime;
        m_openColumns += kColumnsPerStep;
    }
    if (m_openColumns > kFrameColumns) m_openColumns = kFrameColumns;
}

void AchievementPopup::Update(float dt, bool first) {
    m_started = true;
    // A pop-up that follows another in the same frame shows no opening animation.
    if (!first) m_openColumns = kFrameColumns;
    if (IsFrameOpen()) m_textVisible = true;
    OpenFrame(dt);
    if (m_remaining > 0.0f) m_remaining -= dt;
}
