#include "system/tbAchievements.h"

#include "platform/tbStoreClient.h"
#include "system/tbStore.h"

namespace {
// Exists before the game's entry runs, so boot code can fill its callbacks at any stage.
struct AchievementsRegistration {
    AchievementsRegistration() { tbAchievements::Create(); }
    ~AchievementsRegistration() { tbAchievements::Destroy(); }
} s_achievementsRegistration;
}  // namespace

tbAchievements::~tbAchievements() {
    while (tbListNode* node = m_notifications.GetHead()) {
        tbAchievementNotification* n = node->Get<tbAchievementNotification>();
        node->Unlink();
        delete n;
    }
}

void tbAchievements::Unlock(int32 index, float progress, bool storeOnly) {
    if (!m_enabled) return;
    if (!storeOnly) {
        if (m_canUnlock && !m_canUnlock(index)) return;
        if (m_isUnlocked && m_isUnlocked(index)) return;
    }
    tbStoreClient& client = tbStoreClient::Get();
    const Record* record = m_table ? &m_table[index] : nullptr;
    if (m_reportToStore && tbStore::IsRunning() && client.HasUserStats() && record) {
        client.SetAchievement(record->m_storeName);
        client.StoreStats();
    }
    if (!storeOnly && m_unlockHook) m_unlockHook(index, record, progress);
}

void tbAchievements::QueueNotification(tbAchievementNotification* notification) {
    if (notification->m_busy) {
        m_queueBusy = true;
    } else if (m_notifications.IsEmpty()) {
        m_queueBusy = false;
    }
    m_notifications.PushBack(&notification->m_node);
}

void tbAchievements::UpdateNotifications(float dt) {
    bool first = true;
    while (tbListNode* head = m_notifications.GetHead()) {
        tbAchievementNotification* n = head->Get<tbAchievementNotification>();
        if (n->m_startDelay > 0.0f) break;
        n->Update(dt, first);
        if (n->m_remaining > 0.0f) break;
        head->Unlink();
        delete n;
        first = false;
        if (m_notifications.IsEmpty() && m_queueFinished && m_queueBusy) m_queueFinished(this);
    }
    m_notifications.ForEach<tbAchievementNotification>([dt](tbAchievementNotification* n) {
        if (n->m_startDelay > 0.0f) {
            n->m_startDelay -= dt;
            if (n->m_startDelay <= 0.0f) n->m_startDelay = 0.0f;
        }
    });
}

void tbAchievements::ClearNotifications() {
    if (m_notifications.IsEmpty()) return;
    if (m_queueFinished && m_queueBusy) m_queueFinished(this);
    while (tbListNode* node = m_notifications.GetHead()) {
        tbAchievementNotification* n = node->Get<tbAchievementNotification>();
        node->Unlink();
        delete n;
    }
}
