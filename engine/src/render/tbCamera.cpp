#include "render/tbCamera.h"

#include <cmath>

#include "render/tbRenderDevice.h"

namespace {

// The cropped image is 15 pixels lower than the base screen: the camera shows 15/16 of its
// height and keeps the bottom edge where the uncropped view has it.
constexpr f32 kCropScale = 0.9375f;
constexpr f32 kCropShift = 0.0666667f;

tbVector3 Cross(const tbVector3& a, const tbVector3& b) {
    return tbVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

tbCamera::tbCamera() {
    tbMatrix4::Identity(&m_projection);
    tbMatrix4::Identity(&m_view);
    tbMatrix4::Identity(&m_viewProjection);
}

tbCamera::~tbCamera() = default;

void tbCamera::Update(f32) {}

void tbCamera::GetPosition(tbVector3* out) const { *out = m_position; }

void tbCamera::GetViewCentre(tbVector3* out) const { *out = m_snappedPosition; }

void tbCamera::Prepare() {
    if (m_prepared) return;
    tbMatrix4::MultiplyNew(&m_viewProjection, m_view, m_projection);
    m_depthFactor = 0.0f;
    m_prepared = 1;
}

void tbCamera::BuildMatrices() {
    m_prepared = 0;
    if (m_orthographic) {
        MakeLookAt(&m_view, m_snappedEye, m_snappedPosition, m_up);
        const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
        MakeOrthographic(&m_projection, m_viewWidth * m_zoom, m_zoom * m_viewHeight * (cropped ? kCropScale : 1.0f),
                         m_near, m_far);
        if (cropped) m_projection.m[7] = kCropShift;
    } else {
        MakeLookAt(&m_view, m_snappedEye, m_snappedPosition, m_up);
        MakePerspective(&m_projection, m_fov, (m_viewWidth * m_zoom) / (m_viewHeight * m_zoom), m_near, m_far);
    }
}

void tbCamera::SetupScreenCamera(f32 viewWidth, f32 viewHeight) {
    m_orthographic = 1;
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    m_up = tbVector3(0.0f, 1.0f, 0.0f);
    m_direction = tbVector3(0.0f, 0.0f, 1.0f);
    m_eye = m_snappedEye = tbVector3(0.0f, 0.0f, -100.0f);
    m_position = m_snappedPosition = tbVector3();
    m_near = 2.0f;
    m_far = 300.0f;
    m_zoom = 1.0f;
    BuildMatrices();
}

const tbMatrix4& tbCamera::GetViewProjection(int32) const { return m_viewProjection; }

f32 tbCamera::GetDepthFactor(int32) const { return m_depthFactor; }

void tbCamera::MakeLookAt(tbMatrix4* out, const tbVector3& eye, const tbVector3& target, const tbVector3& up) {
    tbVector3 z = target - eye;
    tbVector3::Normalize(z, z);
    tbVector3 x = Cross(up, z);
    tbVector3::Normalize(x, x);
    const tbVector3 y = Cross(z, x);
    const f32 rows[16] = {x.x, x.y, x.z, -tbVector3::Dot(x, eye), y.x,  y.y,  y.z,  -tbVector3::Dot(y, eye),
                          z.x, z.y, z.z, -tbVector3::Dot(z, eye), 0.0f, 0.0f, 0.0f, 1.0f};
    for (int32 i = 0; i < 16; ++i) out->m[i] = rows[i];
}

void tbCamera::MakeOrthographic(tbMatrix4* out, f32 width, f32 height, f32 nearPlane, f32 farPlane) {
    tbMatrix4::Identity(out);
    out->m[0] = 2.0f / width;
    out->m[5] = 2.0f / height;
    out->m[10] = 1.0f / (farPlane - nearPlane);
    out->m[11] = -nearPlane / (farPlane - nearPlane);
}

void tbCamera::MakePerspective(tbMatrix4* out, f32 fov, f32 aspect, f32 nearPlane, f32 farPlane) {
    const f32 yScale = 1.0f / std::tan(fov * 0.5f);
    for (f32& v : out->m) v = 0.0f;
    out->m[0] = yScale / aspect;
    out->m[5] = yScale;
    out->m[10] = farPlane / (farPlane - nearPlane);
    out->m[11] = -nearPlane * farPlane / (farPlane - nearPlane);
    out->m[14] = 1.0f;
}
