#include "bosses/RadarWhip.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/BodySwap.h"
#include "pickups/PickupUtil.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {
constexpr f32 kRadarWhipPi = 3.14159265f;
}  // namespace

RadarWhip::RadarWhip(tbEnv* env, const tbTransformComponent* owner, const tbVector3& anchorOffset, bool versus)
    : tbActor(env, nullptr), m_state(this), m_owner(owner), m_anchorOffset(anchorOffset) {
    m_state.SetState(kState_Hidden, true);
    AddComponent(&m_state, false);
    SetCullMode(kCull_OnAreaChange);
    SetPosition(m_target);
    const char* swapped = versus ? nullptr : BodySwap::GetVariantPath(kBodySwapRecord, 0);
    const char* bundle = versus ? kVersusBundle : (swapped ? swapped : kBundle);
    m_tip = MakeSprite(bundle);
    if (m_tip) m_tip->SetFrame(3);
    m_segmentCount = kSegmentCount;
    m_segments = new tbAnimComponent*[kSegmentCount];
    for (int32 i = 0; i < kSegmentCount; ++i) {
        m_segments[i] = MakeSprite(bundle);
        if (m_segments[i]) m_segments[i]->SetVisible(false);
    }
    Layout();
}

RadarWhip::~RadarWhip() {
    // The sprites are owned components and go with the actor; only their array is ours.
    delete[] m_segments;
    m_segments = nullptr;
    RemoveComponent(&m_state);
}

tbAnimComponent* RadarWhip::MakeSprite(const char* bundle) {
    tbAnimComponent* anim = PickupUtil::AddSprite(this, bundle, tbVector3());
    // Each sprite holds a frame of its own: it is played frozen and turned by its own scale.
    anim->PlaySequence(kSequence, 1, 0.0f, false);
    anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    return anim;
}

RadarWhip::TipPose RadarWhip::TipPoseFor(f32 dx, f32 dy) {
    const f32 a = std::atan2(dx, dy);
    TipPose pose{0, dx < 0.0f ? 1.0f : -1.0f, 1.0f};
    f32 f = a;
    if (std::fabs(a) >= kRadarWhipPi * 0.5f) {
        // Level with the anchor or below it.
        f = a + kRadarWhipPi * 0.5f;
        pose.sx = -1.0f;
        pose.sy = dy <= 0.0f ? 1.0f : -1.0f;
    }
    if (std::fabs(f) >= kRadarWhipPi * 0.5f) {
        f -= kRadarWhipPi * 0.5f;
        pose.sy = -1.0f;
    }
    const f32 m = std::fabs(f);
    const bool above = dy > 0.0f;
    if (m >= kRadarWhipPi / 4.0f) {
        pose.frame = 3;
    } else if (m >= kRadarWhipPi / 6.0f) {
        pose.frame = 2;
    } else if (m >= kRadarWhipPi / 12.0f) {
        pose.frame = above ? 1 : 2;
    } else {
        pose.frame = above ? 0 : 3;
    }
    return pose;
}

int32 RadarWhip::ShownSegmentsFor(f32 length) {
    const int32 n = int32(length / kSegmentLength);
    // Segments 1 to n - 1 show; segment 0 never does.
    int32 shown = 0;
    for (int32 i = 1; i < kSegmentCount; ++i) shown += i < n ? 1 : 0;
    return shown;
}

void RadarWhip::Show(bool shown, f32 x, f32 y, f32 z) {
    m_target = tbVector3(x, y, z);
    m_state.SetState(shown ? kState_Shown : kState_Hidden);
}

void RadarWhip::OnWrapped(const tbVector3& offset) { m_target += offset; }

void RadarWhip::OnEnterState() {
    if (m_state.GetState() == kState_Shown) {
        if (m_tip) m_tip->SetVisible(true);
        return;
    }
    if (m_tip) m_tip->SetVisible(false);
    for (uint32 i = 0; i < m_segmentCount; ++i)
        if (m_segments[i]) m_segments[i]->SetVisible(false);
}

void RadarWhip::UpdateState() {
    if (m_state.GetState() == kState_Shown) Layout();
}

void RadarWhip::Place(tbAnimComponent* anim, const tbVector3& at, f32 sx, f32 sy) {
    if (!anim) return;
    anim->SetOffset(at - GetPosition());
    anim->SetPosition(at);
    anim->SetScale(tbVector3(sx, sy, 0.0f));
}

void RadarWhip::Layout() {
    tbVector3 anchor = m_anchorOffset;
    if (m_owner) {
        // The owner's facing mirrors the anchor's offset only.
        if (m_owner->GetScale().x < 0.0f) anchor.x = -anchor.x;
        anchor += m_owner->GetPosition();
    }
    const f32 dx = m_target.x - anchor.x, dy = m_target.y - anchor.y, dz = m_target.z - anchor.z;
    const TipPose pose = TipPoseFor(dx, dy);
    const f32 length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const int32 n = int32(length / kSegmentLength);
    m_target.z = kDepth;
    Place(m_tip, tbVector3(m_target.x, m_target.y, kDepth), pose.sx, pose.sy);
    if (m_tip) m_tip->SetFrame(pose.frame);
    for (uint32 i = 0; i < m_segmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        if (!segment) continue;
        const f32 k = f32(i) / f32(kSegmentCount);
        Place(segment, tbVector3(anchor.x + dx * k, anchor.y + dy * k, kDepth), pose.sx, pose.sy);
        segment->SetVisible(i > 0 && int32(i) < n);
    }
}
