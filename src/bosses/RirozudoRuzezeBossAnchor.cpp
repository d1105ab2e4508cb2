// The rirozudo boss's anchor attacks and the short moves between his attacks.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeAnchor.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/KnockbackComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kRzkForwardEdge = 12.0f, kRzkDownEdge = 5.0f, kRzkStepEdge = 12.0f;
constexpr f32 kRzkPullDelay = 0.2f;
constexpr f32 kRzkUpWait = 0.6666667f, kRzkUpWaitVariant = 0.16666667f;
constexpr f32 kRzkNearX = 3.2f;
constexpr f32 kRzkHookStuck = 0.3f, kRzkHookNear = 3.0f;
constexpr f32 kRzkDownReelSpeed = 42.0f;
constexpr f32 kRzkDownLanded = 4.8f;
constexpr f32 kRzkMoveTime = 0.9f, kRzkMoveEnd = 0.9f;
constexpr f32 kRzkStepSpeed = 46.0f, kRzkStepSpeedVariant = 54.0f, kRzkStepExtra = 3.0f;
constexpr f32 kRzkFloat = 2.25f, kRzkSink = -2.0f, kRzkAirFallCap = -3.0f;
constexpr f32 kRzkTrailStep = 0.13333334f;
constexpr f32 kRzkDropWait = 0.75f, kRzkLandWait = 0.05f;
enum RirozudoRuzezeBossAnchorSound : int32 { kRzkMoveSound_Dash = 243, kRzkMoveSound_AnchorReady = 428 };

}  // namespace

bool RirozudoRuzezeBoss::SpawnAnchorIfDue(const tbVector3& direction, bool clearAttack) {
    if (m_anchor.Get() || !m_pAnim || !GetEnv()) return false;
    const int32 next = m_pAnim->PeekFrameAfter(m_state.GetDeltaTime());
    if (!m_pAnim->GetBoolNode("shoot", false, next)) return false;
    tbVector3 base =
        m_pAnim->HasNode("gun_point") ? m_pAnim->GetNodePosition("gun_point") : tbVector3(1.2f, 1.6f, 0.0f);
    auto* anchor = new RirozudoRuzezeAnchor(GetEnv(), this, base, direction, kAnchorLinks, KnightBundle());
    if (clearAttack) anchor->GetCombat().ClearAttackMask();
    GetEnv()->AddActor(anchor);
    m_anchor.Set(anchor);
    m_hitSinceShot = false;
    return true;
}

bool RirozudoRuzezeBoss::PullIsBlocked(RirozudoRuzezeAnchor* anchor) {
    if (!m_pBody || anchor->GetStateComponent().GetTimeInState() <= kRzkPullDelay * 2.0f) return false;
    const tbVector3& d = anchor->GetDirection();
    const bool blocked = d.y != 0.0f ? m_pBody->IsBlockedVertically(d.y) : m_pBody->IsBlockedHorizontally(d.x);
    if (!blocked) return false;
    // Something stands between the knight and his anchor: he lets it go home instead.
    anchor->ReelIn(kAnchorSpeed * 2.0f);
    return true;
}

bool RirozudoRuzezeBoss::EnterAnchor(int32 state) {
    const f32 cx = CameraX(), w = HalfViewWidth();
    const f32 x = GetPosition().x;
    switch (state) {
        case kRzk_AnchorForward:
            if ((IsFacingLeft() && x <= cx - kRzkForwardEdge) || (!IsFacingLeft() && x >= cx + kRzkForwardEdge)) {
                TurnToward(cx);
            }
            PlaySound(kRzkMoveSound_AnchorReady);
            if (IsOnGround()) {
                Play("shootFwdAnchor", 1);
            } else {
                Play("shootFwdAirAnchor", 1);
                SetVelocity(tbVector3());
                SetGravity(0.0f);
            }
            return true;
        case kRzk_AnchorUp:
        case kRzk_HookUp:
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            Play("shootUpAnchor", 1);
            if (state == kRzk_AnchorUp) PlaySound(kRzkMoveSound_AnchorReady);
            return true;
        case kRzk_AnchorDown:
        case kRzk_HookDown:
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            Play("shootDownAnchor", 1);
            if (state == kRzk_AnchorDown) {
                PlaySound(kRzkMoveSound_AnchorReady);
                if (x <= cx - (w - kRzkDownEdge) || x >= cx + (w - kRzkDownEdge)) TurnToward(cx);
            }
            return true;
        case kRzk_Step:
        case kRzk_CloseIn:
        case kRzk_Retreat: {
            m_moveStart = GetPosition();
            if (state == kRzk_Step) {
                const bool atEdge = (IsFacingLeft() && x <= cx - (w - kRzkStepEdge)) ||
                                    (!IsFacingLeft() && x >= cx + (w - kRzkStepEdge));
                Play(atEdge ? "moveBack" : "moveFwd");
            } else if (state == kRzk_CloseIn) {
                const tbVector3 target = GetTarget() ? GetTargetPosition() : GetPosition();
                m_moveTarget = tbVector3(CloseInTargetX(target.x, cx, w), m_moveStart.y, m_moveStart.z);
                TurnToward(m_moveTarget.x);
                Play("moveFwd");
            } else {
                TurnToward(cx);
                m_moveTarget = tbVector3(RetreatTargetX(IsFacingLeft(), cx, w), m_moveStart.y, m_moveStart.z);
                Play("moveBack");
            }
            PlaySound(kRzkMoveSound_Dash);
            m_tweenA.m_begin = 0.0f;
            m_tweenA.m_change = 1.0f;
            m_tweenA.Start(kTweenCurve_OutCubic, kRzkMoveTime);
            m_bubbleTimer = 0.0f;
            return true;
        }
        case kRzk_Drop: Play("moveDown"); return true;
        case kRzk_Land:
            SetVelocityX(0.0f);
            Play("idle");
            return true;
        default: return false;
    }
}

bool RirozudoRuzezeBoss::UpdateAnchor(int32 state, f32 dt) {
    switch (state) {
        case kRzk_AnchorForward: UpdateForwardAnchor(); return true;
        case kRzk_AnchorUp: UpdateUpAnchor(); return true;
        case kRzk_AnchorDown: UpdateDownAnchor(false); return true;
        case kRzk_HookUp: UpdateHook(true); return true;
        case kRzk_HookDown: UpdateHook(false); return true;
        case kRzk_Step:
        case kRzk_CloseIn:
        case kRzk_Retreat: UpdateMove(state, dt); return true;
        case kRzk_Drop:
            if (IsOnGround()) {
                m_state.SetState(kRzk_Land);
            } else if (m_state.GetTimeInState() > kRzkDropWait && m_counterA > 0) {
                --m_counterA;
                m_state.SetState(IsTargetInRangeX(kRzkNearX, false) ? kRzk_Step : kRzk_CloseIn);
            }
            return true;
        case kRzk_Land:
            if (m_state.GetTimeInState() > kRzkLandWait) {
                FaceTarget(0.0f);
                m_state.SetState(kRzk_Idle);
            }
            return true;
        default: return false;
    }
}

void RirozudoRuzezeBoss::UpdateForwardAnchor() {
    const bool air = IsPlaying("shootFwdAirAnchor");
    if (IsPlaying("shootFwdAnchor") || air) {
        SpawnAnchorIfDue(MakeFacingVector(1.0f, 0.0f), false);
        if (HasFinished(air ? "shootFwdAirAnchor" : "shootFwdAnchor")) Play(air ? "shootFwdAirHold" : "shootFwdHold");
        return;
    }
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (!anchor || anchor->IsDone()) {
        m_state.SetState(IsOnGround() ? kRzk_Idle : kRzk_Drop);
        return;
    }
    if (anchor->IsPulling()) {
        if (PullIsBlocked(anchor)) return;
        Play("shootFwdAirHold");
        if (m_pBody && anchor->GetStateComponent().GetTimeInState() > kRzkPullDelay) {
            m_pBody->AddMovementX(ApplyFacing(kAnchorSpeed));
        }
        return;
    }
    const f32 stuck = anchor->GetStuckTime();
    const bool early = IsOnGround() && stuck > 0.0f && m_hitSinceShot;
    if (stuck < ForwardAnchorWait(GetCampaign()) && !early) return;
    if (stuck <= 0.0f) return;
    const tbVector3 from = GetTarget() ? GetVectorFromTarget() : tbVector3();
    m_pull = DecideForwardPull(!IsOnGround(), m_hitSinceShot, from, GetCampaign(), IsAltCampaign(),
                               (tbRandom::Next() & 1) == 0);
    if (!IsOnGround()) m_counterA = 0;
    if (m_pull) {
        anchor->StartPull();
    } else {
        anchor->ReelIn(kAnchorSpeed);
    }
}

void RirozudoRuzezeBoss::UpdateUpAnchor() {
    if (IsPlaying("shootUpAnchor")) {
        SpawnAnchorIfDue(tbVector3(0.0f, 1.0f, 0.0f), false);
        if (HasFinished("shootUpAnchor")) Play("shootUpHold");
        return;
    }
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (!anchor) {
        m_state.SetState(kRzk_Idle);
        return;
    }
    const bool variant = IsAltCampaign();
    if (anchor->IsDone()) {
        if (!m_pull) {
            m_state.SetState(kRzk_Idle);
            return;
        }
        m_counterA = variant ? 0 : 1;
        m_state.SetState(IsTargetInRangeX(kRzkNearX, false) ? kRzk_Step : kRzk_CloseIn);
        return;
    }
    if (anchor->IsPulling()) {
        if (PullIsBlocked(anchor)) return;
        Play("moveUp");
        if (m_pBody && anchor->GetStateComponent().GetTimeInState() > kRzkPullDelay) {
            m_pBody->AddMovementY(kAnchorSpeed);
        }
        return;
    }
    const f32 stuck = anchor->GetStuckTime();
    if (stuck <= 0.0f) return;
    if (stuck < (variant ? kRzkUpWaitVariant : kRzkUpWait) && !m_hitSinceShot) return;
    m_pull = variant || (tbRandom::Next() % 10) < 7;
    if (m_pull) {
        anchor->StartPull();
    } else {
        anchor->ReelIn(kAnchorSpeed);
    }
}

void RirozudoRuzezeBoss::UpdateDownAnchor(bool scripted) {
    if (IsPlaying("shootDownAnchor")) {
        const bool made = SpawnAnchorIfDue(tbVector3(0.0f, -1.0f, 0.0f), false);
        if (made && scripted) {
            GetAnchor()->SetOffScreenStop(false);
            GetAnchor()->SetSandPuff(true);
        }
        if (HasFinished("shootDownAnchor")) Play("shootDownHold");
        return;
    }
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (!anchor) {
        m_state.SetState(scripted ? kRzk_ScriptIdle : kRzk_Drop);
        return;
    }
    const bool variant = IsAltCampaign();
    if (anchor->IsDone()) {
        if (scripted) {
            m_state.SetState(kRzk_ScriptIdle);
        } else if (m_pull) {
            m_state.SetState(kRzk_Idle);
        } else {
            m_state.SetState(IsTargetInRangeX(kRzkNearX, false) ? kRzk_Step : kRzk_CloseIn);
        }
        return;
    }
    if (anchor->IsPulling()) {
        if (IsOnGround() && std::fabs(anchor->GetPosition().y - GetPosition().y) >= kRzkDownLanded) {
            m_state.SetState(scripted ? kRzk_ScriptIdle : kRzk_Step);
            return;
        }
        if (PullIsBlocked(anchor)) return;
        Play("moveDown");
        if (m_pBody) m_pBody->AddMovementY(scripted ? -42.5f : -kAnchorSpeed);
        return;
    }
    const f32 stuck = anchor->GetStuckTime();
    if (scripted) {
        if (stuck >= 0.16666667f) anchor->StartPull();
        return;
    }
    if (stuck <= 0.0f || stuck < (variant ? kRzkUpWaitVariant : kRzkUpWait)) return;
    if (m_counterA > 0 && !variant) {
        --m_counterA;
        m_pull = false;
        anchor->ReelIn(kRzkDownReelSpeed);
    } else {
        m_pull = true;
        anchor->StartPull();
    }
}

void RirozudoRuzezeBoss::UpdateHook(bool up) {
    const char* shot = up ? "shootUpAnchor" : "shootDownAnchor";
    if (IsPlaying(shot)) {
        SpawnAnchorIfDue(tbVector3(0.0f, up ? 1.0f : -1.0f, 0.0f), true);
        if (HasFinished(shot)) Play(up ? "shootUpHold" : "shootDownHold");
        return;
    }
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (!anchor || anchor->IsDone()) {
        if (up) {
            const bool near = IsAnyPlayerNear(kRzkHookNear);
            if (near) m_counterA = 1;
            m_state.SetState(near ? kRzk_Step : kRzk_HookDown);
        } else {
            m_counterA = 0;
            m_state.SetState(kRzk_IntroReveal);
        }
        return;
    }
    if (anchor->IsPulling()) {
        if (PullIsBlocked(anchor)) return;
        Play(up ? "moveUp" : "moveDown");
        const bool due = !up || anchor->GetStateComponent().GetTimeInState() > kRzkPullDelay;
        if (due && m_pBody) m_pBody->AddMovementY((up ? kAnchorSpeed : -kAnchorSpeed));
        return;
    }
    if (anchor->GetStuckTime() >= kRzkHookStuck) anchor->StartPull();
}

void RirozudoRuzezeBoss::UpdateMove(int32 state, f32 dt) {
    const f32 d = IsPlaying("moveBack") ? -ApplyFacing(1.0f) : ApplyFacing(1.0f);
    bool blocked = false;
    m_tweenA.Update(dt);
    const f32 v = m_tweenA.m_value;
    if (state == kRzk_Step) {
        const f32 speed = IsAltCampaign() ? kRzkStepSpeedVariant : kRzkStepSpeed;
        const f32 knock = m_knockback ? m_knockback->GetSpeed() : 0.0f;
        SetVelocityX(((1.0f - v) * speed + kRzkStepExtra) * d - knock);
        blocked = m_pBody && m_pBody->IsBlockedHorizontally(d);
    } else {
        tbVector3 at = m_moveStart + (m_moveTarget - m_moveStart) * v;
        at.z = GetPosition().z;
        SetPosition(at);
    }
    const int32 previous = m_state.GetPreviousState();
    if (v < kRzkMoveEnd && !blocked) {
        SetVelocityY(previous == kRzk_AnchorUp && m_pull ? kRzkSink : kRzkFloat);
        m_bubbleTimer -= dt;
        if (m_bubbleTimer <= 0.0f) {
            m_bubbleTimer = kRzkTrailStep;
            SpawnTrailBubble(d);
        }
        return;
    }
    if (IsOnGround()) {
        SetVelocityX(0.0f);
        m_state.SetState(kRzk_Idle, true);
        return;
    }
    if (previous == kRzk_HookUp) {
        m_state.SetState(kRzk_HookDown);
    } else if (previous == kRzk_AnchorUp || previous == kRzk_AnchorDown) {
        m_state.SetState(kRzk_AnchorDown);
    }
    const tbVector3 velocity = GetVelocity();
    if (velocity.y < kRzkAirFallCap) SetVelocityY(kRzkAirFallCap);
}
