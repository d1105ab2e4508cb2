#include "minigames/EndlessSpawnerGooManager.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

void EndlessSpawnerGooManager::Update(float dt) {
    (void)dt;
    static bool s_told = false;
    tbLogOnce(s_told, "EndlessSpawnerGooManager: the goo slots' turns are not built; each slot keeps its state\n");
}

int32 EndlessSpawnerGooManager::FindSlot(const void* key) const {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (m_keys[i] == key) return i;
    }
    return 0;
}

bool EndlessSpawnerGooManager::IsSlotOpen(const void* key) const { return m_state[FindSlot(key)] == kSlot_Open; }

bool EndlessSpawnerGooManager::TakeDrop(const void* key) {
    int32& state = m_state[FindSlot(key)];
    if (state != kSlot_Dropping) return false;
    state = kSlot_Idle;
    return true;
}

void EndlessSpawnerGooManager::SetKey(int32 slot, const void* key) {
    if (IsSlot(slot)) m_keys[slot] = key;
}

void EndlessSpawnerGooManager::SetSlotState(int32 slot, int32 state) {
    if (IsSlot(slot)) m_state[slot] = state;
}
