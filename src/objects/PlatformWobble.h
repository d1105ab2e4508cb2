#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;

/// The shake a platform gives itself before it drops or rises: a random camera shake kept by
/// value and never handed to the camera, whose offset, scaled down, jitters the platform's
/// picture (or, through GetOffset, its place) for a while.
class PlatformWobble {
public:
    /// Shake offsets are camera tenths; a platform moves by this share of them.
    static constexpr f32 kOffsetScale = 0.04f;

    /// Starts a shake of that magnitude; with an anim, its offset now is the rest it jitters
    /// about.
    void Start(tbAnimComponent* anim, f32 magnitude, f32 seconds);
    /// Advances the shake and jitters the anim; false once the shake's time has run out.
    bool Update(f32 dt);
    /// Puts the anim back on its rest offset.
    void Stop();

    bool IsDone() const { return m_shake.GetTimeLeft() <= 0.0f; }
    /// The scaled offset of this frame (x and y).
    tbVector3 GetOffset() const;
    const tbVector3& GetRestOffset() const { return m_rest; }

private:
    tbCameraShakeRandom m_shake;
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_rest;
};
