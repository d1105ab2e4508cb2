#include "bosses/ZovaHawfelPalette.h"

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"

namespace ZovaHawfelPalette {

void Cycle(tbAnimComponent* anim, int32 palette, bool on, f32 span, f32 rate, f32 dt) {
    if (!anim) return;
    tbAnimRenderObject& look = anim->GetRenderObject();
    const tbTexture* own =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
    if (on && own && anim->GetOverridePalette() == own) {
        look.m_paletteCycleStart = span;
        look.m_paletteCyclePhase -= rate * dt;
    } else {
        look.m_paletteCycleStart = 1.0f;
        look.m_paletteCyclePhase = 0.0f;
    }
}

}  // namespace ZovaHawfelPalette
