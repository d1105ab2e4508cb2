#pragma once

#include "core/tbList.h"
#include "core/tbSingleton.h"
#include "core/tbTypes.h"

/// A queued achievement pop-up. The game derives its pop-ups from it.
class tbAchievementNotification {
public:
    tbAchievementNotification() : m_node(this) {}
    /// Leaves the pop-up queue, so a pop-up may go before its turn.
    virtual ~tbAchievementNotification() { m_node.Unlink(); }
    tbAchievementNotification(const tbAchievementNotification&) = delete;
    tbAchievementNotification& operator=(const tbAchievementNotification&) = delete;

    /// `first`: this is the first pop-up handled in this frame's pass.
    virtual void Update(float dt, bool first) = 0;

    tbListNode m_node;
    /// Seconds left on screen; the pop-up is deleted once it reaches 0.
    float m_remaining = 0.0f;
    /// Seconds before the pop-up starts showing.
    float m_startDelay = 0.0f;
    /// Queuing this pop-up marks the queue busy.
    uint8 m_busy = 0;
};

/// Achievement unlocks and the queue of their pop-ups.
class tbAchievements : public tbSingleton<tbAchievements> {
public:
    /// A record of the game's table: 24 bytes; the second word is the store's name.
    struct Record {
        int32 m_id;
        const char* m_storeName;
        int32 m_data[4];
    };

    typedef bool (*IndexTest)(int32 index);
    typedef void (*QueueFinished)(tbAchievements* achievements);
    typedef void (*UnlockHook)(int32 index, const Record* record, float progress);

    tbAchievements() = default;
    /// Deletes the pop-ups still queued.
    ~tbAchievements();

    /// Reports achievement index to the store (when it runs) and calls the unlock hook, unless
    /// disabled, the game's test refuses it or it is unlocked already; storeOnly skips the tests and
    /// the hook (a resend).
    void Unlock(int32 index, float progress, bool storeOnly);
    /// The game's answer; false without its callback.
    bool IsUnlocked(int32 index) const { return m_isUnlocked ? m_isUnlocked(index) : false; }

    /// Queues the pop-up, which the queue then owns and deletes once shown.
    void QueueNotification(tbAchievementNotification* notification);
    /// Runs the front pop-up once its start delay is over, deletes the finished ones and counts the
    /// others' delays down; an emptied busy queue calls the finished hook.
    void UpdateNotifications(float dt);
    /// Deletes every queued pop-up at once (the finished hook runs when the queue was busy).
    void ClearNotifications();

    /// The game's records by index (kept, not copied).
    void SetTable(const Record* table) { m_table = table; }
    /// The game's hooks; each may be null.
    void SetCallbacks(IndexTest canUnlock, IndexTest isUnlocked, QueueFinished finished, UnlockHook hook) {
        m_canUnlock = canUnlock;
        m_isUnlocked = isUnlocked;
        m_queueFinished = finished;
        m_unlockHook = hook;
    }
    /// Off: Unlock does nothing.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    /// Off: unlocks reach the game's hook but not the store.
    void SetReportToStore(bool report) { m_reportToStore = report; }
    /// Whether a busy pop-up was queued and the queue has not emptied since.
    bool IsQueueBusy() const { return m_queueBusy; }
    int32 GetQueuedCount() const { return m_notifications.GetSize(); }

private:
    bool m_enabled = true;
    bool m_reportToStore = true;
    IndexTest m_canUnlock = nullptr;
    IndexTest m_isUnlocked = nullptr;
    QueueFinished m_queueFinished = nullptr;
    UnlockHook m_unlockHook = nullptr;
    const Record* m_table = nullptr;
    tbList m_notifications;
    bool m_queueBusy = true;
};
