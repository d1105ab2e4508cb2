#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbTextComponent;

/// Steps a text's colour through a short table to draw the eye to a new entry: back and
/// forth with holds at both ends, or round and round.
class TextColorCycle : public tbComponent {
    TB_COMPONENT_TYPE(TextColorCycle)

public:
    static constexpr int32 kDefaultColorCount = 3;
    static const uint32 kDefaultColors[kDefaultColorCount];

    /// With a text, the first colour is set at once.
    explicit TextColorCycle(tbTextComponent* text);
    ~TextColorCycle() override;

    void Update(float dt) override;

    f32 m_stepTime = 0.1f;
    f32 m_holdScale = 1.0f;
    f32 m_holdLast = 1.25f;
    f32 m_holdFirst = 0.4f;
    int32 m_colorOffset = 0;
    bool m_bLoop = false;
    tbTextComponent* m_pText;
    bool m_bRising = false;
    f32 m_timer = 0.4f;
    uint8 m_index = 2;
    uint8 m_bEnabled = 1;
    const uint32* m_pColors = kDefaultColors;
    int32 m_colorCount = kDefaultColorCount;
    /// The table was made with new[] and goes with the cycle.
    bool m_bOwnsColors = false;
};
