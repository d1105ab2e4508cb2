#include "objects/Checkpoint.h"

#include "core/tbAssert.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"

const tbVector3& Checkpoint::GetRespawnOffset() { return gkEnv::kCheckpointRespawnOffset; }

void Checkpoint::StoreRecord(const tbSpawnPoint* torch, int32 index) {
    if (!torch) return;
    if (index < 0 || index >= SessionManager::kCheckpointTableSize) {
        tbLog("Checkpoint: the session keeps %d checkpoints; torch %d is not recorded\n",
              SessionManager::kCheckpointTableSize, index);
        return;
    }
    CheckpointTableEntry& entry = g_sessionManager.GetCheckpointTableEntry(index);
    const int32 value = torch->GetPropertyInt("VALUE", 0);
    entry.m_value = uint8(value < 0 ? 0 : (value > 255 ? 255 : value));
    entry.m_order = torch->GetPropertyInt("ORDER", 0);
    const f32 first = torch->GetKeptValue(0);
    entry.m_state[0] = first < 0.0f;
    entry.m_state[1] = torch->GetPropertyBool("UNBREAKABLE") ||
                       (entry.m_order == 1 && g_sessionManager.IsFlagSet(kTimedRunFlag));
    entry.m_state[2] = first >= 0.0f && torch->GetKeptValue(1) == 1.0f;
}
