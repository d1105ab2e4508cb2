#include "effects/HurtFlashComponent.h"

#include "anim/tbAnimComponent.h"
#include "effects/LightningFlashComponent.h"
#include "framework/PaletteManager.h"

namespace {

constexpr f32 kFlashFade = 0.75f;

void ShowPalette(tbAnimComponent* anim, int32 index) {
    if (!anim || !PaletteManager::Exists()) return;
    anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(index, true));
}

}  // namespace

void HurtFlashComponent::Init(tbAnimComponent* anim, LightningFlashComponent* lightningFlash, int32 paletteIndex) {
    m_anim = anim;
    m_lightningFlash = lightningFlash;
    m_paletteIndex = paletteIndex;
}

void HurtFlashComponent::Start() {
    m_timeLeft = kFlashSeconds;
    if (m_paletteIndex == kNoPalette) return;
    // Without a sprite there is nothing to recolour.
    if (m_anim) {
        ShowPalette(m_anim, kFlashPalette);
        m_anim->SetFlashValue(0.0f);
    }
    if (m_lightningFlash) m_lightningFlash->SetEnabled(false);
}

void HurtFlashComponent::Update(float dt) {
    if (m_timeLeft <= 0.0f) return;
    m_timeLeft -= dt;
    if (m_anim) m_anim->SetFlashValue(m_timeLeft * kFlashFade);
    if (m_timeLeft > 0.0f) return;
    m_timeLeft = 0.0f;
    if (m_anim) m_anim->SetFlashValue(0.0f);
    if (m_paletteIndex == kNoPalette) return;
    ShowPalette(m_anim, m_paletteIndex);
    if (m_lightningFlash) m_lightningFlash->SetEnabled(true);
}
