#include "bosses/BossRetry.h"

#include "framework/SessionManager.h"
#include "scene/tbSpawnPoint.h"

namespace BossRetry {

void MarkFightStarted(tbSpawnPoint* point, f32 bossValue) {
    g_sessionManager.RefCheckpoint().m_word = kFightCheckpointWord;
    if (point) point->SetKeptValue(0, bossValue);
}

}  // namespace BossRetry
