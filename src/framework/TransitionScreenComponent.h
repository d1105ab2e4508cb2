#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbGameFlowTransitionFade;

/// A fade out and back in inside one screen, without a game-state change: objects that move the
/// player within a level start it, move the player while the screen is covered and wait for it
/// to finish.
class TransitionScreenComponent : public tbComponent {
    TB_COMPONENT_TYPE(TransitionScreenComponent)

public:
    enum : int32 { kTransition_In = 0, kTransition_Out = 1, kTransitionCount = 2 };
    static constexpr f32 kDuration = 0.8f;
    /// Covering and uncovering kinds of the two variants.
    static constexpr int32 kVariantKinds[2][kTransitionCount] = {
        {kTransition_WipeBottomClose, kTransition_WipeTopOpen}, {kTransition_WipeBottomOpen, kTransition_WipeTopClose}};

    TransitionScreenComponent() = default;
    ~TransitionScreenComponent() override;

    /// Asserts while a previous pair has not finished.
    void Start(bool variant);
    bool IsFinished() const { return !m_rTransitions[kTransition_In] && !m_rTransitions[kTransition_Out]; }
    void Update(float dt) override;

    /// The transition that runs now, null when none does.
    const tbGameFlowTransitionFade* GetTransition(int32 index) const;
    int32 GetCurrentIndex() const { return m_current; }
    /// Set in the frame in which the second transition takes over.
    bool IsSecondHalfStart() const { return m_secondHalf != 0; }

private:
    tbGameFlowTransitionFade* m_rTransitions[kTransitionCount] = {nullptr, nullptr};
    int32 m_current = kTransition_In;
    uint8 m_secondHalf = 0;
};
