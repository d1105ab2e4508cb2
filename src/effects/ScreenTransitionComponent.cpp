#include "effects/ScreenTransitionComponent.h"

#include "app/tbGameFlowTransitionFade.h"

ScreenTransitionComponent::ScreenTransitionComponent() {
    m_pFades[0] = new tbGameFlowTransitionFade(kOutKind, kDuration, kOutDelay);
    m_pFades[1] = new tbGameFlowTransitionFade(kInKind, kDuration, 0.0f);
}

ScreenTransitionComponent::~ScreenTransitionComponent() {
    for (tbGameFlowTransitionFade*& fade : m_pFades) {
        delete fade;
        fade = nullptr;
    }
}

void ScreenTransitionComponent::Update(float dt) {
    tbGameFlowTransitionFade*& fade = m_pFades[m_current];
    if (!fade) return;
    if (!fade->IsDone()) {
        fade->Update(dt);
        return;
    }
    delete fade;
    fade = nullptr;
    if (m_current == 0) {
        m_current = 1;
        if (m_pFades[1]) m_pFades[1]->Update(dt);
    }
}
