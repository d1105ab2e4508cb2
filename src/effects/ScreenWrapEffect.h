#pragma once

#include "core/tbTypes.h"

class tbEnv;

/// The two streaks a screen wrap leaves: the "outro" where the wrapped body left the bottom of
/// the view and the "intro" where it comes back in at the top, both in the wrap palette.
class ScreenWrapEffect {
public:
    static constexpr const char* kBundle = "battle/screenWrapVFX.anb";
    static constexpr int32 kPalette = 472;
    static constexpr f32 kOutroDepth = 1.1f, kIntroDepth = 5.1f;

    struct Def {
        f32 x = 0.0f;
        f32 z = 0.0f;
        f32 outroY = 0.0f;
        f32 introY = 0.0f;
        f32 introDelay = 0.0f;
        f32 introLife = 0.0f;
    };
    /// Adds both streaks to the screen at `x`. The intro waits `introDelay` seconds hidden before
    /// it starts, and with an `introLife` above 0 ends after that many seconds instead of at the
    /// end of its sequence.
    static void Show(tbEnv* screen, const Def& def);
};
