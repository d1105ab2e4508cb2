#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class IconAnim;

/// A row of up to five item pictures, each dark, lit or hidden (the level map's song scrolls).
class ItemListHUD : public tbComponentContainer, public tbComponent {
public:
    static constexpr int32 kSlotCount = 5;
    enum SlotState : int32 { kSlot_Unlit = 0, kSlot_Lit = 1, kSlot_Hidden = 2 };
    static constexpr int32 kUnlitPalette = 153;
    static constexpr int32 kLitPalette = 151;

    /// direction 1 grows the row to the left.
    ItemListHUD(const tbVector3& base, f32 spacing, const char* animPath, const char* sequence, int32 direction);

    void Update(float dt) override { UpdateComponents(dt); }

    void HideAll();
    void SetVisible(bool visible);
    void SetSlotState(int32 slot, int32 state);

    int32 GetSlotState(int32 slot) const { return slot >= 0 && slot < kSlotCount ? m_states[slot] : kSlot_Hidden; }
    IconAnim* GetSlot(int32 slot) const { return slot >= 0 && slot < kSlotCount ? m_slots[slot] : nullptr; }

private:
    IconAnim* m_slots[kSlotCount] = {};
    int32 m_states[kSlotCount] = {};
};
