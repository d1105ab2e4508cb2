#include "bosses/BossAchievements.h"

#include "framework/SessionManager.h"
#include "system/tbAchievements.h"

namespace BossAchievements {

void Unlock(int32 achievement) {
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(achievement, 0.0f, false);
}

void UnlockIfFirstRecordFlagged(int32 achievement) {
    PlayerStageRecord record{};
    g_sessionManager.CopyPlayerRecord(&record, 0);
    if (record.m_unknown0) Unlock(achievement);
}

}  // namespace BossAchievements
