#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class EndlessSpawner;
class tbComponentContainer;

/// The versus battle's coordinator of the goo-ball spawners: four slots, each a registered
/// spawner (its key) and a phase. Every 20 s (the first time after 5 s) each slot opens for
/// dripping after its first delay and turns to a burst after a second delay of 3 s; the
/// spawners ask whether their slot drips, the goo balls take their burst once.
class EndlessSpawnerGooManager : public tbComponent {
    TB_COMPONENT_TYPE(EndlessSpawnerGooManager)

public:
    static constexpr int32 kSlotCount = 4;
    enum SlotState : int32 { kSlot_Idle = 0, kSlot_Open = 1, kSlot_Dropping = 2 };
    static constexpr f32 kFirstCycle = 5.0f;
    static constexpr f32 kCycle = 20.0f;
    static constexpr f32 kBurstDelay = 3.0f;

    EndlessSpawnerGooManager() = default;

    /// The screen's manager; made and added to the screen when it has none. Null without a screen.
    static EndlessSpawnerGooManager* FindOrCreate(tbComponentContainer* screen);

    /// The turns run only while the screen runs its actors.
    void Update(float dt) override;
    /// One step of the turns, whatever the screen.
    void Advance(f32 dt);

    /// The slot of `key`, or slot 0 when no slot holds it: an unregistered spawner shares slot
    /// 0's answers.
    int32 FindSlot(const void* key) const;
    bool IsSlotOpen(const void* key) const;
    /// A drop due in the key's slot is taken once: the slot goes idle and the answer is true.
    bool TakeDrop(const void* key);

    /// A spawner takes its slot; a slot outside 0..3 (level data) is refused and logged, and
    /// the spawner answers from slot 0.
    void SetSpawner(int32 slot, const EndlessSpawner* spawner);
    bool CanSpawn(const EndlessSpawner* spawner) const { return IsSlotOpen(spawner); }
    bool TakeBurst(const EndlessSpawner* spawner) { return TakeDrop(spawner); }

    /// Slots outside 0..3 are ignored.
    void SetKey(int32 slot, const void* key);
    void SetSlotState(int32 slot, int32 state);
    int32 GetSlotState(int32 slot) const { return IsSlot(slot) ? m_state[slot] : kSlot_Idle; }
    f32 GetCycleTimer() const { return m_cycle; }

private:
    static bool IsSlot(int32 slot) { return slot >= 0 && slot < kSlotCount; }

    f32 m_cycle = kFirstCycle;
    const void* m_keys[kSlotCount] = {};
    int32 m_state[kSlotCount] = {};
    f32 m_firstDelay[kSlotCount] = {};
    f32 m_secondDelay[kSlotCount] = {};
};
