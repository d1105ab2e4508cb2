#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// A 32-bit condition word that its owner sets, clears and tests every frame; what the bits mean
/// belongs to the owner.
class FlagsComponent : public tbComponent {
public:
    static constexpr int32 kSlotCount = 5;

    /// The owner triple (a player passes its anim, its state machine and its combat core).
    FlagsComponent(void* a, void* b, void* c);

    void Update(float) override {}

    void SetOwner(void* a, void* b, void* c);
    void SetFlags(uint32 mask) { m_flags |= mask; }
    void ClearFlags(uint32 mask) { m_flags &= ~mask; }
    void ClearAllFlags() { m_flags = 0; }
    bool HasAnyFlag(uint32 mask) const { return (m_flags & mask) != 0; }
    void SetFlagWord(uint32 word) { m_flags = word; }
    uint32 GetFlagWord() const { return m_flags; }

private:
    /// Kept for the owners; the component only starts them.
    struct Slot {
        uint8 a = 0;
        uint8 b = 6;
        f32 value = -1.0f;
        uint32 word = 0;
        int32 index = -1;
    };
    Slot m_slots[kSlotCount];
    uint32 m_flags = 0;
    void* m_owner[3];
};
