#include "framework/TransitionScreenComponent.h"

#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"

TransitionScreenComponent::~TransitionScreenComponent() {
    for (tbGameFlowTransitionFade*& transition : m_rTransitions) {
        delete transition;
        transition = nullptr;
    }
}

void TransitionScreenComponent::Start(bool variant) {
    if (m_rTransitions[kTransition_In]) TB_ASSERT_TEXT("m_rTransitions[kTransition_In] == NULL");
    if (m_rTransitions[kTransition_Out]) TB_ASSERT_TEXT("m_rTransitions[kTransition_Out] == NULL");
    if (!IsFinished()) return;
    const int32* kinds = kVariantKinds[variant ? 1 : 0];
    for (int32 i = 0; i < kTransitionCount; ++i)
        m_rTransitions[i] = new tbGameFlowTransitionFade(kinds[i], kDuration, 0.0f);
    m_current = kTransition_In;
    m_secondHalf = 0;
}

const tbGameFlowTransitionFade* TransitionScreenComponent::GetTransition(int32 index) const {
    return (index >= 0 && index < kTransitionCount) ? m_rTransitions[index] : nullptr;
}

void TransitionScreenComponent::Update(float dt) {
    tbGameFlowTransitionFade* transition = m_rTransitions[m_current];
    if (!transition) return;
    if (!transition->IsDone()) {
        m_secondHalf = 0;
        transition->Update(dt);
        return;
    }
    delete transition;
    m_rTransitions[m_current] = nullptr;
    if (m_current == kTransition_Out) {
        m_secondHalf = 0;
        return;
    }
    // The uncovering starts in the frame the covering ends, so the screen never shows a frame
    // between the two.
    m_current = kTransition_Out;
    m_secondHalf = 1;
    if (m_rTransitions[kTransition_Out]) m_rTransitions[kTransition_Out]->Update(dt);
}
