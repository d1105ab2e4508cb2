#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Drives a body's velocity from a start speed that fades linearly to zero over a duration,
/// separately on x and y: a push that dies away.
class VelocityFadeComponent : public tbComponent {
public:
    explicit VelocityFadeComponent(tbPhysicsComponentBox2D* body) : m_body(body) {}

    void Update(float dt) override;

    void SetBody(tbPhysicsComponentBox2D* body) { m_body = body; }
    /// Every speed, remaining time and duration back to 0.
    void Reset();
    void ClearX();
    void ClearY();
    /// A fade from speed to 0 over seconds.
    void SetX(f32 speed, f32 seconds);
    void SetY(f32 speed, f32 seconds);
    /// Remaining / duration on x (0 for a zero duration).
    f32 GetFadeX() const;
    /// Both fractions, z 0.
    tbVector3 GetFade() const;
    void SetPaused(bool paused) { m_paused = paused ? 1 : 0; }
    /// Add to the pending movement even for a physics character.
    void SetUseMovement(bool on) { m_useMovement = on ? 1 : 0; }

private:
    static f32 Fraction(f32 remaining, f32 duration) { return duration == 0.0f ? 0.0f : remaining / duration; }

    tbPhysicsComponentBox2D* m_body;
    tbVector3 m_startSpeed;
    tbVector3 m_remaining;
    tbVector3 m_duration;
    uint8 m_paused = 0;
    uint8 m_useMovement = 0;
};
