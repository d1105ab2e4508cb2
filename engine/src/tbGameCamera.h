#pragma once

#include "tbVector3.h"

class tbShape;

/// The camera of a level screen, as far as culling needs it: the centre and size of the view.
class tbGameCamera {
public:
    tbGameCamera() = default;

    void SetPosition(const tbVector3& p) { m_position = p; }
    const tbVector3& GetPosition() const { return m_position; }
    float GetViewWidth() const { return m_viewWidth; }
    float GetViewHeight() const { return m_viewHeight; }
    void SetViewSize(float width, float height) {
        m_viewWidth = width;
        m_viewHeight = height;
    }
    float GetZoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }

    /// Centre = position; half extents zoom * width / 2, zoom * height / 2 and 1.
    void GetViewBounds(tbShape& out) const;

    /// Shakes apply only while this switch is on (the player may turn them off).
    static void SetShakeEnabled(bool on) { s_shakeEnabled = on; }
    static bool IsShakeEnabled() { return s_shakeEnabled; }
    /// The up vector every camera reads each frame; (0, 1, 0) unless the game turns the picture.
    static void SetUpVector(const tbVector3& up) { s_upVector = up; }
    static const tbVector3& GetUpVector() { return s_upVector; }

private:
    tbVector3 m_position;
    float m_viewWidth = 40.0f;
    float m_viewHeight = 24.0f;
    float m_zoom = 1.0f;

    static bool s_shakeEnabled;
    static tbVector3 s_upVector;
};
