#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// The flying skiff he rides after bouncing onto it, and the knocks that level objects, people
// and bosses give him: the shove to the right, the thrown rolls, lying flipped, wobbling and
// reeling from spikes.

namespace {

constexpr uint32 kKnockFlags = 0x3000u;
constexpr uint32 kShoveReadyFlags = 0x403000u;
constexpr uint32 kSkiffRideFlags = 0x3080u;
constexpr uint32 kStillFlags = 0x1000u;
constexpr uint32 kSkiffSettledFlag = 8u;
const tbVector3 kSkiffBoardOffset(1.1f, 0.6f, 0.0f);
constexpr f32 kSkiffBoardReach = 0.9f;
constexpr f32 kSkiffSettleTime = 0.5f;
constexpr f32 kSkiffTurnTime = 0.1f;
constexpr f32 kSkiffShakeTime = 0.075f;
constexpr f32 kSkiffShakeReach = 0.1f;
constexpr f32 kSkiffDepth = -0.75f;
constexpr f32 kShoveReach = 3.2f;
constexpr f32 kShoveDelay = 0.083333336f;
constexpr f32 kShoveSpeedX = 9.0f;
constexpr f32 kShoveSpeedXCoop = 12.0f;
constexpr f32 kShoveSpeedY = 14.0f;
const tbVector3 kShoveMarkOffset(2.4f, 3.5f, 0.0f);
constexpr int32 kShoveMarkType = 12;
constexpr f32 kRollGravityScale = 0.8f;
constexpr f32 kRollRise = 27.0f;
constexpr f32 kRollPushTime = 0.7f;
constexpr f32 kRollPush = 4.0f;
constexpr f32 kRollDepth = -7.0f;
constexpr f32 kFlippedDepth = 2.5f;
constexpr f32 kKnockThrowSpeedX = 26.0f, kKnockThrowSpeedY = 28.0f;
constexpr f32 kHeavyThrowSpeedX = 36.0f, kHeavyThrowSpeedY = 34.0f;
constexpr int32 kHeavyThrowPalette = 241;
constexpr f32 kThrowReboundX = 12.0f, kThrowReboundY = 13.0f;
constexpr f32 kThrowRollDecay = 18.0f;
constexpr f32 kThrowShake = 6.0f, kThrowShakeTime = 0.4f;
constexpr int32 kKnockSound_Board = 370;
constexpr int32 kKnockSound_Shove = 326;
constexpr int32 kKnockSound_Roll = 808;
constexpr int32 kKnockSound_Wall = 785;

void KnocksSetDepth(tbAnimComponent* anim, f32 depth) {
    if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, depth));
}

}  // namespace

bool DoroDoduzu::IsKnockStateId(int32 s) {
    return (s >= kState_SkiffWait && s <= kState_Shoved) || (s >= kState_ThrownRoll && s <= kState_SpikeReel);
}

f32 DoroDoduzu::ShoveFactor(f32 x, f32 cameraX, f32 viewWidth) {
    const f32 quarter = cameraX - viewWidth * 0.25f;
    const f32 edge = cameraX - viewWidth * 0.5f;
    if (x >= quarter || quarter <= edge) return 1.0f;
    f32 k = (quarter - x) / (quarter - edge);
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    return 1.4f + 0.6f * k;
}

void DoroDoduzu::BoardSkiff(tbActor* skiff) {
    if (!skiff || IsInDeathState()) return;
    m_skiffRef.Set(skiff);
    const f32 deck = skiff->GetPosition().y + kSkiffBoardOffset.y;
    RequestState(std::fabs(deck - GetPosition().y) <= kSkiffBoardReach ? kState_SkiffRide : kState_SkiffWait, true);
}

bool DoroDoduzu::SkiffPoint(tbVector3* out) {
    tbActor* skiff = m_skiffRef.Get();
    if (!skiff || skiff->IsDestroyPending()) {
        // The skiff broke or was removed under him.
        if (!m_state.IsStatePending()) {
            tbLog("DoroDoduzu: the skiff he rode is gone; he falls\n");
            m_skiffRef.Set(nullptr);
            RequestState(kPlayerState_Fall, true);
        }
        return false;
    }
    *out = skiff->GetPosition() + kSkiffBoardOffset;
    out->z = 0.0f;
    return true;
}

void DoroDoduzu::Shove() {
    PlayAnim("getHit", 1, 1.0f, 1);
    FaceDirection(-1.0f);
    ApplyGravity();
    f32 f = 1.0f;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        f = ShoveFactor(GetPosition().x, camera->GetPosition().x, view.GetSize().x);
    }
    // Facing left, the shove sends him backward: to the right, away from the view's left side.
    const f32 across = PlayerUtil::IsCoop() ? kShoveSpeedXCoop : kShoveSpeedX;
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(across * f, kShoveSpeedY * f, 0.0f));
    if (tbEnv* env = GetEnv()) {
        auto* mark = new AnimEffect(env, GetPosition() + kShoveMarkOffset, kShoveMarkType, false);
        env->AddActor(mark);
    }
    PlaySound(kKnockSound_Shove);
}

void DoroDoduzu::EnterKnock(int32 s) {
    m_knockAirborne = m_knockShoved = false;
    switch (s) {
        case kState_SkiffWait:
            m_flags.SetFlagWord(kKnockFlags);
            SetDisplacerEnabled(false);
            if (m_body) m_body->SetCollisionFilter(0u, 0u);
            return;
        case kState_SkiffRide: {
            PlayAnim("flyingSkiffIntro", 1, 1.0f, 1);
            FaceDirection(1.0f);
            PlaySound(kKnockSound_Board);
            ResetBashMomentum();
            tbVector3 at;
            if (m_skiffRef.Get() && SkiffPoint(&at)) {
                SetPosition(at);
                KnocksSetDepth(m_anim, kSkiffDepth);
            }
            m_flags.SetFlagWord(kSkiffRideFlags);
            m_skiffShake = 0.0f;
            m_turnTimer = 0.0f;
            EndInvulnerability();
            SetDisplacerEnabled(false);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            m_speedX = 0.0f;
            return;
        }
        case kState_ShoveReady: {
            m_flags.SetFlagWord(kKnockFlags);
            m_flags.SetFlagWord(kShoveReadyFlags);
            ApplyGravity();
            EndInvulnerability();
            FaceDirection(-1.0f);
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && camera->GetPosition().x - kShoveReach <= GetPosition().x) PlayAnim("fall", -1, 1.0f, 0);
            return;
        }
        case kState_Shoved:
            m_flags.SetFlagWord(kKnockFlags);
            Shove();
            return;
        case kState_ThrownRoll:
            // Whatever state he was knocked out of, its walk-off-a-ledge fall must not catch the throw.
            m_flags.SetFlagWord(kKnockFlags);
            RestoreCollisionFilter();
            SetBodyGravity(m_gravity * kRollGravityScale);
            SetVelocityY(kRollRise);
            PlayAnim("roll", 1, 0.3f, 1);
            FaceDirection(-1.0f);
            KnocksSetDepth(m_anim, kRollDepth);
            PlaySound(kKnockSound_Roll);
            return;
        case kState_Flipped:
            m_flags.SetFlagWord(kStillFlags);
            SetBodyGravity(0.0f);
            SetVelocityY(0.0f);
            PlayAnim("flipped", 1, 1.0f, 1);
            KnocksSetDepth(m_anim, kFlippedDepth);
            FaceDirection(1.0f);
            return;
        case kState_Thrown: {
            m_flags.SetFlagWord(kKnockFlags);
            SetBodyGravity(m_gravity * kRollGravityScale);
            const f32 vx = m_heavyThrow ? kHeavyThrowSpeedX : kKnockThrowSpeedX;
            const f32 vy = m_heavyThrow ? kHeavyThrowSpeedY : kKnockThrowSpeedY;
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(vx * Facing(), vy, 0.0f));
            PlayAnim("rollIntro", 1, 1.0f, 1);
            KnocksSetDepth(m_anim, 1.0f);
            if (m_heavyThrow) SetPalette(kHeavyThrowPalette);
            return;
        }
        case kState_Unstable:
            m_flags.SetFlagWord(kStillFlags);
            PlayAnim("idleUnstable", -1, 1.0f, 0);
            return;
        case kState_SpikeReel:
            m_flags.SetFlagWord(kStillFlags);
            PlayAnim("getHitSpike", -1, 1.0f, 0);
            return;
        default: return;
    }
}

void DoroDoduzu::UpdateSkiffRide(f32 dt, f32 t) {
    if (t >= kSkiffSettleTime) m_flags.SetFlags(kSkiffSettledFlag);
    tbVector3 at;
    if (!SkiffPoint(&at)) return;
    SetPosition(at);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    if (!m_anim) return;
    if (m_anim->IsPlaying("flyingSkiffIntro")) {
        if (m_anim->HasFinished("flyingSkiffIntro")) PlayAnim("flyingSkiffIdle", -1, 1.0f, 0);
    } else {
        if (IsHoldingLeft()) {
            if (!m_anim->IsPlaying("flyingSkiffLeft")) PlayAnim("flyingSkiffLeft", -1, 1.0f, 0);
            m_turnTimer = kSkiffTurnTime;
        } else if (IsHoldingRight()) {
            if (!m_anim->IsPlaying("flyingSkiffRight")) PlayAnim("flyingSkiffRight", -1, 1.0f, 0);
            m_turnTimer = kSkiffTurnTime;
        } else if (m_turnTimer > 0.0f) {
            m_turnTimer -= dt;
            if (m_turnTimer <= 0.0f) {
                m_turnTimer = 0.0f;
                PlayAnim("flyingSkiffIdle", -1, 1.0f, 0);
            }
        }
    }
    if (IsLeftPressed() || IsRightPressed() || IsUpPressed() || IsDownPressed()) m_skiffShake = kSkiffShakeTime;
    if (m_skiffShake > 0.0f) {
        m_skiffShake -= dt;
        if (m_skiffShake > 0.0f) {
            ShiftSprite(tbVector3(tbRandom::Range(-kSkiffShakeReach, kSkiffShakeReach), 0.0f, 0.0f));
        } else {
            m_skiffShake = 0.0f;
            ShiftSprite(tbVector3());
        }
    }
}

void DoroDoduzu::UpdateThrown(f32 dt, bool landed) {
    if (!m_body) return;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    // The wall's contact may already have stopped the body; the throw still runs along his facing.
    const f32 along = v.x != 0.0f ? v.x : Facing();
    if (m_anim && m_anim->IsPlaying("rollIntro") && m_body->IsBlockedHorizontally(along)) {
        PlaySound(kKnockSound_Wall);
        PlayAnim("roll", 1, 1.0f, 1);
        LevelObjectUtil::ShakeCamera(GetEnv(), kThrowShake, kThrowShakeTime);
        v = tbVector3(-kThrowReboundX * Facing(), kThrowReboundY, 0.0f);
        tbPhysicsUtils::SetBodyVelocity(m_body, v);
        FaceDirection(-Facing());
        if (m_heavyThrow) {
            m_heavyThrow = false;
            RefreshPalette();
            if (tbEnv* env = GetEnv()) {
                // The wall gives: a scatter of stone, chips in his armour's colours and a
                // puff of dust that hangs where he struck.
                DebrisEffect::SpawnEightScatter(env, GetPosition());
                DebrisEffect::SpawnDigBurst(env, GetPosition(), m_shownPalette);
                DebrisEffect::SpawnGooDissipate(env, GetPosition());
            }
        }
    } else if (m_anim && m_anim->IsPlaying("roll")) {
        const f32 step = kThrowRollDecay * dt;
        v.x = std::fabs(v.x) <= step ? 0.0f : v.x - std::copysign(step, v.x);
        SetVelocityX(v.x);
    }
    if (landed) {
        SetVelocityX(0.0f);
        ReturnToIdle(true);
        // Back on his feet he turns to face the middle of the view.
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            const f32 dx = camera->GetPosition().x - GetPosition().x;
            if (dx != 0.0f) FaceDirection(dx);
        }
    }
}

void DoroDoduzu::UpdateKnock(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    // A launch leaves the ground only in the next physics step: he lands once he has been up.
    if (!IsOnGroundNow()) m_knockAirborne = true;
    const bool launched =
        s == kState_Shoved || s == kState_ThrownRoll || s == kState_Thrown || (s == kState_ShoveReady && m_knockShoved);
    const bool landed = IsOnGroundNow() && tbPhysicsUtils::GetBodyVelocity(m_body).y <= 0.0f && t > 0.0f &&
                        (!launched || m_knockAirborne);
    switch (s) {
        case kState_SkiffWait: {
            tbVector3 at;
            if (SkiffPoint(&at) && std::fabs(GetPosition().y - at.y) <= kSkiffBoardReach)
                RequestState(kState_SkiffRide);
            break;
        }
        case kState_SkiffRide: UpdateSkiffRide(dt, t); break;
        case kState_ShoveReady:
        case kState_Shoved:
            if (s == kState_ShoveReady && t >= kShoveDelay && t - dt < kShoveDelay) {
                const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
                if (camera && GetPosition().x < camera->GetPosition().x - kShoveReach) {
                    Shove();
                    m_knockShoved = true;
                }
            }
            if (landed) {
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
                ClearComboValues();
                RequestState(kPlayerState_Idle);
            }
            break;
        case kState_ThrownRoll:
            if (t < kRollPushTime) MoveByVelocity(tbVector3(-kRollPush * Facing(), 0.0f, 0.0f));
            if (landed) RequestState(kPlayerState_Idle);
            break;
        case kState_Thrown: UpdateThrown(dt, landed); break;
        case kState_SpikeReel:
            if (landed) {
                SetVelocityX(0.0f);
                OnLanded();
                ReturnToIdle(false);
            }
            break;
        case kState_Flipped:
        case kState_Unstable: Player::UpdateState(); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitKnock(int32 left, int32 next) {
    (void)next;
    switch (left) {
        case kState_SkiffWait: RestoreCollisionFilter(); break;
        case kState_SkiffRide:
            AlignSpriteToBody();
            ShiftSprite(tbVector3());
            KnocksSetDepth(m_anim, 1.0f);
            SetDisplacerEnabled(true);
            ApplyGravity();
            m_skiffRef.Set(nullptr);
            break;
        case kState_Thrown:
            SetVelocityX(0.0f);
            if (m_heavyThrow) {
                m_heavyThrow = false;
                RefreshPalette();
            }
            break;
        case kState_ThrownRoll:
        case kState_Flipped:
            KnocksSetDepth(m_anim, 1.0f);
            ApplyGravity();
            break;
        default: break;
    }
    if (left == kState_SkiffWait && next != kState_SkiffRide) {
        SetDisplacerEnabled(true);
        m_skiffRef.Set(nullptr);
    }
}
