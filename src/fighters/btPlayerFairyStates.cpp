#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAIBrain.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbStateComponent.h"

namespace {

constexpr uint32 kFairyInPermissions = 0x10400080u, kFairyOutPermissions = 0x10401080u;
constexpr uint32 kFairyFlyPermissions = 0x400000u, kBubblePermissions = 0x10000080u;
constexpr f32 kFairyTransformTime = 0.75f;
constexpr f32 kFairyTransformFall = -34.0f;
constexpr f32 kFairyTransformInvulnerability = 2.0f, kFairyOutInvulnerability = 0.4f;
constexpr int32 kFairyTransformPalette = 961;
constexpr int32 kFairyOutSounds[2] = {111, 106};
constexpr f32 kFairyFormTime = 10.0f;
// Flight: the steering acceleration, a little less right after a dash, the top speed and the
// decay toward rest with nothing held.
constexpr f32 kFairyAccel = 27.75f, kFairyAccelAfterDash = 25.0f, kFairyAfterDashTime = 0.2f;
constexpr f32 kFairyTopSpeed = 8.5f, kFairyDecay = 16.0f;
/// Off the view's top or bottom edge the fairy turns back, losing a quarter of its speed.
constexpr f32 kFairyBounce = -0.75f;
// The dash: a burst along the held direction that slows to rest over its tween.
constexpr f32 kFairyDashSpeed = 34.75f, kFairyDashTime = 0.5f, kFairyDashHurtTime = 1.0f / 3.0f;
constexpr f32 kFairyDashTweenDelay = 0.1333333f, kFairyDashLockTime = 0.4666667f;
constexpr uint32 kFairyDashMaskBits = 0xEu;
constexpr int32 kFairyDashSound = 243;
constexpr f32 kFairyDashBox = 0.55f, kFairyBodyBox = 0.9f;
// Knock-back in the small form and the burst.
constexpr f32 kFairyHurtDecay = 25.0f;
constexpr int32 kFairyHurtSound = 306;
constexpr f32 kFairyRecoverTime = 1.0f / 15.0f;
constexpr f32 kFairyOutRise = 30.0f;
constexpr f32 kFairyBubbleDepth = -4.45f, kFairyBubbleLeaveDepth = 1.0f;

f32 FairyDecay(f32 v, f32 amount) {
    if (v > 0.0f) return std::fmax(0.0f, v - amount);
    return std::fmin(0.0f, v + amount);
}

f32 FairyClamp(f32 v) { return std::fmax(-kFairyTopSpeed, std::fmin(kFairyTopSpeed, v)); }

/// After a burst the fighter continues into its stored state, unless that is no state to resume.
bool IsNoResumeState(int32 state) {
    return state == -1 || state == 45 || state == 46 || state == 27 || state == 28 || state == 29;
}

}  // namespace

bool btPlayer::IsFairyDashLocked() const {
    return m_state.GetPreviousState() == kStateFairyDash && m_state.GetTimeInState() < kFairyDashLockTime;
}

void btPlayer::StartFairyTransform(uint32 permissions) {
    m_flags.SetFlagWord(permissions);
    m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kFairyTransformFall;
    if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_speedX = 0.0f;
    m_runBoostTime = 0.0f;
    SetCompanionShown(false);
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    m_fairyVelocity = tbVector3();
    m_invulnTime = kFairyTransformInvulnerability;
    SetSpritePalette(kFairyTransformPalette);
    m_pushHandling = false;
}

bool btPlayer::EnterFairyState(int32 state) {
    switch (state) {
        case kStateFairyTransformIn: StartFairyTransform(kFairyInPermissions); return true;
        case kStateFairyTransformOut:
            StartFairyTransform(kFairyOutPermissions);
            PlaySound(kFairyOutSounds[0]);
            PlaySound(kFairyOutSounds[1]);
            return true;
        case kStateFairyFly:
            m_flags.SetFlagWord(kFairyFlyPermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            SetBodyGravity(0.0f);
            if (m_state.GetPreviousState() != kStateFairyDash) m_fairyVelocity = tbVector3();
            return true;
        case kStateFairyDash: {
            m_flags.SetFlagWord(kFairyFlyPermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            SetBodyGravity(0.0f);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            m_fairyVelocity = tbVector3();
            m_fairyDashStart = GetPosition();
            tbVector3 dir(0.0f, 0.0f, 0.0f);
            if (IsUpHeld()) dir.y = 1.0f;
            if (IsDownHeld()) dir.y = -1.0f;
            if (IsHoldingLeft()) {
                dir.x = -1.0f;
                FaceLeft();
            } else if (IsHoldingRight()) {
                dir.x = 1.0f;
                FaceRight();
            }
            const f32 length = dir.Length();
            m_fairyDashEnd = length > 0.0f ? dir * (1.0f / length) : tbVector3(IsFacingLeft() ? -1.0f : 1.0f, 0.0f, 0.0f);
            m_combat.SetAttackEnabled(true);
            m_combat.SetAttack(GetFairyAttack());
            m_combat.SetAttackMask(m_combat.GetAttackMask() | kFairyDashMaskBits);
            PlaySound(kFairyDashSound);
            m_bodyHitBox.SetHalfExtents(tbVector3(kFairyDashBox, kFairyDashBox, m_bodyHitBox.GetSize().z * 0.5f));
            return true;
        }
        case kStateFairyRecover: EndInvulnerability(); return true;
        case kStateFairyHurt:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            PlaySound(kFairyHurtSound);
            m_fairyVelocity = tbPhysicsUtils::GetBodyVelocity(m_body);
            SetBodyGravity(0.0f);
            return true;
        case kStateBubbleTrapped:
            m_flags.SetFlagWord(kBubblePermissions);
            m_savedMaxFallSpeed = m_maxFallSpeed;
            m_maxFallSpeed = kFairyTransformFall;
            SetCompanionShown(false);
            m_speedX = 0.0f;
            m_outOfPlay = true;
            SetBodyGravity(0.0f);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            m_invulnTime = kFairyTransformInvulnerability;
            if (!m_fairyForm) EnterFairyForm(true);
            if (m_anim) {
                SetSpriteDepth(kFairyBubbleDepth);
                m_anim->PlaySequence("turn", 1, 0.0f, false);
                m_anim->SetVisible(true);
            }
            return true;
        default: return false;
    }
}

bool btPlayer::UpdateFairyState(int32 state) {
    const f32 dt = GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kStateFairyTransformIn:
            if (t >= kFairyTransformTime) {
                if (!m_fairyForm) EnterFairyForm(true);
                m_fairyTime = kFairyFormTime;
                RequestState(kStateFairyFly);
            }
            return true;
        case kStateFairyTransformOut:
            if (t >= kFairyTransformTime) RequestState(kStateJumpRise);
            return true;
        case kStateFairyFly: UpdateFairyFlight(dt); return true;
        case kStateFairyDash: {
            // The dash may hit again each frame while it hurts.
            if (t > kFairyDashHurtTime) m_combat.SetAttackMask(0);
            const f32 top = GetViewTopLimit();
            if (m_fairyDashHold <= 0.0f) {
                if (m_fairyDashEnd.y > 0.0f && GetPosition().y > top) m_fairyDashEnd.y = -m_fairyDashEnd.y;
            } else {
                m_fairyDashHold -= dt;
            }
            const f32 progress = std::fmax(0.0f, t - kFairyDashTweenDelay) / (kFairyDashTime - kFairyDashTweenDelay);
            const f32 speed = (1.0f - std::fmin(progress, 1.0f)) * kFairyDashSpeed;
            tbPhysicsUtils::SetBodyVelocity(m_body, m_fairyDashEnd * speed);
            if (t >= kFairyDashTime) RequestState(kStateFairyFly);
            return true;
        }
        case kStateFairyRecover:
            if (t > kFairyRecoverTime) {
                if (IsNoResumeState(m_stateAfterRecover)) m_stateAfterRecover = 0;
                RequestState(m_stateAfterRecover);
            }
            return true;
        case kStateFairyHurt:
            m_fairyVelocity.x = FairyDecay(m_fairyVelocity.x, kFairyHurtDecay * dt);
            m_fairyVelocity.y = FairyDecay(m_fairyVelocity.y, kFairyHurtDecay * dt);
            tbPhysicsUtils::SetBodyVelocity(m_body, m_fairyVelocity);
            if (m_recoveryWindow > 0.0f) m_recoveryWindow = 1.5f;
            // A fairy always flies on after its knock-back, never stands or falls.
            if (t > m_hitStunTime) RequestState(kStateFairyFly);
            return true;
        case kStateBubbleTrapped:
            SetSpriteDepth(kFairyBubbleDepth);
            return true;
        default: return false;
    }
}

void btPlayer::UpdateFairyFlight(f32 dt) {
    const bool afterDash = m_state.GetPreviousState() == kStateFairyDash && m_state.GetTimeInState() < kFairyAfterDashTime;
    const f32 accel = afterDash ? kFairyAccelAfterDash : kFairyAccel;
    tbVector3& v = m_fairyVelocity;
    if (IsUpHeld())
        v.y = FairyClamp(v.y + accel * dt);
    else if (IsDownHeld())
        v.y = FairyClamp(v.y - accel * dt);
    else
        v.y = FairyDecay(v.y, kFairyDecay * dt);
    if (IsHoldingLeft()) {
        v.x = FairyClamp(v.x - accel * dt);
        FaceLeft();
    } else if (IsHoldingRight()) {
        v.x = FairyClamp(v.x + accel * dt);
        FaceRight();
    } else {
        v.x = FairyDecay(v.x, kFairyDecay * dt);
    }
    if (v.y > 0.0f && GetPosition().y > GetViewTopLimit()) v.y *= kFairyBounce;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (IsAttackPressed() && !IsFairyDashLocked()) {
        if (m_recoveryWindow > 0.0f) {
            m_stateAfterRecover = kStateFairyDash;
            RequestState(kStateFairyRecover);
        } else {
            RequestState(kStateFairyDash);
        }
    }
}

bool btPlayer::ExitFairyState(int32 left) {
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateFairyTransformIn:
            if (m_brain) m_brain->Reset();
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            SetCompanionShown(true);
            m_pushHandling = true;
            return true;
        case kStateFairyTransformOut:
            m_invulnTime = kFairyOutInvulnerability;
            ApplyGravity();
            if (m_fairyForm) LeaveFairyForm();
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, kFairyOutRise, 0.0f));
            ResetAttackMask();
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            SetCompanionShown(true);
            m_pushHandling = true;
            if (m_brain) m_brain->Reset();
            return true;
        case kStateFairyFly:
            if (next != kStateFairyDash && next != kStateFairyFly && next != kStateFairyHurt &&
                next != kStateFairyRecover && next != kStateBubbleTrapped) {
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            }
            return true;
        case kStateFairyDash:
            m_combat.SetAttackMask(0);
            m_bodyHitBox.SetHalfExtents(tbVector3(kFairyBodyBox, kFairyBodyBox, kFairyBodyBox));
            m_fairyVelocity = tbPhysicsUtils::GetBodyVelocity(m_body) * 0.0f;
            if (!IsSpecialStateId(next)) ResetAttackMask();
            return true;
        case kStateFairyHurt:
            SetCompanionShown(true);
            m_speedX = 0.0f;
            return true;
        case kStateBubbleTrapped:
            m_outOfPlay = false;
            if (m_anim) SetSpriteDepth(kFairyBubbleLeaveDepth);
            return true;
        case kStateFairyRecover: return true;
        default: return false;
    }
}
