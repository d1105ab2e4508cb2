#include "world/tbGameCamera.h"

#include <cfloat>
#include <cmath>

#include "core/tbAssert.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbCameraTarget.h"

uint8 tbGameCamera::s_shakeEnabled = 1;

namespace {

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

tbGameCamera::tbGameCamera() { Reset(); }

tbGameCamera::~tbGameCamera() {
    ClearShakes();
    ClearTargets();
}

void tbGameCamera::Reset() {
    m_boundsIndex = 0;
    m_roomsInverted = 0;
    ClearShakes();
    ClearTargets();
    m_orthographic = 1;
    m_followTargets = 1;
    m_easeSpeed = 1.0f;
    m_easeActive = 0;
    m_hold = 0;
    m_verticalCatchUp = 0.0f;
    m_eyeDistance = 32.0f;
    m_near = 16.0f;
    m_far = 128.0f;
    m_zoom = m_desiredZoom = 1.0f;
    m_minZoom = 0.5f;
    m_maxZoom = 4.0f;
    m_fov = 0.78539816f;
    m_direction = tbVector3(0.0f, 0.0f, 1.0f);
    m_up = tbVector3(0.0f, 1.0f, 0.0f);
    m_position = m_desiredPosition = m_eye = m_shakeOffset = tbVector3();
    m_snappedEye = m_snappedPosition = tbVector3();
    m_topMargin = 0.0f;
    m_verticalDeadZone = 0.0f;
    m_useBoundsOverride = 0;
    m_boundsOverride = tbShape();
    m_ignoreBounds = 0;
    m_alignFlags = 0;
    m_free.Reset();
    m_viewWidth = tbRenderDevice::kBaseWidth * 0.1f;
    m_viewHeight = tbRenderDevice::kBaseHeight * 0.1f;
}

void tbGameCamera::GetPosition(tbVector3* out) const { *out = m_position - m_shakeOffset; }

void tbGameCamera::GetViewCentre(tbVector3* out) const {
    *out = m_free.GetMode() != tbFreeCamera::kMode_Off ? m_free.GetPosition() : m_snappedPosition;
}

void tbGameCamera::AddTarget(tbCameraTarget* target) {
    if (target) m_targets.PushBack(&target->m_node);
}

void tbGameCamera::ClearTargets() { m_targets.Clear(); }

void tbGameCamera::Update(f32 dt) {
    m_lastDt = dt;
    if (s_shakeEnabled) {
        m_eye -= m_shakeOffset;
        m_position -= m_shakeOffset;
    }
    m_shakeOffset = tbVector3();
    m_up = s_upVector;

    // A held camera keeps its place for the frame; its shake still runs.
    if (!m_hold) Follow(dt);
    UpdateEye();
    UpdateShakes(dt);
    if (s_shakeEnabled) {
        m_eye += m_shakeOffset;
        m_position += m_shakeOffset;
    }
    UpdateRenderPosition();
    if (m_free.GetMode() != tbFreeCamera::kMode_Off) {
        tbFreeCameraInput input;
        m_free.ReadControls(&input);
        m_free.Step(dt, input, m_position);
        BuildFreeCameraMatrices();
    }
}

void tbGameCamera::Follow(f32 dt) {
    const f32 fromY = m_position.y;
    m_desiredPosition = m_position;
    if (m_followTargets && !m_targets.IsEmpty()) {
        m_desiredPosition = TargetsCentre();
        m_desiredZoom = m_zoom;
    }
    m_zoom = Clamp(m_desiredZoom, m_minZoom, m_maxZoom);
    FollowX(dt);
    if (m_verticalDeadZone > 0.0f) {
        const f32 d = m_verticalDeadZone;
        if (std::fabs(m_position.y - m_desiredPosition.y) >= d) {
            m_position.y = m_position.y < m_desiredPosition.y ? m_desiredPosition.y - d : m_desiredPosition.y + d;
        }
    } else {
        m_position.y = m_desiredPosition.y;
    }
    m_position.z = m_desiredPosition.z;

    ClampToBounds(m_position, m_zoom);
    CatchUpY(fromY, dt);
}

tbVector3 tbGameCamera::TargetsCentre() const {
    bool any = false;
    tbShape box;
    for (tbListNode* node = m_targets.GetHead(); node; node = node->GetNext()) {
        const tbCameraTarget* target = node->Get<tbCameraTarget>();
        if (!target->m_enabled) continue;
        const tbVector3 p = target->GetTargetPosition();
        const tbShape targetBox = tbShapeFromCorners(p + target->m_min, p + target->m_max);
        if (!any) {
            box = targetBox;
            any = true;
        } else {
            box.Merge(targetBox);
        }
    }
    return any ? box.GetCenterRef() : tbVector3();
}

void tbGameCamera::FollowX(f32 dt) {
    if (!m_easeActive) {
        m_position.x = m_desiredPosition.x;
        return;
    }
    const f32 step = m_easeSpeed * dt;
    if (m_position.x < m_desiredPosition.x) {
        m_position.x += step;
        if (m_position.x >= m_desiredPosition.x) {
            m_position.x = m_desiredPosition.x;
            m_easeActive = 0;
        }
    } else if (m_position.x > m_desiredPosition.x) {
        m_position.x -= step;
        if (m_position.x <= m_desiredPosition.x) {
            m_position.x = m_desiredPosition.x;
            m_easeActive = 0;
        }
    }
}

void tbGameCamera::CatchUpY(f32 fromY, f32 dt) {
    // After a change of room the height is taken at the catch-up speed instead of at once.
    if (!(m_verticalCatchUp > 0.0f && dt > 0.0f)) return;
    const f32 step = m_verticalCatchUp * dt;
    const f32 d = m_position.y - fromY;
    if (d > step) {
        m_position.y = fromY + step;
    } else if (d < -step) {
        m_position.y = fromY - step;
    } else {
        m_verticalCatchUp = 0.0f;
    }
}

void tbGameCamera::BuildFreeCameraMatrices() {
    const tbVector3 eye = m_snappedEye, position = m_snappedPosition, up = m_up;
    const f32 zoom = m_zoom;
    m_snappedPosition = m_free.GetPosition();
    m_snappedEye = m_snappedPosition - m_free.GetForward() * (m_eyeDistance * zoom);
    m_up = m_free.GetUp();
    m_zoom = zoom * m_free.GetZoom();
    BuildMatrices();
    m_snappedEye = eye;
    m_snappedPosition = position;
    m_up = up;
    m_zoom = zoom;
}

void tbGameCamera::UpdateShakes(f32 dt) {
    m_currentShake = nullptr;
    tbVector3 offset;
    f32 strongest = -FLT_MAX;
    tbListIterator it(m_shakes);
    while (tbCameraShake* shake = it.NextItem<tbCameraShake>()) {
        if (shake->GetTimeLeft() <= 0.0f && !shake->IsEndless()) {
            delete shake;
            continue;
        }
        shake->Update(dt);
        if (!m_currentShake || shake->GetMagnitude() > strongest) {
            m_currentShake = shake;
            strongest = shake->GetMagnitude();
            offset = shake->GetOffset();
        }
    }
    if (s_shakeEnabled) m_shakeOffset = offset;
}

void tbGameCamera::UpdateEye() { m_eye = m_position - m_direction * (m_eyeDistance * m_zoom); }

void tbGameCamera::ClampToBounds(tbVector3& position, f32& zoom) const {
    tbShape bounds;
    GetBoundsAtPoint(bounds, position, false);
    const tbVector3& half = bounds.GetHalfExtentsRef();
    const tbVector3& centre = bounds.GetCenterRef();
    if (m_ignoreBounds || (half.x == 0.0f && half.y == 0.0f && half.z == 0.0f)) return;
    const f32 zx = 2.0f * half.x / m_viewWidth;
    const f32 zy = 2.0f * half.y / m_viewHeight;
    zoom = std::fmin(zoom, std::fmin(zx, zy));
    zoom = Clamp(zoom, m_minZoom, m_maxZoom);
    const f32 hw = m_viewWidth * zoom * 0.5f;
    const f32 hh = m_viewHeight * zoom * 0.5f;
    if (zx > m_minZoom || !(m_alignFlags & kAlign_Left)) {
        const f32 lower = centre.x - half.x + hw;
        const f32 upper = centre.x + half.x - hw;
        if (position.x < lower)
            position.x = lower;
        else if (position.x > upper)
            position.x = upper;
    } else {
        position.x = centre.x - half.x + hw;
    }
    if (zy <= m_minZoom && (m_alignFlags & kAlign_Bottom)) {
        position.y = centre.y - half.y + hh;
    } else {
        const f32 lower = centre.y - half.y + hh;
        const f32 upper = centre.y + half.y - hh + m_topMargin;
        if (position.y < lower)
            position.y = lower;
        else if (position.y > upper)
            position.y = upper;
    }
}

void tbGameCamera::GetBoundsAtPoint(tbShape& out, const tbVector3& point, bool ignoreOverride) const {
    if (m_useBoundsOverride && !ignoreOverride) {
        out = m_boundsOverride;
        return;
    }
    bool found = false;
    const Room* nearest = nullptr;
    f32 nearestDistance = FLT_MAX;
    for (uint32 i = 0; i < m_boundsIndex; ++i) {
        const Room& room = m_rooms[i];
        if (!room.m_active) continue;
        if (room.m_box.ContainsPoint(point)) {
            if (!found)
                out = room.m_box;
            else
                out.Merge(room.m_box);
            found = true;
            continue;
        }
        if (found) continue;
        tbVector3 closest;
        room.m_box.ClosestPoint(closest, point);
        const f32 distance = tbVector3::Distance(closest, point);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &room;
        }
    }
    if (found) return;
    if (nearest) {
        out = nearest->m_box;
        return;
    }
    out = tbShape(tbVector3(), 0.0f, 0.0f, 0.0f);
}

void tbGameCamera::AddRoomBounds(const tbShape& box, uint32 id, bool inactive) {
    if (!(m_boundsIndex < kMaxRoomCount)) {
        TB_ASSERT_TEXT("m_boundsIndex < kMaxRoomCount", "room %u", id);
        return;
    }
    Room& room = m_rooms[m_boundsIndex++];
    room.m_box = box;
    room.m_id = id;
    room.m_active = inactive ? 0 : 1;
}

const tbGameCamera::Room* tbGameCamera::FindRoomAtPoint(const tbVector3& point) const {
    for (uint32 i = 0; i < m_boundsIndex; ++i) {
        if (m_rooms[i].m_active && m_rooms[i].m_box.ContainsPoint(point)) return &m_rooms[i];
    }
    return nullptr;
}

uint32 tbGameCamera::FindRoomIndex(const tbShape& box) const {
    for (uint32 i = 0; i < m_boundsIndex; ++i) {
        if (m_rooms[i].m_box.GetCenterRef() == box.GetCenterRef() &&
            m_rooms[i].m_box.GetHalfExtentsRef() == box.GetHalfExtentsRef())
            return i;
    }
    return 0;
}

void tbGameCamera::InvertRooms() {
    m_roomsInverted = m_roomsInverted ? 0 : 1;
    for (uint32 i = 0; i < m_boundsIndex; ++i) m_rooms[i].m_active = m_rooms[i].m_active ? 0 : 1;
}

bool tbGameCamera::IsPointInBoundsOverride(const tbVector3& p) const {
    const tbVector3 d = p - m_boundsOverride.GetCenterRef();
    const tbVector3& h = m_boundsOverride.GetHalfExtentsRef();
    return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z;
}

bool tbGameCamera::IntersectsBoundsOverride(const tbShape& box) const {
    const tbVector3 d = box.GetCenterRef() - m_boundsOverride.GetCenterRef();
    const tbVector3 h = box.GetHalfExtentsRef() + m_boundsOverride.GetHalfExtentsRef();
    return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z;
}

tbCameraShakeRandom* tbGameCamera::AddShake(f32 magnitude, f32 duration) {
    tbCameraShakeRandom* shake = new tbCameraShakeRandom();
    shake->SetMagnitude(magnitude);
    shake->SetDuration(duration);
    shake->m_shakeX = 1;
    shake->m_shakeY = 1;
    m_shakes.PushBack(&shake->GetNode());
    return shake;
}

void tbGameCamera::ClearShakes() {
    while (tbListNode* node = m_shakes.GetHead()) delete node->Get<tbCameraShake>();
    m_currentShake = nullptr;
}

tbVector3 tbGameCamera::s_upVector(0.0f, 1.0f, 0.0f);

void tbGameCamera::GetViewBounds(tbShape& out) const {
    out.SetCenter(m_position);
    out.SetHalfExtents(tbVector3(m_zoom * m_viewWidth * 0.5f, m_zoom * m_viewHeight * 0.5f, 1.0f));
}

tbVector3 tbGameCamera::ViewCentreFor(bool withoutShake) const {
    return withoutShake ? m_position - m_shakeOffset : m_position;
}

bool tbGameCamera::IsPointOnScreen(f32 x, f32 y, f32 z, f32 margin, bool withoutShake) const {
    (void)z;  // the box is centred on the point's own depth
    const tbVector3 c = ViewCentreFor(withoutShake);
    return std::fabs(x - c.x) <= m_zoom * m_viewWidth * 0.5f + margin &&
           std::fabs(y - c.y) <= m_zoom * m_viewHeight * 0.5f + margin;
}

bool tbGameCamera::IsRightOfView(f32 x, f32 margin, f32 factor, bool withoutShake) const {
    return x > ViewCentreFor(withoutShake).x + m_zoom * m_viewWidth * factor * 0.5f + margin;
}

bool tbGameCamera::IsLeftOfView(f32 x, f32 margin, f32 factor, bool withoutShake) const {
    return x < ViewCentreFor(withoutShake).x - m_zoom * m_viewWidth * factor * 0.5f - margin;
}

bool tbGameCamera::IsAboveView(f32 y, f32 margin, f32 factor, bool withoutShake) const {
    return y > ViewCentreFor(withoutShake).y + m_zoom * m_viewHeight * factor * 0.5f + margin;
}

bool tbGameCamera::IsBelowView(f32 y, f32 margin, f32 factor, bool withoutShake) const {
    return y < ViewCentreFor(withoutShake).y - m_zoom * m_viewHeight * factor * 0.5f - margin;
}

void tbGameCamera::UpdateRenderPosition() {
    const tbVector3 eye = m_eye;
    const tbVector3 position = m_position;
    if (m_pixelSnap) {
        uint32 targetW = 0, targetH = 0;
        if (tbRenderDevice::Exists()) tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &targetW, &targetH);
        if (targetW == 0) targetW = tbRenderDevice::kBaseWidth;
        const f32 s = ((f32)targetW / (f32)tbRenderDevice::kBaseWidth) * 10.0f;
        const f32 f = s / std::fmin(m_zoom, 1.0f);
        auto snap = [f](f32 v) { return std::floor(v * f + 0.5f) / f; };
        m_eye = tbVector3(snap(eye.x), snap(eye.y), snap(eye.z));
        m_position = tbVector3(snap(position.x), snap(position.y), snap(position.z));
    }
    m_snappedEye = m_eye;
    m_snappedPosition = m_position;
    BuildMatrices();
    m_eye = eye;
    m_position = position;
}
