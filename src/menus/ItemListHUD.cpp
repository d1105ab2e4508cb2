#include "menus/ItemListHUD.h"

#include "menus/IconAnim.h"
#include "render/tbRenderPass.h"

ItemListHUD::ItemListHUD(const tbVector3& base, f32 spacing, const char* animPath, const char* sequence,
                         int32 direction) {
    const f32 sign = direction == 1 ? -1.0f : 1.0f;
    for (int32 i = 0; i < kSlotCount; ++i) {
        IconAnim* anim = new IconAnim(&passMenu);
        anim->SetLook(animPath, -1);
        anim->PlayLook(sequence, -1, 0.0f);
        anim->SetPosition(base + tbVector3(spacing * f32(i) * sign, 0.0f, 0.0f));
        anim->SetVisible(false);
        AddComponent(anim, true);
        m_slots[i] = anim;
        m_states[i] = kSlot_Unlit;
    }
}

void ItemListHUD::HideAll() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        m_states[i] = kSlot_Hidden;
        m_slots[i]->SetVisible(false);
    }
}

void ItemListHUD::SetVisible(bool visible) {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (m_states[i] != kSlot_Hidden) m_slots[i]->SetVisible(visible);
    }
}

void ItemListHUD::SetSlotState(int32 slot, int32 state) {
    if (slot < 0 || slot >= kSlotCount) return;
    m_states[slot] = state;
    if (state == kSlot_Hidden) {
        m_slots[slot]->SetVisible(false);
        return;
    }
    m_slots[slot]->SetVisible(true);
    m_slots[slot]->SetRenderPalette(state == kSlot_Unlit ? kUnlitPalette : kLitPalette);
}
