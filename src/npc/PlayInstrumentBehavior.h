#pragma once

#include "core/tbTypes.h"
#include "npc/MusicianBehavior.h"

/// The town musician ("playInstrument"): when the nearest hero performs near him and then stops,
/// he answers with his piece once; every beat of it shakes the camera and throws out a gem.
class PlayInstrumentBehavior : public MusicianBehavior {
public:
    static constexpr f32 kNearRange = 16.0f;
    static constexpr f32 kNoteGap = 0.13333334f;
    static constexpr int32 kBeatSound = 334;
    static constexpr int32 kGemItem = 5;
    static constexpr f32 kShake = 8.0f, kShakeTime = 0.6f;

    explicit PlayInstrumentBehavior(const Context& context) : MusicianBehavior(context) {}

    void Update(float dt) override;

    bool IsAnswerPending() const { return m_answerPending != 0; }

private:
    void ThrowGem();

    uint8 m_answerPending = 0;
};
