#pragma once

#include "core/tbTypes.h"
#include "math/tbMatrix4.h"
#include "math/tbVector3.h"

/// The view a render pass draws through: an eye looking along a direction at a position,
/// with an orthographic or perspective projection. Screen cameras are plain instances; the
/// level camera derives from it.
class tbCamera {
public:
    static constexpr int32 kViewCount = 1;

    tbCamera();
    virtual ~tbCamera();
    tbCamera(const tbCamera&) = delete;
    tbCamera& operator=(const tbCamera&) = delete;

    /// Moves the camera for the frame; a plain camera stays where it was put.
    virtual void Update(f32 dt);
    /// The point looked at, in world units.
    virtual void GetPosition(tbVector3* out) const;
    /// The point the matrices are built around (the snapped position).
    virtual void GetViewCentre(tbVector3* out) const;

    /// Once per frame (until the next BuildMatrices): view-projection = projection x view.
    void Prepare();
    bool IsPrepared() const { return m_prepared != 0; }
    /// Rebuilds view and projection from the snapped eye and position.
    void BuildMatrices();

    /// An orthographic camera of `viewWidth` x `viewHeight` world units centred on the
    /// origin, eye at (0, 0, -100), near 2, far 300, zoom 1: what HUD and menus draw through.
    void SetupScreenCamera(f32 viewWidth, f32 viewHeight);

    /// The matrix Prepare built; there is one view, so the index is ignored.
    const tbMatrix4& GetViewProjection(int32 viewIndex) const;
    /// Always 0: no view of this renderer scales depth.
    f32 GetDepthFactor(int32 viewIndex) const;
    const tbMatrix4& GetView() const { return m_view; }
    const tbMatrix4& GetProjection() const { return m_projection; }

    /// Orthographic (HUD, menus) or perspective; takes effect at the next BuildMatrices.
    void SetOrthographic(bool ortho) { m_orthographic = ortho ? 1 : 0; }
    bool IsOrthographic() const { return m_orthographic != 0; }
    /// The visible area in world units at zoom 1; takes effect at the next BuildMatrices.
    void SetViewSize(f32 width, f32 height) {
        m_viewWidth = width;
        m_viewHeight = height;
    }
    f32 GetViewWidth() const { return m_viewWidth; }
    f32 GetViewHeight() const { return m_viewHeight; }
    /// Scales the visible area (2 shows twice the width); takes effect at the next BuildMatrices.
    void SetZoom(f32 zoom) { m_zoom = zoom; }
    f32 GetZoom() const { return m_zoom; }
    /// The depth range in world units from the eye; takes effect at the next BuildMatrices.
    void SetNearFar(f32 nearPlane, f32 farPlane) {
        m_near = nearPlane;
        m_far = farPlane;
    }
    /// Where the camera looks from; also its snapped copy, which the matrices use.
    void SetEye(const tbVector3& eye) { m_eye = m_snappedEye = eye; }
    const tbVector3& GetEye() const { return m_eye; }
    /// The point looked at; also its snapped copy, which the matrices use.
    void SetCameraPosition(const tbVector3& p) { m_position = m_snappedPosition = p; }
    const tbVector3& GetCameraPosition() const { return m_position; }

    /// Left-handed look-at: +z of the view points from the eye to the target.
    static void MakeLookAt(tbMatrix4* out, const tbVector3& eye, const tbVector3& target, const tbVector3& up);
    /// Maps the view box to x, y in [-1, 1] and z in [0, 1] between near and far.
    static void MakeOrthographic(tbMatrix4* out, f32 width, f32 height, f32 nearPlane, f32 farPlane);
    /// Left-handed perspective with a vertical fov in radians; z maps to [0, 1] between near and far.
    static void MakePerspective(tbMatrix4* out, f32 fov, f32 aspect, f32 nearPlane, f32 farPlane);

protected:
    uint8 m_prepared = 0;
    uint8 m_orthographic = 1;
    tbVector3 m_up{0.0f, 1.0f, 0.0f};
    f32 m_viewWidth = 40.0f;
    f32 m_viewHeight = 24.0f;
    tbVector3 m_direction{0.0f, 0.0f, 1.0f};
    tbMatrix4 m_projection;
    tbMatrix4 m_view;
    tbMatrix4 m_viewProjection;
    f32 m_depthFactor = 0.0f;
    tbVector3 m_eye;
    tbVector3 m_position;
    tbVector3 m_snappedEye;
    tbVector3 m_snappedPosition;
    f32 m_near = 16.0f;
    f32 m_far = 128.0f;
    f32 m_zoom = 1.0f;
    f32 m_fov = 0.78539816f;
    tbVector3 m_shakeOffset;
};
