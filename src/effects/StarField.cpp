#include "effects/StarField.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kStarFieldBundle = "effects/pickupSparklePal.anb";
constexpr int32 kLowStars = 65;  // the rest sit in the upper band
constexpr f32 kStarFieldAppearTime = 0.8f;
constexpr f32 kVanishTime = 2.0f;
constexpr f32 kFullyOnAfterPhase = 1.0f / 3.0f;
constexpr f32 kWrapMargin = 5.0f;
constexpr f32 kMaxDepthBias = 36.0f;
constexpr f32 kTimedWarpChanges = 1.1f;
constexpr uint32 kFollowPositionAngle = 3;

}  // namespace

StarField::StarField(tbEnv* env) : m_pEnv(env), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Hidden);
}

int32 StarField::PaletteOf(int32 i) {
    if (i % 15 == 0) return 461;
    if (i % 8 == 0) return 24;
    if (i % 7 == 0) return 11;
    return (i & 1) ? 33 : 25;
}

f32 StarField::PaletteOffsetOf(int32 i) {
    if (i % 15 == 0) return 0.18f;
    if (i % 8 == 0 || i % 7 == 0 || (i & 1)) return 0.04f;
    return -0.04f;
}

void StarField::SlowToStop(f32 rate) {
    m_speedLimit = 0.0f;
    m_accel = m_speed > 0.0f ? -rate : rate;
}

bool StarField::ViewOf(tbVector3& centre, f32& hx, f32& hy) const {
    const tbGameCamera* camera = m_pEnv ? m_pEnv->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    centre = view.GetCenterRef();
    hx = view.GetHalfExtentsRef().x;
    hy = view.GetHalfExtentsRef().y;
    return true;
}

void StarField::OnEnterState() {
    if (m_state.GetState() == kState_Appearing && !m_populated) Populate();
}

void StarField::Populate() {
    tbVector3 centre;
    f32 hx = 0.0f, hy = 0.0f;
    if (!ViewOf(centre, hx, hy)) {
        tbLog("StarField: the screen has no game camera; the field stays empty\n");
        return;
    }
    m_origin = centre;
    m_transform.SetPosition(m_origin);
    m_populated = 1;
    const bool haveBundle = tbFileReader::IsAvailable(kStarFieldBundle);
    if (!haveBundle) tbLog("StarField: no animation bundle \"%s\"; the stars are not drawn\n", kStarFieldBundle);
    for (int32 i = 0; i < kStarCount; ++i) {
        ViewOf(centre, hx, hy);
        const f32 r = hx > hy ? hx : hy;
        const f32 y = i >= kLowStars ? 8.0f * tbRandom::UnitF() + 4.0f : 20.0f * tbRandom::UnitF() - 16.0f;
        const f32 x = -r + 2.0f * r * tbRandom::UnitF();
        const f32 t = (y + 16.0f) / 32.0f;
        const f32 z = 12.0f * t + 5.0f;
        f32 bias = 28.0f * t + 8.0f;
        tbAnimComponent* star = new tbAnimComponent(&passWorld);
        if (haveBundle) star->SetAnimResource(kStarFieldBundle);
        const char* sequence = "sparkle";
        if (y >= 4.0f) {
            sequence = "small";
            bias += 1.0f;
        } else if (y >= -4.0f) {
            sequence = "medium";
            bias += 0.5f;
        }
        if (haveBundle) star->PlaySequence(sequence, -1, 1.0f, false);
        star->GetRenderObject().m_drawDepth = bias;
        m_phases[i] = 0.5f * tbRandom::UnitF();
        if (PaletteManager::Exists())
            star->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(PaletteOf(i), true);
        star->GetRenderObject().m_paletteCyclePhase = PaletteOffsetOf(i);
        star->SetFollowTarget(&m_transform, kFollowPositionAngle);
        star->SetSpeed(tbRandom::UnitF() + 0.2f);
        star->SetFrame((int32)(tbRandom::Next() % 3u));
        star->GetRenderObject().m_stencilMasked = 1;
        star->SetOffset(tbVector3(x, y, z));
        star->SetVisible(false);
        m_stars[i] = star;
        AddComponent(star, true);
    }
}

void StarField::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Appearing:
            Scroll(dt);
            if (time > kStarFieldAppearTime) m_state.SetState(kState_Shown);
            if (!m_populated) break;
            for (int32 i = 0; i < kStarCount; ++i) {
                if (time >= kStarFieldAppearTime || m_phases[i] + kFullyOnAfterPhase <= time)
                    m_stars[i]->SetVisible(true);
                else if (m_phases[i] <= time)
                    m_stars[i]->ToggleVisible();
            }
            break;
        case kState_Shown: Scroll(dt); break;
        case kState_Vanishing:
            Scroll(dt);
            if (time > kVanishTime) m_state.SetState(kState_Hidden);
            if (!m_populated) break;
            for (int32 i = 0; i < kStarCount; ++i) {
                if (time < kVanishTime)
                    m_stars[i]->ToggleVisible();
                else
                    m_stars[i]->SetVisible(false);
            }
            break;
        default: break;
    }
}

void StarField::Scroll(f32 dt) {
    if (!m_populated) return;
    if (m_accel != 0.0f) {
        m_speed += m_accel * dt;
        if ((m_accel > 0.0f && m_speed > m_speedLimit) || (m_accel < 0.0f && m_speed < m_speedLimit))
            m_speed = m_speedLimit;
    }
    if (m_mode & kMode_TimedWarp) m_modeTimer += dt;
    tbVector3 centre;
    f32 hx = 0.0f, hy = 0.0f;
    if (!ViewOf(centre, hx, hy) || hy <= 0.0f) return;
    for (int32 i = 0; i < kStarCount; ++i) {
        tbAnimComponent* star = m_stars[i];
        tbVector3 offset = star->GetOffset();
        f32 bias = star->GetRenderObject().m_drawDepth;
        if (m_mode & kMode_Drift) {
            f32 f = 1.0f - 0.7f * (offset.y + 0.5f * hy) / hy;
            f = f < 0.1f ? 0.1f : (f > 1.0f ? 1.0f : f);
            offset.x += f * m_speed * dt;
            const f32 worldX = m_origin.x + offset.x;
            if (m_speed > 0.0f && worldX > centre.x + hx + kWrapMargin)
                offset.x = -hx - kWrapMargin;
            else if (m_speed < 0.0f && worldX < centre.x - hx - kWrapMargin)
                offset.x = hx + kWrapMargin;
        } else if (m_mode & (kMode_Warp | kMode_TimedWarp)) {
            // Stars fly out in the plane of the screen; their depth stays.
            const f32 length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            if (length > 0.0f) {
                offset.x += offset.x * (m_speed / length);
                offset.y += offset.y * (m_speed / length);
            }
            const f32 d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            if (star->GetFrame() == 2 && ((m_mode & kMode_Warp) || m_modeTimer <= kTimedWarpChanges)) {
                if (d >= 19.0f) {
                    tbVector3 point;
                    tbRandom::UnitCircle(point);
                    offset.x = point.x;
                    offset.y = point.y;
                    star->PlaySequence("small", -1, star->GetSpeed(), true);
                } else if (d > 15.0f) {
                    star->PlaySequence("sparkle", -1, star->GetSpeed(), false);
                } else if (d > 10.0f) {
                    star->PlaySequence("medium", -1, star->GetSpeed(), false);
                } else {
                    star->PlaySequence("small", -1, star->GetSpeed(), false);
                }
            }
            bias = 0.9f * d + 8.0f;
        }
        if (bias > kMaxDepthBias) bias = kMaxDepthBias;
        star->GetRenderObject().m_drawDepth = bias;
        star->SetOffset(tbVector3(offset.x, offset.y, star->GetOffset().z));
    }
}
