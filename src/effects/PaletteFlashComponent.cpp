#include "effects/PaletteFlashComponent.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"

PaletteFlashComponent::PaletteFlashComponent(tbAnimComponent* anim, const tbTexture* first, const tbTexture* second,
                                             int32 mode)
    : m_anim(anim), m_first(first), m_second(second), m_mode(mode) {}

void PaletteFlashComponent::Update(float dt) {
    if (!m_playing || m_timeLeft < 0.0f) return;
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        m_timeLeft = 0.0f;
        m_playing = 0;
    }
}

void PaletteFlashComponent::PlayPreset(int32 id, int32 loop, f32 seconds) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("PaletteFlashComponent: flash presets are kept but not played yet\n");
    }
    m_preset = id;
    m_loop = loop;
    m_timeLeft = seconds;
    m_playing = 1;
    ApplyToAnim();
}

void PaletteFlashComponent::StopFlash(int32 id, bool restore) {
    if (id != m_preset) return;
    m_playing = 0;
    m_timeLeft = 0.0f;
    if (restore) ApplyToAnim();
}

void PaletteFlashComponent::SetBasePalette(const tbTexture* palette) {
    m_first = palette;
    ApplyToAnim();
}

void PaletteFlashComponent::ApplyToAnim() {
    if (m_anim && m_first) m_anim->GetRenderObject().m_palette = m_first;
}
