#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "math/tbMathUtil.h"

// The spin bounce: after a bash strikes, or a landing on an enemy's head, the king springs up
// spinning; the falling spin strikes and bounces him again, so chains of bounces carry him over
// enemies and gaps. The cannonball charge winds him up crouched and launches the cannonball roll.

const AttackDef DoroDoduzu::kSpinAttack = {1.0f, 48.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.41666666f, 0x2002u};

namespace {

constexpr uint32 kSpinFlags = 0x4804C0u;
constexpr uint32 kSinkFlags = 0x81080u;
constexpr uint32 kSpinOutFlags = 0x4904D0u;
constexpr uint32 kSpinLandFlags = 0x2C00CDDu;
constexpr uint32 kChargeFlags = 0xC00080u;
constexpr uint32 kSpinCond_Attack = 0x10u;
constexpr uint32 kSpinCond_Special = 0x8u;
constexpr uint32 kSpinHit_Falling = 0x80u;
constexpr uint32 kSpinMask_Falling = 0x10u;
constexpr int32 kSpinSound_Spin = 740;
constexpr int32 kSpinSound_Bounce = 739;
constexpr int32 kSpinSound_Sink = 359;
constexpr int32 kChargeSound_Step = 772;
constexpr f32 kSpinRunSpeed = 11.0f;
constexpr f32 kSpinFirstWindow = 1.0f / 15.0f;
constexpr f32 kSpinBounceWindow = 0.23333333f;
constexpr int32 kChargeStepCap = 5;
constexpr f32 kChargeGravity = -12.0f;
/// A charge started in the air stops his fall with a small hop; its crouch plays slowly.
constexpr f32 kChargeAirHop = 3.0f, kChargeIdleAnimSpeed = 0.2f;
/// The spin's anim runs faster out of a fast slide.
constexpr f32 kSpinFastAnimSpeed = 1.5f;
/// A spin bounce's glide steer: back against his facing after a recoil, else toward what is held.
constexpr f32 kSpinRecoilSteer = 0.2f, kSpinHeldSteer = 0.5f;
constexpr f32 kSpinOutRise = 20.0f;
/// The spin's landing hurts with these attack boxes and carries the bash's speed on, by this factor.
constexpr uint32 kSpinLandAttackMask = 14;
constexpr f32 kSpinLandCarry = 1.5f;
constexpr int32 kSinkSound_Loop = 231;
constexpr f32 kSinkSoundStep = 0.2f;
constexpr f32 kSinkSparkStep = 0.1f;
constexpr f32 kSinkRampTime = 0.43333334f;
constexpr f32 kSinkSlowTime = 0.53333336f;
constexpr f32 kSinkDeep = 1.92f;
constexpr f32 kSinkShallow = 0.8f;
constexpr f32 kSinkPopTime = 0.7f;
constexpr f32 kSinkEndTime = 0.76666665f;
constexpr f32 kSinkPopSpeed = 28.0f;
constexpr f32 kSinkRiseCap = 18.0f;
/// Into a pile or the blob he sinks behind its front (depth 4 against his usual 1).
constexpr f32 kSinkDeeper = 3.0f;
constexpr uint32 kSinkDefenseSoft = 0x10u;
/// What a falling spin sinks into: dig piles (13 and 56), the platter (14), the big blob at the
/// end of its health (348) and the chest (331).
constexpr int32 kSinkDigPile = 13, kSinkPlatter = 14, kSinkDigPileBig = 56, kSinkBigBlob = 348, kSinkChest = 331;

}  // namespace

f32 DoroDoduzu::ScaleLaunchForHopUpgrades(f32 launch) {
    if (g_sessionManager.IsFlagSet(kSessionFlag_HighHop)) launch *= kHighHopLaunchScale;
    if (g_sessionManager.IsFlagSet(kSessionFlag_HigherHop)) launch *= kHigherHopLaunchScale;
    return launch;
}

f32 DoroDoduzu::SpinLaunchForKind(int32 kind, f32 current) {
    switch (kind) {
        case kBounceKind_Recoil: return kBounceLaunch_Recoil;
        case kBounceKind_ReboundUp: return 34.0f;
        case kBounceKind_Rebound: return 24.0f;
        case kBounceKind_Jolt:
        case kBounceKind_Impulse: return 38.5f;
        default: return current;
    }
}

void DoroDoduzu::EnterSpinFamily(int32 s, int32 prev) {
    switch (s) {
        case kState_SpinBounce: EnterSpinBounce(prev); return;
        case kState_SinkingSpin: EnterSink(prev); return;
        case kState_SpinOut:
            m_flags.SetFlagWord(kSpinOutFlags);
            if (m_body) SetVelocityY(kSpinOutRise);
            PlayAnim("spinOut", 1, 1.0f, 1);
            return;
        case kState_SpinLand:
            m_combat.SetAttackMask(kSpinLandAttackMask);
            m_flags.SetFlagWord(kSpinLandFlags);
            PlayAnim("spinAttackLand", 1, 1.0f, 1);
            m_speedX = kSpinLandCarry * m_bashSpeed;
            m_bashSpeed = 0.0f;
            return;
        case kState_CannonballCharge: EnterCannonballCharge(); return;
        default: return;
    }
}

void DoroDoduzu::EnterSpinBounce(int32 prev) {
    m_flags.SetFlagWord(kSpinFlags);
    m_spinShotsFired = false;
    const bool keepFancy =
        prev == kState_SinkingSpin && IsSpinAttackPlaying() && m_anim && !m_anim->IsPlaying("spinAttack");
    if (!keepFancy) PlayAnim(PickSpinAttackAnim(), -1, IsSlidingFast() ? kSpinFastAnimSpeed : 1.0f, 1);
    m_combat.SetAttackMask(0);
    SetupCombatCore(kSpinAttack, prev == kState_BashRebound);
    m_bounceCooldown = 0.0f;
    m_bounceCount = 0;
    ApplyGravity();
    ResetBashMomentum();
    ResetGlideTimer();
    if (m_slideKind != 1) ResetMoveTimers();
    m_combat.SetAttackEnabled(false);
    PlaySound(kSpinSound_Spin);
    ResetSpinValues();
    const f32 steer = SteerSpinBounce(prev);
    f32 launch = SpinLaunchForKind(m_bounceKind, m_launchSpeed);
    m_move.maxRunSpeed = kSpinRunSpeed;
    if (m_bounceKind != kBounceKind_SpinOff) launch = ScaleLaunchForHopUpgrades(launch);
    if (g_sessionManager.IsFlagSet(kSessionFlag_HighHop)) SetBodyGravity(2.0f * m_gravity);
    if (g_sessionManager.IsFlagSet(kSessionFlag_HigherHop)) SetBodyGravity(3.0f * m_gravity);
    m_launchSpeed = launch;
    StartGlide(launch, 0.0f);
    m_glideSteer = prev == kState_SpecialBounce ? 0.0f : steer;
    m_glideDirection = Facing();
    m_speedX = 0.0f;
}

f32 DoroDoduzu::SteerSpinBounce(int32 prev) {
    const bool right = IsHoldingRight();
    const bool left = IsHoldingLeft();
    f32 steer = 0.0f;
    switch (m_bounceKind) {
        case kBounceKind_Recoil: steer = -kSpinRecoilSteer * Facing(); break;
        case kBounceKind_ReboundUp:
        case kBounceKind_Rebound:
            if (right) {
                FaceRight();
            } else if (left) {
                FaceLeft();
            }
            m_flags.SetFlags(kSpinCond_Attack);
            break;
        case kBounceKind_Jolt:
        case kBounceKind_Impulse: {
            f32 dir = right ? 1.0f : (left ? -1.0f : 0.0f);
            // Out of a bash he keeps the bash's way, whatever is held.
            if (prev == kState_Bash && m_bashSpeed != 0.0f) dir = m_bashSpeed > 0.0f ? 1.0f : -1.0f;
            if (dir > 0.0f) FaceRight();
            if (dir < 0.0f) FaceLeft();
            steer = kSpinHeldSteer * dir;
            m_flags.SetFlags(kSpinCond_Attack);
            break;
        }
        default: m_flags.SetFlags(kSpinCond_Attack); break;
    }
    return steer;
}

void DoroDoduzu::EnterCannonballCharge() {
    m_flags.SetFlagWord(kChargeFlags);
    if ((IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight())) FlipFacing();
    if (IsBashGrounded()) {
        m_flags.SetFlags(kSpinCond_Special);
    } else if (m_body) {
        SetVelocityY(kChargeAirHop);
    }
    SetBodyGravity(kChargeGravity);
    PlayAnim("idleReady", -1, kChargeIdleAnimSpeed, 0);
    // The press that crouched him is not a wind-up step.
    m_attackBuffer = 0;
    m_chargePressSeen = true;
    m_chainCount = 0;
    ++m_pendingBounce;
}

void DoroDoduzu::UpdateSpinFamily(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_SpinBounce: UpdateSpinBounce(dt, t); break;
        case kState_SinkingSpin: UpdateSink(dt, t); break;
        case kState_SpinOut: {
            const f32 p = Clamp01(t * 6.0f);
            m_move.maxRunSpeed = kSpinRunSpeed + (m_baseRunSpeed - kSpinRunSpeed) * p;
            if (m_anim && m_anim->HasFinished("spinOut")) RequestState(kPlayerState_Fall);
            break;
        }
        case kState_SpinLand:
            if (!m_anim || m_anim->HasFinished("spinAttackLand")) RequestState(kPlayerState_Idle);
            break;
        case kState_CannonballCharge: UpdateCannonballCharge(t); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::UpdateSpinBounce(f32 dt, f32 t) {
    const f32 before = t - m_state.GetDeltaTime();
    if (t >= kSpinFirstWindow && before < kSpinFirstWindow) {
        ResetAttackMask();
        m_combat.SetAttackEnabled(true);
    }
    EmitSpinSparkles();
    if (m_bounceKind == kBounceKind_Recoil || m_bounceKind == kBounceKind_SpinOff) {
        if (t >= kSpinBounceWindow) {
            m_flags.SetFlags(kSpinCond_Attack);
        } else {
            RearmAttackBuffer();
        }
    }
    if (t < kSpinBounceWindow) RearmJumpBuffer();
    UpdateGlide(dt);
    if (m_slideKind == 1) UpdateSlide(dt);
    // The glide has set this update's vertical speed.
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    m_rail.SetEnabled(vy <= 4.0f);
    if (t > kSpinFirstWindow) {
        // The spin strikes only on the way down.
        if (vy <= 0.0f) {
            m_combat.GetAttackData().AddFlags(kSpinHit_Falling);
            m_combat.AddAttackMask(kSpinMask_Falling);
        } else {
            m_combat.GetAttackData().RemoveFlags(kSpinHit_Falling);
            m_combat.RemoveAttackMask(kSpinMask_Falling);
        }
    }
    if (t <= 0.0f || !IsOnGroundNow() || vy > 0.0f) return;
    if (g_sessionManager.IsFlagSet(kSessionFlag_SpinRebound)) {
        PlaySound(kSpinSound_Bounce);
        m_launchSpeed = ScaleLaunchForHopUpgrades(m_bounceHeights[0]);
        ClearComboValues();
        m_bounceKind = kBounceKind_SpinOff;
        RequestState(kState_SpinBounce, true);
        return;
    }
    OnLand();
    if (HasAbility215Pose()) {
        SpawnSpinProjectiles();
        if (m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_Idle) {
            RequestState(kState_SpinLand, true);
        }
    }
    if (m_skate) RequestState(kState_Skate, true);
    if (!m_state.IsStatePending())
        RequestState(IsHoldingLeft() || IsHoldingRight() ? kPlayerState_Run : kPlayerState_Idle);
}

bool DoroDoduzu::TrySinkInto(CombatCore* target) {
    tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (!struck) return false;
    const int32 s = m_state.GetState();
    const int32 type = struck->GetTypeKey();
    const bool bounceState = s == kState_SpinBounce || s == kState_SpecialBounce;
    const bool air = s == kPlayerState_Fall || s == kPlayerState_Jump;
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    bool sink = false;
    if (type == kSinkDigPile || type == kSinkDigPileBig) {
        // Soft piles take him from the bounces and from any jump or fall that strikes them.
        sink = (bounceState || air) && vy < kSinkRiseCap && (target->GetDefenseMask() & kSinkDefenseSoft) != 0;
    } else if (bounceState || (air && IsSpinAttackPlaying())) {
        if (type == kSinkPlatter || type == kSinkChest) {
            sink = true;
        } else if (type == kSinkBigBlob) {
            sink = target->GetHealth() <= 0.0f;
        }
    }
    if (!sink) return false;
    m_watchedTarget.Set(struck);
    m_sinkType = type;
    RequestState(kState_SinkingSpin, true);
    return true;
}

void DoroDoduzu::EnterSink(int32 prev) {
    (void)prev;
    m_flags.SetFlagWord(kSinkFlags);
    m_combat.SetAttackMask(0);
    SetupCombatCore(kSpinAttack, true);
    m_combat.GetAttackData().SetTimeout(1.0f / 6.0f);
    m_combat.GetAttackData().AddFlags(kSpinHit_Falling);
    m_combat.AddAttackMask(kSpinMask_Falling);
    if (!IsSpinAttackPlaying()) PlayAnim("spinAttack", -1, 1.0f, 1);
    m_sinkSparkTimer = kSinkSparkStep;
    m_sinkSoundTimer = 0.0f;
    m_sinkPopped = false;
    m_sinkStartY = 0.0f;
    tbActor* target = m_watchedTarget.Get();
    if (!target) m_sinkType = -1;
    m_sinkTargetStartY = target ? target->GetPosition().y : 0.0f;
    if (m_sinkType == kSinkDigPile || m_sinkType == kSinkDigPileBig || m_sinkType == kSinkBigBlob) {
        m_spriteShift.z = kSinkDeeper;
    }
    ShiftSprite(m_spriteShift);
    if (m_body) {
        if (m_sinkType == kSinkPlatter && GetBodyVelocity().y > 0.0f) SetVelocityY(0.0f);
        SetVelocityY(0.0f);
    }
    SetBodyGravity(0.0f);
    PlaySound(kSpinSound_Sink);
}

void DoroDoduzu::UpdateSink(f32 dt, f32 t) {
    tbActor* target = m_watchedTarget.Get();
    if (!target || t >= kSinkEndTime) {
        FinishSink();
        return;
    }
    if (m_anim) m_anim->SetSpeed(1.0f + 1.5f * Clamp01(t / kSinkRampTime));
    m_sinkSoundTimer -= dt;
    if (m_sinkSoundTimer <= 0.0f) {
        m_sinkSoundTimer = kSinkSoundStep;
        PlaySound(kSinkSound_Loop);
    }
    if (t < kSinkPopTime) {
        f32 depth = kSinkShallow * Clamp01(t / kSinkSlowTime);
        if (m_sinkType == kSinkPlatter) {
            depth = kSinkDeep * Clamp01(t / kSinkRampTime);
            m_sinkSparkTimer -= dt;
            if (m_sinkSparkTimer <= 0.0f && m_screen) {
                m_sinkSparkTimer = kSinkSparkStep;
                const tbVector3 at =
                    GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()) - tbVector3(0.0f, 0.2f, 0.0f);
                m_screen->AddActor(new (std::nothrow) SpakEffect(m_screen, at, Facing(), 1, 0.0f));
            }
            // The platter goes down with him, and never comes up more than a little.
            tbVector3 at = target->GetPosition();
            at.y = m_sinkTargetStartY - depth;
            if (at.y > m_sinkTargetStartY + 0.3f) at.y = m_sinkTargetStartY + 0.3f;
            target->SetPosition(at);
        } else if (m_sinkType == kSinkBigBlob) {
            depth = kSinkDeep * Clamp01(t / kSinkSlowTime);
        }
        m_spriteShift.y = m_sinkStartY - depth;
        ShiftSprite(m_spriteShift);
        if (m_body) {
            const f32 pull = 6.0f * (target->GetPosition().x - GetPosition().x);
            const f32 rate = (m_sinkType == kSinkPlatter || m_sinkType == kSinkBigBlob ? 0.975f : 0.9f) * 60.0f * dt;
            const f32 vx = GetBodyVelocity().x;
            SetVelocityX(std::fabs(pull - vx) <= rate ? pull : vx + (pull > vx ? rate : -rate));
            SetVelocityY(0.0f);
        }
    } else if (!m_sinkPopped) {
        m_sinkPopped = true;
        if (m_body) SetVelocity(tbVector3(0.0f, kSinkPopSpeed, 0.0f));
        ShiftSprite(tbVector3());
        if (m_sinkType == kSinkPlatter) {
            tbVector3 at = target->GetPosition();
            at.y = m_sinkTargetStartY;
            target->SetPosition(at);
            MoveByVelocity(tbVector3(0.0f, 1.0f / dt, 0.0f));
        }
        ApplyGravity();
        AlignSpriteToBody();
    }
}

void DoroDoduzu::FinishSink() {
    StopSound(kSpinSound_Sink, false);
    m_bounceKind = kBounceKind_SpinOff;
    m_glideSteer = 0.0f;
    m_speedX = 0.0f;
    if (m_body) SetVelocityX(0.0f);
    ClearComboValues();
    ResetSpinValues();
    m_launchSpeed = m_bounceHeights[1];
    m_glideLock = false;
    RequestState(kState_SpinBounce, true);
}

void DoroDoduzu::ExitSpinFamily(int32 left, int32 next) {
    if (left == kState_SinkingSpin) {
        m_watchedTarget.Set(nullptr);
        ShiftSprite(tbVector3());
        if (m_anim) m_anim->SetSpeed(1.0f);
        ApplyGravity();
        AlignSpriteToBody();
        return;
    }
    if (left == kState_CannonballCharge) {
        ApplyGravity();
        if (next != kState_Roll) m_pendingBounce = 0;
        return;
    }
    if (left == kState_SpinOut) {
        m_move.maxRunSpeed = m_baseRunSpeed;
        return;
    }
    if (left != kState_SpinBounce) return;
    if (g_sessionManager.IsFlagSet(kSessionFlag_HighHop) || g_sessionManager.IsFlagSet(kSessionFlag_HigherHop)) {
        ApplyGravity();
    }
    if (IsOnGroundNow() || IsStunStateId(next)) StopSound(kSpinSound_Spin, false);
    if (next != kPlayerState_Fall && next != kPlayerState_Jump && next != kState_Skate && next != kState_SpinBounce) {
        ResetMoveTimers();
    }
    m_combat.SetAttackEnabled(true);
    if (next != kState_SpinOut) m_move.maxRunSpeed = m_baseRunSpeed;
    if (!IsInDeathState()) m_rail.SetEnabled(true);
    if (next != kPlayerState_Hurt && !IsRidingRail()) {
        if (m_glideDirection > 0.0f && !IsFacingRight()) FaceRight();
        if (m_glideDirection < 0.0f && IsFacingRight()) FaceLeft();
    }
}

void DoroDoduzu::UpdateCannonballCharge(f32 t) {
    if (IsBashGrounded()) {
        m_flags.SetFlags(kSpinCond_Special);
    } else {
        m_flags.ClearFlags(kSpinCond_Special);
    }
    const bool first = m_chargePressSeen;
    m_chargePressSeen = false;
    if (!first && IsAttackPressed()) {
        PlaySound(kChargeSound_Step, 0.85f);
        if (m_chainCount < kChargeStepCap) ++m_chainCount;
        ++m_puffCount;
        SpawnChargePuff();
        if (m_anim) m_anim->SetSpeed(0.3f * f32(m_chainCount) + 0.2f);
    }
    if (t >= 0.1f && !IsHoldingDown()) RequestState(kState_Roll, true);
}

void DoroDoduzu::SpawnChargePuff() {
    if (!m_screen) return;
    ProjectileParams params;
    params.anbPath = "effects/spinAttackProjectile.anb";
    params.animName = "projectile";
    params.flags = 12;
    params.size = tbVector3(0.3f, 0.3f, 0.0f);
    params.attackMask = 0;
    params.lifetime = 1.0f / 6.0f;
    params.attack.m_flags = m_flags.GetFlagWord();
    tbVector3 at = GetPosition() + tbVector3(-0.4f * Facing(), 0.01f - 0.3f, 0.0f);
    if (m_anim) at += m_anim->GetOffset();
    // It drifts 1.6 back over its short life.
    const tbVector3 velocity(-1.6f / 0.15f * Facing(), 0.0f, 0.0f);
    if (auto* puff = new (std::nothrow) Projectile(m_screen, at, velocity, params)) m_screen->AddActor(puff);
}
