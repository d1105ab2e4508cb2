#include "minigames/EndlessSpawnerGooManager.h"

#include "core/tbLogOnce.h"
#include "scene/tbComponentContainer.h"
#include "world/tbEnv.h"

namespace {

/// The middle-left slot drips almost at once, the others a quarter second later.
constexpr f32 kEndlessGooFirstDelays[EndlessSpawnerGooManager::kSlotCount] = {0.25f, 0.01f, 0.25f, 0.25f};

}  // namespace

EndlessSpawnerGooManager* EndlessSpawnerGooManager::FindOrCreate(tbComponentContainer* screen) {
    if (!screen) return nullptr;
    if (auto* found = screen->FindComponent<EndlessSpawnerGooManager>()) return found;
    auto* manager = new EndlessSpawnerGooManager();
    screen->AddComponent(manager, true);
    return manager;
}

void EndlessSpawnerGooManager::Update(float dt) {
    const auto* screen = dynamic_cast<const tbEnv*>(GetOwner());
    if (screen && !screen->IsUpdatingActors()) return;
    Advance(dt);
}

void EndlessSpawnerGooManager::Advance(f32 dt) {
    m_cycle -= dt;
    if (m_cycle <= 0.0f) {
        m_cycle = kCycle;
        for (int32 i = 0; i < kSlotCount; ++i) {
            m_firstDelay[i] = kEndlessGooFirstDelays[i];
            m_secondDelay[i] = kBurstDelay;
        }
    }
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (m_firstDelay[i] > 0.0f) {
            m_firstDelay[i] -= dt;
            if (m_firstDelay[i] <= 0.0f) m_state[i] = kSlot_Open;
        } else if (m_secondDelay[i] > 0.0f) {
            m_secondDelay[i] -= dt;
            if (m_secondDelay[i] <= 0.0f) m_state[i] = kSlot_Dropping;
        }
    }
}

int32 EndlessSpawnerGooManager::FindSlot(const void* key) const {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (key && m_keys[i] == key) return i;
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

void EndlessSpawnerGooManager::SetSpawner(int32 slot, const EndlessSpawner* spawner) {
    if (!IsSlot(slot)) {
        static bool s_told = false;
        tbLogOnce(s_told, "EndlessSpawnerGooManager: goo INDEX %d is not 0 to 3; the spawner answers from slot 0\n",
                  slot);
        return;
    }
    m_keys[slot] = spawner;
}

void EndlessSpawnerGooManager::SetKey(int32 slot, const void* key) {
    if (IsSlot(slot)) m_keys[slot] = key;
}

void EndlessSpawnerGooManager::SetSlotState(int32 slot, int32 state) {
    if (IsSlot(slot)) m_state[slot] = state;
}
