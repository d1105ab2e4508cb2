#include "frontend/BattleArcadeBigAnim.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderPass.h"

namespace {
constexpr const char* kBigAnimSequence = "Default";
constexpr f32 kBigAnimEnterTime = 0.5f, kBigAnimFollowerEnterTime = 0.6f, kBigAnimDelay = 0.3f;
constexpr f32 kBigAnimPhase = 1.3f;
constexpr f32 kBigAnimShakeScale = 0.08f, kBigAnimShakeMagnitude = 70.0f;
constexpr f32 kBigAnimFlipAt = 0.9f;
}  // namespace

BattleArcadeBigAnim::BattleArcadeBigAnim(f32 x, f32 y, f32 z, int32 side, int32 index)
    : m_state(this), m_home(x, y, z), m_side(side < 0 ? -1 : 1), m_index(index) {
    m_offscreen = tbVector3(x - f32(m_side) * kOffscreen, y, z);
    m_anim = new tbAnimComponent(&passMenu);
    m_anim->SetVisible(false);
    AddComponent(m_anim, true);
    m_shake.m_shakeX = 1;
    m_shake.SetMagnitude(kBigAnimShakeMagnitude);
    m_shake.SetDuration(-1.0f);
    m_from = m_to = m_offscreen;
    SetPosition(m_offscreen);
    m_state.SetState(kState_Waiting);
}

BattleArcadeBigAnim::~BattleArcadeBigAnim() = default;

tbVector3 BattleArcadeBigAnim::GetPosition() const { return m_anim->GetPosition(); }

// The figure follows nothing: its place is the anim's own (an offset would never be applied).
void BattleArcadeBigAnim::SetPosition(const tbVector3& at) { m_anim->SetPosition(at); }

void BattleArcadeBigAnim::SetHome(const tbVector3& home) {
    m_home = home;
    m_offscreen = tbVector3(home.x - f32(m_side) * kOffscreen, home.y, home.z);
}

void BattleArcadeBigAnim::SetBundle(const char* bundle) {
    if (MenuAnim::Load(m_anim, bundle) && m_anim->CanPlaySequence(kBigAnimSequence))
        m_anim->PlaySequence(kBigAnimSequence, -1, 1.0f, true);
}

void BattleArcadeBigAnim::SetAnimation(const char* bundle, int32 side) {
    SetBundle(bundle);
    m_anim->SetScale(tbVector3(f32(side < 0 ? -1 : 1), 1.0f, 1.0f));
    m_anim->SetVisible(true);
}

void BattleArcadeBigAnim::Start(uint32 curve, f32 seconds, const tbVector3& to) {
    m_from = GetPosition();
    m_to = to;
    m_duration = seconds;
    m_tween.Start(curve, seconds);
}

void BattleArcadeBigAnim::Enter(bool delayed) {
    const f32 seconds = (m_follower ? kBigAnimFollowerEnterTime : kBigAnimEnterTime) + (delayed ? kBigAnimDelay : 0.0f);
    Start(kTweenCurve_InOutExpo, seconds, m_home);
    if (m_flipPending) m_flipArmed = true;
    m_state.SetState(kState_Enter);
}

void BattleArcadeBigAnim::EnterFrom(const BattleArcadeBigAnim& other) {
    SetPosition(other.GetPosition());
    m_home = other.GetHome();
    Start(kTweenCurve_InOutExpo, m_follower ? kBigAnimFollowerEnterTime : kBigAnimEnterTime, m_home);
    m_anim->SetAlpha(1.0f);
    m_anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_flipPending = m_flipArmed = true;
    m_state.SetState(kState_Enter);
}

void BattleArcadeBigAnim::Return(bool snap) {
    if (snap) SetPosition(m_home);
    // Asked again on the way home, after the home has moved (the screen placed its formation),
    // the walk turns toward the new home: the state machine ignores a request for its own state.
    if (GetState() == kState_Return && !snap && m_to != m_home) {
        Start(kTweenCurve_InOutQuad, 0.5f, m_home);
        return;
    }
    m_state.SetState(kState_Return);
}

void BattleArcadeBigAnim::Drift() { m_state.SetState(kState_Drift); }

void BattleArcadeBigAnim::ForceReturn() { m_state.SetState(kState_Return); }

void BattleArcadeBigAnim::Jump(f32 height) {
    m_jumpHeight = height;
    m_duration = 0.5f;
    m_tween.Start(kTweenCurve_OutExpo, 0.5f);
    m_state.SetState(kState_Jump);
}

void BattleArcadeBigAnim::OnEnterState() {
    const tbVector3 at = GetPosition();
    const f32 side = f32(m_side);
    switch (GetState()) {
        case kState_Return:
            if (m_afterDrift) {
                Start(kTweenCurve_OutExpo, 1.0f, m_home);
            } else {
                Start(kTweenCurve_InOutQuad, 0.5f, m_home);
            }
            break;
        case kState_Drift: Start(kTweenCurve_InExpo, 0.9f, at); break;
        case kState_KnockedOff:
            m_savedScale = m_anim->GetScale();
            Start(kTweenCurve_OutQuad, 0.9f, at - tbVector3(side * 30.0f, 0.0f, 0.0f));
            break;
        case kState_StepBack:
            Start(kTweenCurve_OutExpo, m_follower ? 0.55f : 0.5f, at - tbVector3(side * 3.2f, 0.0f, 0.0f));
            break;
        case kState_Dash:
            Start(kTweenCurve_InQuad, m_follower ? 0.25f : 0.3f, at + tbVector3(side * 22.2f, 0.0f, 0.0f));
            break;
        case kState_Leave:
            if (m_side < 1) {
                Start(kTweenCurve_OutQuad, 0.6f, tbVector3(m_offscreen.x, at.y, m_offscreen.z));
            } else {
                Start(kTweenCurve_OutExpo, 1.0f, m_home);
            }
            break;
        case kState_Jump:
            // The tween was set by Jump.
            m_from = at;
            m_to = tbVector3(at.x - side * 3.2f, at.y + m_jumpHeight + 3.5f, at.z);
            break;
        case kState_Land: Start(kTweenCurve_InExpo, m_duration, at + tbVector3(side * 13.2f, 0.0f, 0.0f)); break;
        case kState_Home: Start(kTweenCurve_OutExpo, 0.5f, tbVector3(m_home.x, at.y, at.z)); break;
        default: break;
    }
    m_afterDrift = GetState() == kState_Drift;
}

void BattleArcadeBigAnim::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = GetState();
    if (state == kState_Waiting) return;
    if (state == kState_StepBack && t < 0.3f) return;
    m_tween.Update(dt);
    const f32 eased = m_tween.m_value;
    if (state == kState_Drift) {
        tbVector3 at = GetPosition();
        at.x += 2.0f * dt + eased * 20.0f * dt;
        at.y = m_from.y + 0.2f * std::sin(t * (eased * 10.0f + 25.0f) + f32(m_index) * kBigAnimPhase);
        SetPosition(at);
    } else if (state == kState_KnockedOff && t < kShakeTime) {
        m_shake.Update(dt);
        SetPosition(tbVector3(m_from.x + kBigAnimShakeScale * m_shake.GetOffset().x, m_from.y, m_from.z));
    } else {
        if (state == kState_KnockedOff) m_anim->SetScale(m_savedScale);
        SetPosition(m_from + (m_to - m_from) * eased);
    }
    // A fighter coming in from the other side turns about as it arrives.
    if (state == kState_Enter && m_flipArmed && eased > kBigAnimFlipAt) {
        m_side = 1;
        m_anim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
        m_flipPending = m_flipArmed = false;
    }
    if (!m_tween.IsDone()) return;
    switch (state) {
        case kState_StepBack: m_state.SetState(kState_Dash); break;
        case kState_Dash: m_state.SetState(kState_Leave); break;
        case kState_Jump: m_state.SetState(kState_Land); break;
        case kState_Land: m_state.SetState(kState_Home); break;
        default: break;
    }
}

void BattleArcadeBigAnim::Update(float dt) {
    m_state.Update(dt);
    UpdateComponents(dt);
}
