#pragma once

#include "core/tbTypes.h"
#include "framework/StateNameEnv.h"
#include "frontend/StartToSkip.h"

/// The prologue before a campaign's first level (and the versus story's): its pages are not
/// built, so it shows the plain state screen and, once the skip prompt may act, goes on to the
/// level the story leads to.
class StorybookIntroEnv : public StateNameEnv {
public:
    static constexpr f32 kSkipFrom = 0.5f;
    static constexpr f32 kEndHold = 0.3f;
    static constexpr int32 kFadeIn = 4;
    static constexpr int32 kFadeOut = 5;

    explicit StorybookIntroEnv(int32 state);
    ~StorybookIntroEnv() override;

    void Update(float dt) override;

    /// Where the story of `state` leads for a slot of `heroType`.
    static int32 GetEndState(int32 state, uint32 heroType);
    bool HasEnded() const { return m_ended; }

private:
    StartToSkip m_skip;
    f32 m_clock = 0.0f;
    bool m_ended = false;
};
