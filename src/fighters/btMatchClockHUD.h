#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbTextComponent;

/// The time left of a timed versus match, drawn in the plates' top row between the two halves.
/// It shows only while the match has a clock; a target run shows its own timer instead.
class btMatchClockHUD : public tbComponent, public tbComponentContainer {
public:
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    /// The clock turns this colour for the last seconds of the match.
    static constexpr uint32 kFinalColor = 0xFF0038FCu;

    /// The text "m:ss" of `seconds` left, counted up to the next whole second so the clock reads
    /// its full length at the start and 0:00 only once time has run out; 0:00 for a negative or
    /// non-finite time.
    static void FormatTimeLeft(f32 seconds, char* out, int32 size);

    /// Installed as the battle manager's match clock factory.
    static tbComponent* Create();

    btMatchClockHUD();

    void Update(float dt) override;

    tbTextComponent* GetText() const { return m_text; }

private:
    tbTextComponent* m_text = nullptr;
    f32 m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
};
