#include "menus/BlinkingCursor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"

BlinkingCursor::BlinkingCursor(tbRenderPass* pass, const char* bundle, const char* sequence, int32 palette)
    : m_anim(new tbAnimComponent(pass)) {
    if (MenuAnim::Load(m_anim, bundle)) {
        MenuAnim::SetPalette(m_anim, palette);
        m_anim->PlaySequence(sequence, -1, 1.0f, false);
    }
    m_anim->SetFollowTarget(this, kFollow_Position | kFollow_Scale);
}

BlinkingCursor::~BlinkingCursor() { delete m_anim; }

void BlinkingCursor::MoveTo(const tbVector3& position, bool snap) {
    const bool parked = std::fabs(m_end.y) > kParkedDistance;
    m_moved = true;
    if (snap || parked) {
        SetPosition(position);
        m_end = position;
        m_glideT = -1.0f;
        return;
    }
    m_glide = tbBezierCurve(m_end, m_end, position, position);
    m_end = position;
    m_glideT = 0.0f;
}

void BlinkingCursor::SetTarget(const tbVector3& position) {
    m_glide.m_points[2] = position;
    m_glide.m_points[3] = position;
    m_end = position;
    if (m_glideT < 0.0f) SetPosition(position);
}

void BlinkingCursor::RestartBlink() {
    if (m_restartOnMove) {
        m_blinkTimer = 0.0f;
    } else {
        m_forceOn = true;
    }
}

void BlinkingCursor::PlaySequence(const char* name) { m_anim->PlaySequence(name, -1, 1.0f, false); }

void BlinkingCursor::SetPalette(int32 index) { MenuAnim::SetPalette(m_anim, index); }

bool BlinkingCursor::IsAnimVisible() const { return m_anim->IsVisible(); }

void BlinkingCursor::SetVisible(bool visible) {
    m_visible = visible;
    m_blinkTimer = 0.0f;
    m_anim->SetVisible(visible);
}

void BlinkingCursor::OnSelectionChanged(tbMenuItem*, bool silent) {
    PlayMoveSound(silent);
    RestartBlink();
}

void BlinkingCursor::Update(float dt) {
    UpdateBase(dt);
    if (m_moved && m_glideT >= 0.0f) {
        m_glideT += dt / kGlideTime;
        if (m_glideT >= 1.0f) {
            SetPosition(m_glide.m_points[3]);
            m_glideT = -1.0f;
        } else {
            SetPosition(m_glide.Evaluate(m_glideT));
        }
    }
    if (m_visible) {
        const int32 frames = m_anim->GetFrameCount();
        if (m_blinkEnabled) {
            m_blinkTimer += dt;
            if (m_driveVisibility) {
                if (m_frameSync) {
                    if (frames > 0) {
                        m_anim->SetFrame((int32(m_blinkPhase) + *m_frameSync) % frames);
                        m_anim->SetFrameElapsed(0.0f);
                    }
                } else {
                    const int32 period = 2 * m_blinkHalfPeriod;
                    const bool phaseOn =
                        period <= 0 || int32((m_blinkTimer + m_blinkPhase) * 60.0f) % period < m_blinkHalfPeriod;
                    // A forced show lasts until the blink turns on by itself.
                    if (phaseOn) m_forceOn = false;
                    m_anim->SetVisible(phaseOn || m_forceOn);
                }
            }
        } else if (m_driveVisibility && m_frameSync && frames > 0) {
            m_anim->SetFrame(int32(m_blinkPhase) % frames);
        }
    }
    m_anim->Update(dt);
}
