#include "framework/MenuCursor.h"

#include "framework/MenuSound.h"

void MenuCursor::PlayMoveSound(bool silent) {
    if (silent || m_moveSound < 0) return;
    MenuSound::Play(m_sound, m_moveSound, MenuSound::kScene_Game);
}

void MenuCursor::UpdateBase(f32 dt) {
    m_sound.Update(dt);
    tbTransformFollowerComponent::Update(dt);
}
