#include "bosses/RadarWhip.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kRadarWhipDepth = 0.85f;
constexpr int32 kRadarWhipFrames = 8;

}  // namespace

RadarWhip::RadarWhip(tbEnv* env, tbActor* owner, const tbVector3& originOffset, int32 kind)
    : tbActor(env, nullptr), m_owner(owner), m_originOffset(originOffset) {
    (void)kind;
    SetCullMode(kCull_Never);
    for (tbAnimComponent*& segment : m_segments) {
        segment = new tbAnimComponent(&passWorld);
        AnimEffect::LoadBundle(segment, kBundle);
        if (segment->HasSequence("whipSegment")) segment->PlaySequence("whipSegment", -1, 0.0f, true);
        segment->SetVisible(false);
        AddComponent(segment, true);
    }
    if (owner) SetPosition(owner->GetPosition());
}

tbVector3 RadarWhip::GetOrigin() const {
    const tbActor* owner = m_owner.Get();
    if (!owner) return GetPosition();
    return owner->GetPosition() + tbVector3(owner->ApplyFacing(m_originOffset.x), m_originOffset.y, 0.0f);
}

void RadarWhip::SetTarget(bool on, const tbVector3& target) {
    m_state = on ? kState_Shown : kState_Hidden;
    m_target = on ? target : tbVector3();
    Place();
}

void RadarWhip::OnWrapped(const tbVector3& offset) {
    if (!IsHidden()) m_target += offset;
    SetPosition(GetPosition() + offset);
}

void RadarWhip::Update(float dt) {
    Place();
    tbActor::Update(dt);
}

void RadarWhip::Place() {
    const tbVector3 origin = GetOrigin();
    SetPosition(origin);
    const tbVector3 line = m_target - origin;
    const f32 length = std::sqrt(line.x * line.x + line.y * line.y);
    const tbVector3 step = length > 0.0f ? line * (kSegmentStep / length) : tbVector3();
    // The segment pictures are drawn at eight angles: the frame follows the line's angle.
    const f32 angle = std::atan2(line.y, std::fabs(line.x));
    int32 frame = int32(std::lround((angle + 1.5707964f) / 3.1415927f * f32(kRadarWhipFrames - 1)));
    frame = frame < 0 ? 0 : (frame >= kRadarWhipFrames ? kRadarWhipFrames - 1 : frame);
    for (int32 i = 0; i < kSegmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        const bool shown = !IsHidden() && f32(i) * kSegmentStep <= length;
        segment->SetVisible(shown);
        if (!shown) continue;
        const tbVector3 at = step * f32(i);
        segment->SetOffset(tbVector3(ApplyFacing(at.x), at.y, kRadarWhipDepth));
        if (segment->GetFrameCount() > 0) segment->SetFrame(frame % segment->GetFrameCount());
    }
}
