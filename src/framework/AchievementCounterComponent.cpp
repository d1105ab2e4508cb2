#include "framework/AchievementCounterComponent.h"

#include "framework/AchievementDefines.h"
#include "system/tbAchievements.h"

void AchievementCounterComponent::Update(float dt) {
    if (m_windowTimer > 0.0f) m_windowTimer -= dt;
    if (m_windowTimer <= 0.0f) {
        m_windowTimer = 0.0f;
        m_count = 0;
    }
}

void AchievementCounterComponent::CountEvent() {
    if (m_count < 255) ++m_count;
    if (m_windowTimer <= 0.0f) {
        m_windowTimer = kWindowTime;
        return;
    }
    if (m_count == kEventsNeeded)
        tbAchievements::GetInstance()->Unlock(AchievementDefines::kStreakAchievement, 0.0f, false);
}
