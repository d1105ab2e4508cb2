#include "effects/AnimTrailComponent.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "effects/BossDeathFlash.h"

namespace {

constexpr int32 kNarrowRecords[] = {3, 6, 9};
constexpr int32 kWideTwoRecords[] = {5, 11, 17};
constexpr int32 kWideOneRecord = 14;
/// Older records are drawn a little further back.
constexpr f32 kRecordDepthStep = 0.01f;
constexpr f32 kEnableDepth = 0.1f;

}  // namespace

AnimTrailComponent::AnimTrailComponent(tbAnimComponent* source, const char* bundle, const char* sequence)
    : m_source(source) {
    const tbVector3 at = source ? source->GetPosition() : tbVector3();
    const tbVector3 scale = source ? source->GetScale() : tbVector3(1.0f, 1.0f, 1.0f);
    const uint32 hash = source ? source->GetSequenceNameHash() : 0;
    const int32 frame = source ? source->GetFrame() : 0;
    for (int32 k = 0; k < kRecords; ++k) {
        m_positions[k] = at;
        m_scaleX[k] = scale.x;
        m_scaleY[k] = scale.y;
        m_sequences[k] = hash;
        m_frames[k] = frame;
    }
    for (tbAnimComponent*& copy : m_copies) {
        copy = new tbAnimComponent(source ? source->GetRenderPass() : nullptr);
        if (bundle) copy->SetAnimResource(bundle);
        if (sequence) copy->PlaySequence(sequence, -1, 0.0f);
        copy->SetPosition(at);
        copy->SetScale(scale);
        copy->SetVisible(false);
    }
}

AnimTrailComponent::~AnimTrailComponent() {
    for (tbAnimComponent*& copy : m_copies) {
        delete copy;
        copy = nullptr;
    }
}

int32 AnimTrailComponent::RecordOf(int32 copy) const {
    if (m_wideSpacing && m_copyCount == 1) return kWideOneRecord;
    if (m_wideSpacing && m_copyCount == 2) return kWideTwoRecords[copy];
    return kNarrowRecords[copy];
}

void AnimTrailComponent::UpdateCopies(f32 dt) {
    for (tbAnimComponent* copy : m_copies) copy->Update(dt);
}

void AnimTrailComponent::Update(float dt) {
    if (!m_deferCopyUpdate) UpdateCopies(dt);
    m_tickTimer -= dt;
    if (m_offTimer > 0.0f) {
        m_offTimer -= dt;
        if (m_offTimer <= 0.0f) SetEnabled(false);
    }
    if (m_tickTimer <= 0.0f) RecordStep();
    if (m_deferCopyUpdate) {
        m_deferCopyUpdate = false;
        UpdateCopies(dt);
    }
}

void AnimTrailComponent::RecordStep() {
    m_tickTimer = kRecordStep;
    if (!m_source) return;
    const tbVector3 at = m_source->GetPosition();
    const tbVector3 scale = m_source->GetScale();
    const uint32 hash = m_source->GetSequenceNameHash();
    const int32 frame = m_source->GetFrame();
    const bool moved = !(m_onlyWhenMoved && at.x == m_positions[1].x && at.y == m_positions[1].y);
    for (int32 k = kRecords - 1; k >= 2; --k) {
        if (moved) m_positions[k] = m_positions[k - 1];
        m_scaleX[k] = m_scaleX[k - 1];
        m_scaleY[k] = m_scaleY[k - 1];
        m_sequences[k] = m_liveFrames ? hash : m_sequences[k - 1];
        m_frames[k] = m_liveFrames ? frame : m_frames[k - 1];
    }
    // While an off timer runs the newest record stays put, so the copies gather where it started.
    if (m_offTimer == 0.0f) {
        if (moved) m_positions[1] = at;
        m_scaleX[1] = scale.x;
        m_scaleY[1] = scale.y;
        m_sequences[1] = hash;
        m_frames[1] = frame;
    }
    if (moved) {
        for (int32 k = 1; k < kRecords; ++k) m_positions[k].z += kRecordDepthStep;
    }
    const tbTexture* sourcePalette = m_source->GetRenderObject().m_palette;
    for (int32 i = 0; i < kCopies; ++i) {
        tbAnimComponent* copy = m_copies[i];
        const int32 k = RecordOf(i);
        copy->SetPosition(m_positions[k]);
        if (m_copyFrames) {
            copy->PlaySequenceByHash(m_sequences[k], -1, copy->GetSpeed(), false);
            // The source may have changed bundles since (a transformation): the copy's own
            // sequence of that name can be shorter than the frame it recorded.
            const int32 frames = copy->GetFrameCount();
            copy->SetFrame(std::max(0, std::min(m_frames[k], frames - 1)));
        }
        if (i >= m_copyCount) {
            copy->SetVisible(false);
        } else if (m_hideDuringBossFlash && g_bossDeathFlashActive) {
            copy->SetVisible(false);
        } else if (m_hideAtSource && m_positions[k].x == m_positions[1].x && m_positions[k].y == m_positions[1].y) {
            copy->SetVisible(false);
        } else if (m_enabled) {
            if (m_blink) {
                copy->ToggleVisible();
            } else {
                copy->SetVisible(true);
            }
        }
        if (!m_keepScale) copy->SetScale(tbVector3(m_scaleX[k], m_scaleY[k], copy->GetScale().z));
        if (!m_customPalette && sourcePalette) copy->GetRenderObject().m_palette = sourcePalette;
    }
}

void AnimTrailComponent::SetEnabled(bool on) {
    m_tickTimer = kRecordStep;
    m_enabled = on;
    m_offTimer = 0.0f;
    if (!on) {
        for (tbAnimComponent* copy : m_copies) copy->SetVisible(false);
        return;
    }
    if (!m_source) return;
    const tbVector3 at = m_source->GetPosition();
    for (int32 k = 1; k < kRecords; ++k) {
        m_positions[k] = at + tbVector3(0.0f, 0.0f, kRecordDepthStep);
        m_sequences[k] = m_source->GetSequenceNameHash();
        m_frames[k] = m_source->GetFrame();
    }
    for (tbAnimComponent* copy : m_copies) copy->SetPosition(at + tbVector3(0.0f, 0.0f, kEnableDepth));
}

void AnimTrailComponent::SetPalette(const tbTexture* palette) {
    m_customPalette = palette != nullptr;
    for (tbAnimComponent* copy : m_copies) copy->GetRenderObject().m_palette = palette;
}

void AnimTrailComponent::PlayAnim(const char* sequence) {
    for (tbAnimComponent* copy : m_copies) copy->PlaySequence(sequence, -1, 0.0f);
}

void AnimTrailComponent::SetCopySpeed(f32 speed) {
    for (tbAnimComponent* copy : m_copies) copy->SetSpeed(speed);
}

void AnimTrailComponent::StartTimer(f32 seconds) {
    if (m_offTimer <= 0.0f) m_offTimer = seconds;
}

void AnimTrailComponent::Shift(const tbVector3& offset) {
    for (tbVector3& p : m_positions) p += offset;
    for (tbAnimComponent* copy : m_copies) copy->SetPosition(copy->GetPosition() + offset);
}

void AnimTrailComponent::SetAllPositions(const tbVector3& position) {
    for (tbVector3& p : m_positions) p = position;
    for (tbAnimComponent* copy : m_copies) copy->SetPosition(position);
}

void AnimTrailComponent::SetVisible(bool visible) {
    for (tbAnimComponent* copy : m_copies) copy->SetVisible(visible);
}

void AnimTrailComponent::SetAnimResource(const char* bundle) {
    for (tbAnimComponent* copy : m_copies) copy->SetAnimResource(bundle);
    m_deferCopyUpdate = true;
}

void AnimTrailComponent::RecordCurrentFrame() {
    const bool live = m_liveFrames;
    m_liveFrames = true;
    Update(0.0f);
    m_liveFrames = live;
}

void AnimTrailComponent::ResetFrames() {
    if (m_source) {
        for (int32 k = 0; k < kRecords; ++k) {
            m_sequences[k] = m_source->GetSequenceNameHash();
            m_frames[k] = m_source->GetFrame();
        }
    }
    RecordCurrentFrame();
}
