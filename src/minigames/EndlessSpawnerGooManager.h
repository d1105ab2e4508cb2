#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// The versus battle's coordinator of the goo-ball spawners: four slots, each a registered
/// spawner (its key) and a slot state. The spawners ask whether their slot is open, the goo
/// balls whether their drop is due. Its own turns are not built: the slots keep what they
/// are given.
class EndlessSpawnerGooManager : public tbComponent {
    TB_COMPONENT_TYPE(EndlessSpawnerGooManager)

public:
    static constexpr int32 kSlotCount = 4;
    enum SlotState : int32 { kSlot_Idle = 0, kSlot_Open = 1, kSlot_Dropping = 2 };

    EndlessSpawnerGooManager() = default;

    void Update(float dt) override;

    /// The slot of `key`, or slot 0 when no slot holds it: an unregistered spawner shares slot
    /// 0's answers.
    int32 FindSlot(const void* key) const;
    bool IsSlotOpen(const void* key) const;
    /// A drop due in the key's slot is taken once: the slot goes idle and the answer is true.
    bool TakeDrop(const void* key);

    /// Slots outside 0..3 are ignored.
    void SetKey(int32 slot, const void* key);
    void SetSlotState(int32 slot, int32 state);
    int32 GetSlotState(int32 slot) const { return IsSlot(slot) ? m_state[slot] : kSlot_Idle; }

private:
    static bool IsSlot(int32 slot) { return slot >= 0 && slot < kSlotCount; }

    const void* m_keys[kSlotCount] = {};
    int32 m_state[kSlotCount] = {};
};
