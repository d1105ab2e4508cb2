// The companion's reactions to its owner and to itself: being hit (24, 64), the owner's defeat
// (25, 65, 66, 67), the owner's scripted scenes and the entrance after them (26, 27), sitting and
// resting beside the owner (28, 34), a scene's scripted move (29) and the owner's celebration (30).

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kFairyFollowerOwnerStatesCurveEase = 1, kFairyFollowerOwnerStatesCurveTurn = 17,
                 kFairyFollowerOwnerStatesCurveBob = 18, kFairyFollowerOwnerStatesCurveLinear = 40;
constexpr int32 kFairyFollowerOwnerStatesPoofEffect = 0, kFairyFollowerOwnerStatesTeleportEffect = 39;
constexpr int32 kFairyFollowerOwnerStatesSound_Hurt = 212, kFairyFollowerOwnerStatesSound_PhaseOut = 211,
                kFairyFollowerOwnerStatesSound_JumpIn = 308, kFairyFollowerOwnerStatesSound_Land = 309;
constexpr int32 kFairyFollowerOwnerStatesSound_Reveal = 247, kFairyFollowerOwnerStatesSound_DashJapanese = 197,
                kFairyFollowerOwnerStatesSound_Dash = 240;
constexpr f32 kHurtShake = 0.6f, kHurtHide = 6.5f;
constexpr f32 kFairyFollowerOwnerStatesDashSpeed = 9.0f;
constexpr f32 kRestCoopShift = 4.32f;

f32 Jitter(f32 half) { return tbRandom::Range(-half, half); }

tbVector3 FairyFollowerOwnerStatesBlend(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

}  // namespace

// --- Shared by the reaction states ------------------------------------------------------------

tbVector3 FairyFollower::OwnerPoint() const {
    const Player* owner = GetOwner();
    return owner ? owner->GetPosition() + m_followOffset : GetPosition();
}

f32 FairyFollower::OwnerHalfHeight() const {
    const Player* owner = GetOwner();
    return (owner && owner->GetBody()) ? owner->GetBody()->GetHalfExtents().y : 0.0f;
}

bool FairyFollower::RunOwnerCheck() {
    const Player* owner = GetOwner();
    if (!owner || owner->IsInDeathState() || owner->IsPlayingDead()) return false;
    ReturnToFollow();
    m_attentionCooldown = tbRandom::Range(2.0f, 10.0f);
    return true;
}

void FairyFollower::PutBehindOwner() {
    Player* owner = GetOwner();
    if (!owner) return;
    SetPosition(OwnerPoint() + owner->MakeFacingVector(-2.8f, 1.4f));
    FaceActor(*owner);
}

void FairyFollower::EnterOwnerReaction(int32 state) {
    switch (state) {
        case kFairyState_Hurt: EnterHurt(); break;
        case kFairyState_OwnerDown: EnterOwnerDown(); break;
        case kFairyState_HiddenScripted: m_pAnim->SetVisible(false); break;
        case kFairyState_Entrance: EnterEntrance(); break;
        case kFairyState_SitBeside: EnterSitBeside(); break;
        case kFairyState_ScriptedMove:
            m_moveFrom = GetPosition();
            FaceTowardX(m_moveTo.x);
            m_turnTween.Start(kFairyFollowerOwnerStatesCurveLinear, 3.0f);
            break;
        case kFairyState_Celebrate: EnterCelebrate(); break;
        case kFairyState_Rest: EnterRest(); break;
        case kFairyState_Phase: EnterPhase(); break;
        case kFairyState_HiddenWait: EnterHiddenWait(); break;
        case kFairyState_OwnerDownDash: EnterDash(true); break;
        case kFairyState_DashAtPoint: EnterDash(false); break;
        default: break;
    }
}

void FairyFollower::UpdateOwnerReaction(int32 state) {
    switch (state) {
        case kFairyState_Hurt: UpdateHurt(); break;
        case kFairyState_OwnerDown: UpdateOwnerDown(); break;
        case kFairyState_HiddenScripted: UpdateHiddenScripted(); break;
        case kFairyState_Entrance: UpdateEntrance(); break;
        case kFairyState_SitBeside: UpdateSitBeside(); break;
        case kFairyState_ScriptedMove:
            m_turnTween.Update(StateStep());
            SetPosition(FairyFollowerOwnerStatesBlend(m_moveFrom, m_moveTo, m_turnTween.m_value));
            break;
        case kFairyState_Celebrate: UpdateCelebrate(); break;
        case kFairyState_Rest: UpdateRest(); break;
        case kFairyState_Phase: UpdatePhase(); break;
        case kFairyState_HiddenWait: UpdateHiddenWait(); break;
        case kFairyState_OwnerDownDash: UpdateDash(true); break;
        case kFairyState_DashAtPoint: UpdateDash(false); break;
        default: break;
    }
}

// --- 24: the ghost struck by a phasing attack --------------------------------------------------

void FairyFollower::EnterHurt() {
    m_pAnim->PlaySequence("death", -1, 1.0f, false);
    m_pAnim->SetVisible(true);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    PlaySound(kFairyFollowerOwnerStatesSound_Hurt, 0.8f, 0.1f);
}

void FairyFollower::UpdateHurt() {
    tbVector3 offset = m_pAnim->GetOffset();
    offset.x = Jitter(0.2f);
    m_pAnim->SetOffset(offset);
    if (m_stateMachine.GetTimeInState() <= kHurtShake) return;
    tbEnv* env = GetEnv();
    if (env) DebrisEffect::SpawnBurst(env, GetPosition());
    SpawnTypedEffect(kFairyFollowerOwnerStatesPoofEffect, 0.0f);
    m_hideTimer = kHurtHide;
    m_stateMachine.SetState(kFairyState_HiddenWait);
}

// --- 25: the owner is down ---------------------------------------------------------------------

void FairyFollower::EnterOwnerDown() {
    switch (m_kind) {
        case kKind_Skeleton:
            PlayOnce("poof");
            SpawnTypedEffect(kFairyFollowerOwnerStatesPoofEffect, 0.0f);
            break;
        case kKind_Devove: PlayLoop("icon"); break;
        case kKind_Devedid: PlayLoop("laugh"); break;
        case kKind_Zova: PlayLoop("freakOut"); break;
        default: PlayOnce("death"); break;
    }
}

void FairyFollower::UpdateOwnerDown() {
    const f32 t = m_stateMachine.GetTimeInState();
    switch (m_kind) {
        case kKind_Skeleton:
            if (IsAnimFinished()) SetFlag(kFlag_DestroyPending);
            return;
        case kKind_Devove:
            m_pAnim->SetOffset(tbVector3(Jitter(0.2f), Jitter(0.2f), m_pAnim->GetOffset().z));
            if (m_stateMachine.PassedTime(0.5f)) SpawnTypedEffect(kFairyFollowerOwnerStatesTeleportEffect, -0.5f);
            if (t > 0.6f) {
                m_pAnim->SetVisible(false);
                m_stateMachine.SetState(kFairyState_HiddenWait, true);
            }
            return;
        case kKind_Devedid:
            if (t <= 5.0f) {
                RunOwnerCheck();
            } else {
                m_stateMachine.SetState(kFairyState_HiddenWait, true);
            }
            return;
        case kKind_Zova:
            // Walks to and fro in its panic, turning on every fourth frame.
            if (m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() % 4 == 0) FlipFacing();
            MoveByVelocity(tbVector3(ApplyFacing(4.0f), 0.0f, 0.0f));
            if (t <= 5.0f) {
                RunOwnerCheck();
            } else {
                m_stateMachine.SetState(kFairyState_HiddenWait, true);
            }
            return;
        default: break;
    }
    if (m_pAnim->GetFrame() < 2) {
        MoveByVelocity(tbVector3(0.0f, -1.0f, 0.0f));
    } else {
        const f32 sides[2] = {0.14f, -0.14f};
        for (int32 i = 0; i < 2; ++i) {
            tbParticleEffectComponent* drops = m_pSweatDrops[i];
            if (!drops) continue;
            drops->SetEmitting(m_pAnim->IsVisible());
            drops->SetOffset(tbVector3(ApplyFacing(0.5f) + sides[i], 0.6f, -0.8f));
        }
    }
    if (IsAnimFinished() && t > 5.0f) {
        m_stateMachine.SetState(kFairyState_HiddenWait, true);
    } else {
        RunOwnerCheck();
    }
}

// --- 26, 27: hidden while the owner plays a scene, then the entrance -------------------------

void FairyFollower::UpdateHiddenScripted() {
    m_pAnim->SetVisible(false);
    Player* owner = GetOwner();
    if (!owner || owner->IsInScriptedState()) return;
    PutBehindOwner();
    m_stateMachine.SetState(kFairyState_Entrance);
}

void FairyFollower::EnterEntrance() {
    PlayOnce("introJumpIn", 1.15f, true);
    m_moveTo = GetPosition();
    m_moveFrom = GetPosition();
    m_pAnim->SetVisible(false);
    Player* owner = GetOwner();
    if (owner) {
        m_moveTo.y = owner->GetPosition().y + 2.0f * m_followOffset.y - OwnerHalfHeight();
        m_moveFrom.y = m_moveTo.y;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_kind) {
        case kKind_Gorvin: {
            const bool onScreen = camera && camera->IsPointOnScreen(m_moveTo.x, m_moveTo.y, m_moveTo.z, 0.0f, false);
            m_bIntroSilent = !onScreen;
            if (onScreen) PlaySound(kFairyFollowerOwnerStatesSound_JumpIn, 0.6f, 0.02f);
            break;
        }
        case kKind_Devove:
            SpawnTypedEffect(kFairyFollowerOwnerStatesTeleportEffect, -0.5f);
            PlayLoop("idle");
            break;
        case kKind_Devedid:
            m_blinkTimer2 = 0.05f;
            m_bBlinkOn = true;
            PlayOnce("intro");
            SetPosition(m_moveTo);
            if (m_pIntroAnim) m_pIntroAnim->SetVisible(true);
            break;
        case kKind_Zova:
            if (owner) {
                m_moveTo.y = owner->GetPosition().y + m_followOffset.y - OwnerHalfHeight();
                m_moveFrom.y = m_moveTo.y;
            }
            PlayLoop("fallFloat");
            break;
        default: break;
    }
}

void FairyFollower::UpdateEntrance() {
    const f32 t = m_stateMachine.GetTimeInState();
    const bool settled = m_stateMachine.GetUpdateCount() > 2;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    switch (m_kind) {
        case kKind_Gorvin: {
            // A hop in from the edge of the view behind it.
            const tbVector3 edge = IsFacingLeft() ? view.GetMax() : view.GetMin();
            const f32 back = ApplyFacing(-5.0f);
            const tbVector3 start = edge + tbVector3(back, back, back);
            if (m_stateMachine.PassedTime(0.46f) && !m_bIntroSilent)
                PlaySound(kFairyFollowerOwnerStatesSound_Land, 0.6f, 0.2f);
            const f32 p = Clamp01(t * 1.15f / 0.8f);
            tbVector3 at = FairyFollowerOwnerStatesBlend(start, m_moveTo, p);
            at.y = m_moveTo.y + std::fabs(std::sin(p * kPi) * 4.0f);
            SetPosition(at);
            if (settled) m_pAnim->SetVisible(true);
            if (IsAnimFinished()) ReturnToFollow();
            break;
        }
        case kKind_Devove:
            if (t >= 0.15f) m_pAnim->SetVisible(true);
            if (t > 0.6f) ReturnToFollow();
            break;
        case kKind_Devedid:
            SetPosition(m_moveTo);
            if (m_pAnim->GetFrame() == 0 && settled) {
                m_blinkTimer2 -= StateStep();
                if (m_blinkTimer2 <= 0.0f) {
                    m_blinkTimer2 = 0.06f;
                    m_bBlinkOn = !m_bBlinkOn;
                    if (m_pIntroAnim) m_pIntroAnim->SetVisible(m_bBlinkOn);
                    m_pAnim->GetRenderObject().m_tint = m_bBlinkOn ? kWhite : kBlack;
                }
                m_pAnim->SetVisible(true);
            } else if (m_pAnim->GetFrame() >= 1) {
                m_pAnim->SetVisible(true);
                m_pAnim->GetRenderObject().m_tint = kWhite;
                if (m_pIntroAnim) m_pIntroAnim->SetVisible(false);
            }
            if (IsAnimFinished()) ReturnToFollow();
            break;
        case kKind_Zova: {
            // A float down from above the view.
            tbVector3 start = GetPosition();
            start.y = view.GetMax().y + 4.8f;
            const f32 p = Clamp01(t / 0.6f);
            SetPosition(FairyFollowerOwnerStatesBlend(start, m_moveTo, p));
            if (settled) m_pAnim->SetVisible(true);
            m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, m_pAnim->GetOffset().z));
            if (p < 1.0f) break;
            if (m_pAnim->IsPlaying("fallFloat")) PlayOnce("fallFloatLand");
            if (m_pAnim->IsPlaying("fallFloatLand") && m_pAnim->GetFrame() < 2) {
                m_pAnim->SetOffset(tbVector3(Jitter(0.15f), Jitter(0.15f), m_pAnim->GetOffset().z));
            }
            if (IsAnimFinished()) {
                if (FinishedPlaying("fallFloatLandReveal")) {
                    ReturnToFollow();
                } else {
                    PlayOnce("fallFloatLandReveal");
                    PlaySound(kFairyFollowerOwnerStatesSound_Reveal, 1.0f, 0.0f);
                    // A bundle without the reveal has nothing more to show.
                    if (!m_pAnim->HasSequence("fallFloatLandReveal")) ReturnToFollow();
                }
            }
            break;
        }
        default: break;
    }
}

// --- 28: sitting beside the owner ---------------------------------------------------------------

void FairyFollower::EnterSitBeside() {
    m_pAnim->SetVisible(true);
    PlayLoop(m_kind == kKind_Zova ? "impatient" : (m_kind == kKind_Devove ? "sitIdle" : "locketSit"));
    const tbVector3 beside = m_kind == kKind_Zova ? tbVector3(2.6f, -1.4f, 0.0f) : tbVector3(-2.0f, -6.2f, 0.0f);
    SetPosition(OwnerPoint() + beside);
    FaceLeft();
}

void FairyFollower::UpdateSitBeside() {
    const Player* owner = GetOwner();
    if (owner && !owner->IsInScriptedState()) {
        if (m_kind == kKind_Devove || m_kind == kKind_Zova) {
            ReturnToFollow();
            return;
        }
        if (!m_pAnim->IsPlaying("intro")) PlayOnce("intro");
        if (IsAnimFinished()) ReturnToFollow();
        return;
    }
    if (IsAnimFinished()) ReturnToFollow();
}

// --- 30: the owner celebrates -------------------------------------------------------------------

void FairyFollower::EnterCelebrate() {
    m_turnTween.Start(kFairyFollowerOwnerStatesCurveTurn, m_kind == kKind_Devedid ? 1.6f : 1.2f);
    m_moveFrom = GetPosition();
    const Player* owner = GetOwner();
    m_moveTo = OwnerPoint() + tbVector3(owner ? owner->ApplyFacing(2.5f) : 2.5f, -OwnerHalfHeight(), 0.0f);
    PlayLoop("idle");
}

void FairyFollower::UpdateCelebrate() {
    m_turnTween.Update(StateStep());
    SetPosition(FairyFollowerOwnerStatesBlend(m_moveFrom, m_moveTo, m_turnTween.m_value));
    if (m_turnTween.IsDone()) {
        if (m_kind == kKind_Devedid) {
            if (IsAnimFinished()) {
                if (m_pAnim->IsPlaying("celebrate")) {
                    PlayOnce("celebrateOutro");
                } else if (m_pAnim->IsPlaying("celebrateOutro")) {
                    PlayLoop("celebrateOutroHold");
                }
            }
            if (m_pAnim->IsPlaying("idle")) m_pAnim->PlaySequence("celebrate", 3, 1.0f, true);
        } else if (m_kind == kKind_Zova) {
            if (IsAnimFinished()) {
                if (m_pAnim->IsPlaying("celebrateIntro")) {
                    m_pAnim->PlaySequence("celebrate", 9, 1.0f, true);
                } else if (m_pAnim->IsPlaying("celebrate")) {
                    PlayOnce("celebrateOutro");
                }
            }
            if (m_pAnim->IsPlaying("idle")) PlayOnce("celebrateIntro");
        } else {
            PlayLoop("celebrate");
        }
    }
    const Player* owner = GetOwner();
    if (!owner || !owner->IsDeadOrCelebrating()) ReturnToFollow();
}

// --- 34: resting by the camp fire ---------------------------------------------------------------

void FairyFollower::EnterRest() {
    PlayLoop("idle");
    m_turnTween.Start(kFairyFollowerOwnerStatesCurveBob, 0.8f);
    m_moveFrom = GetPosition();
    const Player* owner = GetOwner();
    m_moveTo = OwnerPoint() + tbVector3(owner ? owner->ApplyFacing(-2.5f) : -2.5f, -OwnerHalfHeight(), 0.0f);
    if (PlayerUtil::GetPlayerActiveCount() > 1 && owner && owner->GetPlayerIndex() == 0) m_moveTo.x += kRestCoopShift;
    if (m_kind == kKind_Devedid) {
        m_moveTo = m_moveTo + tbVector3(4.0f, 0.8f, 0.0f);
        if (PlayerUtil::IsCoop()) {
            m_moveTo = m_moveTo - tbVector3(7.0f, 0.8f, 0.0f);
            m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, 0.1f));
        }
    }
}

void FairyFollower::UpdateRest() {
    m_turnTween.Update(StateStep());
    SetPosition(FairyFollowerOwnerStatesBlend(m_moveFrom, m_moveTo, m_turnTween.m_value));
    if (m_turnTween.IsDone()) {
        PlayLoop(m_kind == kKind_Zova ? "impatient" : (m_kind == kKind_Devove ? "sitIdle" : "sleep"));
    }
    const Player* owner = GetOwner();
    if (!owner || owner->GetPlayerState() != Player::kPlayerState_CampfireSleep) ReturnToFollow();
}

// --- 64: the ghost phases out of a hit and back ---------------------------------------------------

void FairyFollower::EnterPhase() {
    PlayOnce("phaseIntro");
    m_blinkTimer = 0.0f;
    PlaySound(kFairyFollowerOwnerStatesSound_Hurt, 0.8f, 0.1f);
    m_bobTweenX.Start(kFairyFollowerOwnerStatesCurveEase, 0.4f);
    m_bPhaseIn = true;
    m_velocity = tbVector3();
    m_acceleration = tbVector3();
}

void FairyFollower::UpdatePhase() {
    const f32 dt = StateStep();
    // The ghost sinks into the background, then comes back.
    m_bobTweenX.Update(dt);
    const f32 v = m_bobTweenX.m_value;
    const f32 depth = m_bPhaseIn ? v : 1.0f - v;
    m_pAnim->GetRenderObject().m_drawDepth = depth * -5.0f;
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = -0.5f - depth * 6.0f;
    m_pAnim->SetOffset(offset);
    const f32 t = m_stateMachine.GetTimeInState();
    if (t < 0.25f) {
        const f32 p = m_stateMachine.GetProgress(0.25f);
        m_velocity = m_knockVelocity - tbVector3(p, p, p);
    } else {
        m_velocity = tbVector3();
    }
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = 1.0f / 60.0f;
        m_pAnim->ToggleVisible();
    }
    if (FinishedPlaying("phaseIntro")) PlayLoop("phaseIdle");
    if (m_pAnim->IsPlaying("phaseOutro") && IsAnimFinished()) {
        ReturnToFollow();
        m_pAnim->SetVisible(true);
    }
    if (m_stateMachine.PassedTime(0.8f)) {
        PlayOnce("phaseOutro");
        PlaySound(kFairyFollowerOwnerStatesSound_PhaseOut, 0.8f, 0.1f);
        m_bPhaseIn = false;
        m_bobTweenX.Start(kFairyFollowerOwnerStatesCurveEase, 0.3f);
        // Without the outro in the bundle the ghost is back when the fade ends.
        if (!m_pAnim->HasSequence("phaseOutro")) {
            ReturnToFollow();
            m_pAnim->SetVisible(true);
        }
    }
}

// --- 65: hidden until the owner is up again -------------------------------------------------------

void FairyFollower::EnterHiddenWait() {
    if (m_pAnim->IsVisible() && !(m_bKeepHidden && m_bHideSilently))
        SpawnTypedEffect(kFairyFollowerOwnerStatesPoofEffect, 0.0f);
    m_pAnim->SetVisible(false);
    StopSweat();
}

void FairyFollower::UpdateHiddenWait() {
    m_pAnim->SetVisible(false);
    const Player* owner = GetOwner();
    if (!owner || owner->IsInDeathState() || owner->IsPlayingDead() || m_bKeepHidden || m_hideTimer > 0.0f) return;
    PutBehindOwner();
    SpawnTypedEffect(kFairyFollowerOwnerStatesPoofEffect, 0.0f);
    m_pAnim->SetVisible(true);
    ReturnToFollow();
}

// --- 66, 67: the friendly fairy's dashes ----------------------------------------------------------

void FairyFollower::EnterDash(bool atOwner) {
    m_attentionCooldown = 15.0f;
    if (atOwner) {
        const Player* owner = GetOwner();
        m_statePointA = (owner ? owner->GetPosition() : GetPosition()) + m_followOffset * 2.0f;
    } else {
        m_statePointA = m_statePointB;
    }
    tbVector3 d = m_statePointA - GetPosition();
    d.z = 0.0f;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    m_dashDir = length > 0.0f ? d * (1.0f / length) : tbVector3();
    PlayOnce("attack");
    PlaySound(g_sessionManager.IsJapanese() ? kFairyFollowerOwnerStatesSound_DashJapanese
                                            : kFairyFollowerOwnerStatesSound_Dash,
              0.6f, 0.2f);
    FaceTowardX(m_statePointA.x);
    for (tbParticleEffectComponent* drops : m_pSweatDrops) {
        if (drops) drops->SetEmitting(true);
    }
}

void FairyFollower::UpdateDash(bool atOwner) {
    MoveByVelocity(tbVector3(m_dashDir.x * kFairyFollowerOwnerStatesDashSpeed,
                             m_dashDir.y * kFairyFollowerOwnerStatesDashSpeed, 0.0f));
    if (!IsAnimFinished()) {
        if (atOwner) RunOwnerCheck();
        return;
    }
    --m_attentionCount;
    const int32 again = atOwner ? kFairyState_OwnerDownDash : kFairyState_DashAtPoint;
    if (m_attentionCount >= 1) {
        m_stateMachine.SetState(again, true);
    } else if (atOwner) {
        m_stateMachine.SetState(kFairyState_HiddenWait, true);
    } else {
        ReturnToFollow();
        m_attentionCooldown = tbRandom::Range(2.0f, 10.0f);
    }
}
