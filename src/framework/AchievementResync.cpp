#include "framework/AchievementResync.h"

#include "framework/AchievementDefines.h"
#include "platform/tbStoreClient.h"
#include "system/tbStore.h"

AchievementResync::Event AchievementResync::Start() {
    if (m_running) return kEvent_None;
    m_running = true;
    m_done = false;
    m_cursor = 0;
    m_stepTimer = kFirstStepTime;
    m_fadeTimer = 0.0f;
    return kEvent_Started;
}

AchievementResync::Event AchievementResync::Update(f32 dt) {
    if (m_done && m_fadeTimer > 0.0f) {
        m_fadeTimer -= dt;
        if (m_fadeTimer < 0.0f) m_fadeTimer = 0.0f;
    }
    if (!m_running) return kEvent_None;
    m_stepTimer -= dt;
    if (m_stepTimer <= 0.0f) {
        while (m_cursor < AchievementDefines::kAchievementCount && !AchievementDefines::IsUnlocked(m_cursor))
            ++m_cursor;
        tbStoreClient& client = tbStoreClient::Get();
        if (tbStore::IsRunning() && client.HasUserStats() && m_cursor < AchievementDefines::kAchievementCount) {
            client.SetAchievement(AchievementDefines::kAchievementTable[m_cursor].storeName);
            client.StoreStats();
            ++m_cursor;
            m_stepTimer = kStepTime;
        }
    }
    if (m_cursor < AchievementDefines::kAchievementCount) return kEvent_None;
    m_running = false;
    m_done = true;
    m_fadeTimer = kFadeTime;
    return kEvent_Finished;
}

const char* AchievementResync::GetStatusKey() const {
    if (m_running) return kSyncingKey;
    if (m_done && m_fadeTimer > 0.0f) return kDoneKey;
    return nullptr;
}

uint32 AchievementResync::GetTextColour() const {
    if (!m_done) return kTextColour;
    if (m_fadeTimer <= 0.5f) return kFadeColour2;
    if (m_fadeTimer <= 1.0f) return kFadeColour1;
    return kTextColour;
}
