#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

/// One body's movement controller of the giant alchemist: it tweens the body between arena
/// points, hovering about an anchor (modes 0 and 1), to a scripted point (modes 3 and 4, the
/// latter with a curve per axis) or across to the far side (any other mode), with a random
/// wobble on top.
class GigaDevoveMotion {
public:
    enum Mode : int32 { kMode_Hover = 0, kMode_HoverHigh = 1, kMode_Far = 2, kMode_Scripted = 3, kMode_Arc = 4 };

    GigaDevoveMotion() { m_wobble.m_shakeX = m_wobble.m_shakeY = 1; }

    /// `v` for a controller facing right, else -v.
    f32 FacingSign(f32 v) const { return m_facingRight ? v : -v; }
    /// The player at `playerX` lies the way the controller faces.
    bool IsPlayerAhead(f32 playerX) const {
        return (playerX < m_position.x && !m_facingRight) || (playerX > m_position.x && m_facingRight);
    }
    /// The next frame picks new targets.
    void Restart() { m_restart = true; }
    void SetWobble(f32 magnitude) { m_wobble.SetMagnitude(magnitude); }
    /// Scripted move: `mode` with one curve and duration (mode 4 takes them for both axes).
    void Script(int32 mode, uint32 curve, f32 seconds) {
        m_mode = mode;
        m_curve = curve;
        m_duration = seconds;
        m_curveX = m_curveY = curve;
        m_durationX = m_durationY = seconds;
        Restart();
    }
    /// Mode 4 with a curve and duration per axis.
    void Arc(uint32 curveX, uint32 curveY, f32 secondsX, f32 secondsY) {
        m_mode = kMode_Arc;
        m_curveX = curveX;
        m_curveY = curveY;
        m_durationX = secondsX;
        m_durationY = secondsY;
        Restart();
    }

    /// Takes over everything of `other` but this controller's position (and its facing when
    /// `keepFacing`).
    void CopyFrom(const GigaDevoveMotion& other, bool keepFacing = false) {
        const tbVector3 position = m_position;
        const bool facing = m_facingRight;
        m_anchor = other.m_anchor;
        m_amplitude = other.m_amplitude;
        m_curve = other.m_curve;
        m_mode = other.m_mode;
        m_lastMode = other.m_lastMode;
        m_restart = other.m_restart;
        m_upToggle = other.m_upToggle;
        m_xToggle = other.m_xToggle;
        m_retargets = other.m_retargets;
        m_duration = other.m_duration;
        m_curveX = other.m_curveX;
        m_curveY = other.m_curveY;
        m_durationX = other.m_durationX;
        m_durationY = other.m_durationY;
        m_tweenX = other.m_tweenX;
        m_tweenY = other.m_tweenY;
        m_from = other.m_from;
        m_to = other.m_to;
        m_spare = other.m_spare;
        m_wobble.SetMagnitude(other.m_wobble.GetMagnitude());
        m_hopStep = other.m_hopStep;
        m_hopHold = other.m_hopHold;
        m_saved = other.m_saved;
        m_facingRight = keepFacing ? facing : other.m_facingRight;
        m_position = position;
    }

    tbVector3 m_position, m_anchor;
    tbVector3 m_amplitude;
    uint32 m_curve = 2;
    int32 m_mode = kMode_Hover, m_lastMode = kMode_Hover;
    bool m_restart = true;
    bool m_upToggle = false, m_xToggle = false;
    int32 m_retargets = 0;
    f32 m_duration = 1.0f;
    uint32 m_curveX = 0, m_curveY = 0;
    f32 m_durationX = 0.45f, m_durationY = 0.45f;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_from, m_to, m_spare;
    tbCameraShakeRandom m_wobble;
    f32 m_hopStep = 0.0f, m_hopHold = 0.0f;
    tbVector3 m_saved;
    bool m_facingRight = false;
};
