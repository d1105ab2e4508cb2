#include "effects/PaletteCycleComponent.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"

void PaletteCycleComponent::Update(float dt) {
    if (!m_anim || !m_active) return;
    // The renderer rounds the shift down to whole entries of a 256-wide lookup.
    m_anim->GetRenderObject().m_paletteCyclePhase += m_speed * dt;
}
