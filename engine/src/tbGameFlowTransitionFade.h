#pragma once

#include "tbGameFlowTransition.h"
#include "tbTypes.h"

/// The engine's transition: a kind (0 to 29) picks the pattern and whether it covers or
/// uncovers, over a duration followed by a hold. This class keeps the timing the game flow
/// relies on; the patterns are drawn once the shape drawer exists (tbShapeDraw in passTransition).
class tbGameFlowTransitionFade : public tbGameFlowTransition {
public:
    tbGameFlowTransitionFade(int32 kind, float duration, float hold);
    ~tbGameFlowTransitionFade() override = default;

    void Update(float dt) override;
    bool IsDone() const override { return m_elapsed > m_duration + m_hold; }
    bool IsHolding() const override { return m_elapsed > m_duration; }
    void SetHold(float hold) override { m_hold = hold; }
    float GetHold() const override { return m_hold; }
    float GetElapsed() const override { return m_elapsed; }

    /// elapsed / (duration + hold), clamped to [0, 1].
    float GetProgress() const;
    /// The pattern's position in [0, 1], running backward for uncovering kinds.
    float GetPatternTime() const;
    bool IsReversed() const;
    int32 GetKind() const { return m_kind; }
    float GetDuration() const { return m_duration; }
    /// The default duration of a kind: 0.1 s for kinds 0 to 2, 0.75 s otherwise.
    static float DefaultDuration(int32 kind);

private:
    int32 m_kind;
    float m_elapsed = 0.0f;
    float m_duration;
    uint32 m_color = 0xFF000000u;
    float m_hold;
};
