#include "heroes/DizadiOverlay.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"

namespace {

constexpr f32 kStepAngle = kHalfPi * 0.5f;
constexpr uint32 kDizadiOverlayFollowPosition = 1;
constexpr f32 kDizadiOverlayWobble = 0.2f, kDizadiOverlayWobbleRate = 6.0f, kDizadiOverlayClosedRadius = 0.2f,
              kDizadiOverlayOpenSpan = 1.6f;

}  // namespace

DizadiOverlay::DizadiOverlay(int32 owner, tbActor* actor, f32 duration, const tbVector3& offset)
    : m_owner(owner), m_actor(actor), m_offset(offset), m_duration(duration) {
    for (int32 i = 0; i < kSegmentCount; ++i) {
        auto* segment = new tbAnimComponent(&passWorld);
        segment->SetAnimResource(kBundle);
        if (actor) segment->SetFollowTarget(&actor->GetTransform(), kDizadiOverlayFollowPosition);
        const bool even = (i % 2) == 0;
        segment->PlaySequence(even ? "dizadiSegment" : "dizadiSegmentAngle", -1, 1.0f, true);
        segment->SetAngle(f32(even ? i / 2 : (i + 2) / 2) * kHalfPi);
        segment->SetVisible(even);
        m_segments[i] = segment;
        PlaceSegment(i, kStartRadius);
    }
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    // A counter no longer than the shortening closes in the closing's first step.
    const f32 closing = duration - kCloseShortening;
    m_tween.Start(kTweenCurve_InExpo, closing > 0.0f ? closing : 0.0f);
}

DizadiOverlay::~DizadiOverlay() {
    for (tbAnimComponent*& segment : m_segments) {
        delete segment;
        segment = nullptr;
    }
    delete m_pop;
    m_pop = nullptr;
}

f32 DizadiOverlay::RadiusAt(f32 time, f32 closed) {
    return kDizadiOverlayWobble * std::sin(kDizadiOverlayWobbleRate * time) + kDizadiOverlayClosedRadius +
           kDizadiOverlayOpenSpan * (1.0f - closed);
}

void DizadiOverlay::PlaceSegment(int32 i, f32 radius) {
    const f32 a = f32(i) * kStepAngle;
    m_segments[i]->SetOffset(m_offset + tbVector3(-radius * std::sin(a), radius * std::cos(a), 0.0f));
}

void DizadiOverlay::Update(float dt) {
    m_time += dt;
    if (m_time >= kCloseDelay) m_tween.Update(dt);
    if (m_tween.m_value >= kPopAt && !m_pop) {
        m_pop = new tbAnimComponent(&passWorld);
        m_pop->SetAnimResource(kBundle);
        if (m_actor) m_pop->SetFollowTarget(&m_actor->GetTransform(), kDizadiOverlayFollowPosition);
        m_pop->SetOffset(m_offset);
        m_pop->PlaySequence("dizadiPop", -1, 1.0f, true);
    }
    if (m_pop) {
        m_pop->Update(dt);
        if (!m_pop->IsPlaying("dizadiPop")) m_pop->SetVisible(false);
    }
    RefreshSegments(dt);
}

void DizadiOverlay::RefreshSegments(float dt) {
    bool toggle = false;
    if (m_blink > 0) {
        const int32 was = m_blink--;
        if (was == 1) m_blink = 2;
        toggle = m_blink == 2;
    }
    const f32 radius = RadiusAt(m_time, m_tween.m_value);
    for (int32 i = 0; i < kSegmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        if (m_pop) {
            segment->SetVisible(false);
        } else if (toggle) {
            segment->ToggleVisible();
        }
        PlaceSegment(i, radius);
        segment->Update(dt);
    }
}
