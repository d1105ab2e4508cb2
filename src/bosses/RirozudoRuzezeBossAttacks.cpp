// The rirozudo boss's attacks off the anchor: the ground slam and its coin waves, the diamond
// volley, the chest toss with its diamond rain, and the drained arena's cycle of runs, jumps,
// slams, coin barrages and the mid-air anchor.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeAnchor.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/RirozudoRuzezeChest.h"
#include "bosses/RirozudoRuzezeCoinProjectile.h"
#include "bosses/RirozudoRuzezeCoinWave.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kRzkSlamDamage = 2.0f;
constexpr f32 kRzkSlamRise = 1.0f, kRzkSlamRiseVariant = 0.7f;
constexpr f32 kRzkSlamLift = 6.0f, kRzkSlamLiftVariant = 9.0f, kRzkSlamFallSpeed = -34.0f;
constexpr f32 kRzkShakeFrom = 0.4f, kRzkShakeTo = 0.7f, kRzkShakeX = 0.2f;
constexpr f32 kRzkSlamShake = 7.0f, kRzkSlamShakeTime = 0.6f, kRzkSlamRecover = 0.6f;
constexpr f32 kRzkWaveSpacing = 6.4f, kRzkWaveDelay = 0.2f;
constexpr f32 kRzkVolleyAt = 0.2f, kRzkVolleyAtDrained = 0.4f;
constexpr f32 kRzkRainAt = 0.2f, kRzkRainBack = 0.8f;
constexpr f32 kRzkChestWaitRain = 0.8f, kRzkChestWaitEnd = 5.5f;
constexpr f32 kRzkRunSpeed = 10.5f, kRzkRunFrom = 0.8f, kRzkRunLong = 1.8f, kRzkRunReachX = 12.8f;
constexpr f32 kRzkSkidTime = 0.2f, kRzkSkidTurn = 0.16666667f;
constexpr f32 kRzkJumpSpeed = 29.0f, kRzkJumpFor = 0.033333335f, kRzkJumpForFar = 0.11666667f, kRzkJumpTop = 2.0f;
constexpr f32 kRzkJumpFarX = 15.2f, kRzkJumpFarTime = 1.5f;
constexpr f32 kRzkAirAnchorTime = 1.3f, kRzkAirAnchorSpeed = 50.0f, kRzkAirPull = 38.0f, kRzkAirStuck = 0.13333334f;
constexpr f32 kRzkAirNearTarget = 6.72f, kRzkAirNearAnchor = 9.6f;
constexpr f32 kRzkSlamFallTime = 0.8f, kRzkSlamFallReel = 60.0f, kRzkSlamFallDown = -8.0f;
constexpr f32 kRzkSlamFallBounce = 14.0f, kRzkSlamFallMove = 14.0f, kRzkSlamFallSlide = 13.0f,
              kRzkSlamFallRecover = 0.56666666f;
constexpr f32 kRzkJumpSlamUp = 30.0f, kRzkJumpSlamRise = 0.56666666f, kRzkJumpSlamTravel = 1.25f,
              kRzkJumpSlamGravity = -96.0f, kRzkJumpSlamUpFor = 0.15f, kRzkJumpSlamTurn = -2.0f,
              kRzkJumpSlamDown = -42.0f, kRzkJumpSlamRecover = 0.55f, kRzkJumpSlamPast = 0.8f, kRzkJumpSlamEdge = 3.2f;
constexpr f32 kRzkBarrageReady = 0.25f;
enum RirozudoRuzezeBossAttackSound : int32 {
    kRzkAttackSound_BoulderLand = 138,
    kRzkAttackSound_Jump = 245,
    kRzkAttackSound_Land = 246,
    kRzkAttackSound_Fire = 271,
    kRzkAttackSound_OilSplash = 282,
    kRzkAttackSound_CaneCharge = 298,
    kRzkAttackSound_AnchorReady = 428,
    kRzkAttackSound_Throw = 427,
    kRzkAttackSound_CoinWave = 432,
    kRzkAttackSound_CoinsFlyAround = 573
};

/// The anchor hangs ahead of him and above as he slams down; the coin barrage fires three coins.
constexpr f32 kRzkSlamFallAnchorAhead = 2.8f, kRzkSlamFallAnchorHeight = 3.2f;
constexpr int32 kRzkCoinShots = 3;
/// The coins leave a little ahead of and below the gun's point.
const tbVector3 kRzkBarrageMuzzle(0.2f, -2.2f, 0.0f);
/// A pulling anchor drags him only once it has pulled this long.
constexpr f32 kRzkAirPullDelay = 0.2f;

void RirozudoRuzezeBossStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

bool RirozudoRuzezeBoss::EnterAttack(int32 state) {
    const bool variant = IsAltCampaign();
    switch (state) {
        case kRzk_GroundSlam: EnterGroundSlam(variant); return true;
        case kRzk_DiamondVolley:
            if (variant) FaceTarget(0.0f);
            Play("shootFwd", 1);
            m_volleyFired = false;
            return true;
        case kRzk_ChestToss:
            SetDivingAnims(false);
            Play("chestToss", 1);
            PlaySound(kRzkAttackSound_Throw);
            TurnToward(CameraX());
            m_shotCounter = 0;
            return true;
        case kRzk_ChestWait:
            Play("idle");
            m_chestCooldown = kChestCooldown;
            return true;
        case kRzk_DiamondRain:
            Play("shootUp", 1);
            m_volleyFired = false;
            return true;
        case kRzk_Run: Play("run"); return true;
        case kRzk_Skid: Play("skid"); return true;
        case kRzk_Jump: EnterJump(); return true;
        case kRzk_AirAnchor:
            SetDamage(kRzkSlamDamage);
            PlaySound(kRzkAttackSound_AnchorReady);
            Play("shootFwdAirAnchor", 1);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            return true;
        case kRzk_SlamFall: EnterSlamFall(); return true;
        case kRzk_JumpSlam: EnterJumpSlam(); return true;
        case kRzk_CoinBarrage:
            Play("shootReady");
            m_shotCounter = kRzkCoinShots;
            FaceTarget(0.0f);
            SetDamage(kRzkSlamDamage);
            return true;
        default: return false;
    }
}

// He charges his cane and leaps for the slam; the other campaigns' slam rises slower and hurts.
void RirozudoRuzezeBoss::EnterGroundSlam(bool variant) {
    PlaySound(kRzkAttackSound_CaneCharge);
    PlaySound(kRzkAttackSound_Jump);
    Play("groundSlamIntro");
    RirozudoRuzezeBossStartTween(m_tweenA, kTweenCurve_InQuad, variant ? kRzkSlamRiseVariant : kRzkSlamRise);
    m_slamImpact = false;
    if (variant) SetDamage(kRzkSlamDamage);
}

// A far jump goes to the view's side away from the target; a plain one turns him back toward
// the arena's centre when he has strayed from it, else toward the target.
void RirozudoRuzezeBoss::EnterJump() {
    Play("jumpRise");
    SetVelocityY(kRzkJumpSpeed);
    if (m_jumpMode == kJumpMode_Far) {
        RirozudoRuzezeBossStartTween(m_tweenA, kTweenCurve_OutCubic, kRzkJumpFarTime);
        m_moveStart = m_moveTarget = GetPosition();
        const f32 cx = CameraX();
        const f32 tx = GetTarget() ? GetTargetPosition().x : GetPosition().x;
        m_moveTarget.x = cx <= tx ? cx - kRzkJumpFarX : cx + kRzkJumpFarX;
        TurnToward(m_moveTarget.x);
        Turn();
    } else if (std::fabs(GetPosition().x - m_arenaCentre.x) >= kRzkRunReachX) {
        TurnToward(m_arenaCentre.x);
    } else {
        FaceTarget(0.0f);
    }
}

// From the air anchor he slams down, reeling the anchor in at his side; from any other jump he
// just falls.
void RirozudoRuzezeBoss::EnterSlamFall() {
    m_bounceCount = 0;
    if (m_state.GetPreviousState() != kRzk_AirAnchor) {
        Play("fall");
        return;
    }
    SetDamage(kRzkSlamDamage);
    RirozudoRuzezeBossStartTween(m_tweenA, kTweenCurve_OutSine, kRzkSlamFallTime);
    Play("slamFall");
    if (RirozudoRuzezeAnchor* anchor = GetAnchor()) {
        anchor->SetBaseOffset(MakeFacingVector(kRzkSlamFallAnchorAhead, kRzkSlamFallAnchorHeight));
        anchor->ReelIn(kRzkSlamFallReel);
    }
    SetGravity(kGravity);
    SetVelocityY(kRzkSlamFallDown);
}

// The jump slam lands past the target, on its near side where the far one is off the view.
void RirozudoRuzezeBoss::EnterJumpSlam() {
    FaceTarget(0.0f);
    PlaySound(kRzkAttackSound_Jump);
    Play("jumpRise");
    SetVelocityY(kRzkJumpSlamUp);
    RirozudoRuzezeBossStartTween(m_tweenA, kTweenCurve_InQuad, kRzkJumpSlamRise);
    RirozudoRuzezeBossStartTween(m_tweenB, kTweenCurve_OutCubic, kRzkJumpSlamTravel);
    m_shotCounter = 0;
    m_slamImpact = false;
    SetGravity(kRzkJumpSlamGravity);
    m_moveStart = m_moveTarget = GetPosition();
    if (!GetTarget()) return;
    const f32 tx = GetTargetPosition().x;
    f32 x = GetPosition().x >= tx ? tx - kRzkJumpSlamPast : tx + kRzkJumpSlamPast;
    const f32 cx = CameraX(), w = HalfViewWidth();
    if (x <= cx - (w - kRzkJumpSlamEdge)) x = tx + kRzkJumpSlamPast;
    if (x >= cx + (w - kRzkJumpSlamEdge)) x = tx - kRzkJumpSlamPast;
    m_moveTarget.x = x;
}

bool RirozudoRuzezeBoss::UpdateAttack(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kRzk_GroundSlam: UpdateGroundSlam(); return true;
        case kRzk_DiamondVolley: UpdateVolley(); return true;
        case kRzk_ChestToss:
        case kRzk_ChestWait:
        case kRzk_DiamondRain: UpdateChestToss(); return true;
        case kRzk_Run: UpdateRun(t); return true;
        case kRzk_Skid: UpdateSkid(t); return true;
        case kRzk_Jump:
            if (m_jumpMode == kJumpMode_Far) {
                m_tweenA.Update(dt);
                UpdateLineMove(dt, m_tweenA);
            }
            if (t < (m_jumpMode == kJumpMode_Far ? kRzkJumpForFar : kRzkJumpFor)) SetVelocityY(kRzkJumpSpeed);
            if (GetVelocity().y < kRzkJumpTop)
                m_state.SetState(m_jumpMode == kJumpMode_Anchor ? kRzk_AirAnchor : kRzk_SlamFall);
            return true;
        case kRzk_AirAnchor: UpdateAirAnchor(t); return true;
        case kRzk_SlamFall: UpdateSlamFall(dt); return true;
        case kRzk_JumpSlam: UpdateJumpSlam(dt); return true;
        case kRzk_CoinBarrage: UpdateCoinBarrage(); return true;
        default: return false;
    }
}

void RirozudoRuzezeBoss::UpdateRun(f32 t) {
    MoveByVelocity(tbVector3(ApplyFacing(kRzkRunSpeed), 0.0f, 0.0f));
    if (IsTouchingWallAhead()) Turn();
    if (t < kRzkRunFrom) return;
    if (!IsTargetInRangeX(kRzkRunReachX, false) || !IsCycleStepInterruptible()) {
        NextCyclePattern();
    } else if (t > kRzkRunLong || m_hitSinceShot) {
        m_jumpMode = kJumpMode_Far;
        m_state.SetState(kRzk_Skid);
    }
}

void RirozudoRuzezeBoss::UpdateSkid(f32 t) {
    const f32 left = 1.0f - (t < kRzkSkidTime ? t / kRzkSkidTime : 1.0f);
    MoveByVelocity(tbVector3(ApplyFacing(kRzkRunSpeed * left), 0.0f, 0.0f));
    if (t <= kRzkSkidTurn) return;
    Turn();
    if (m_jumpMode == kJumpMode_Far) {
        m_state.SetState(kRzk_Jump);
    } else {
        NextCyclePattern();
    }
}

void RirozudoRuzezeBoss::UpdateAirAnchor(f32 t) {
    if (IsPlaying("shootFwdAirAnchor")) {
        if (SpawnAnchorIfDue(MakeFacingVector(1.0f, 0.0f), false)) GetAnchor()->SetFlightSpeed(kRzkAirAnchorSpeed);
        if (HasFinished("shootFwdAirAnchor")) Play("shootFwdAirHold");
        return;
    }
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (t > kRzkAirAnchorTime) {
        const bool nearTarget = IsFacingTarget() && IsTargetInRangeX(kRzkAirNearTarget, false);
        const bool nearAnchor = anchor && std::fabs(anchor->GetPosition().x - GetPosition().x) <= kRzkAirNearAnchor;
        if (nearTarget || nearAnchor || !anchor || anchor->IsDone()) {
            m_state.SetState(kRzk_SlamFall);
            return;
        }
    }
    if (!anchor) return;
    if (anchor->IsPulling()) {
        Play("shootFwdAirHold");
        if (m_pBody && anchor->GetStateComponent().GetTimeInState() > kRzkAirPullDelay) {
            m_pBody->AddMovementX(ApplyFacing(kRzkAirPull));
        }
    } else if (anchor->GetStuckTime() >= kRzkAirStuck) {
        anchor->StartPull();
    }
}

void RirozudoRuzezeBoss::UpdateCoinBarrage() {
    if (m_state.PassedTime(kRzkBarrageReady)) Play("shootFwdLoop", kRzkCoinShots);
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode("shoot", false) && m_shotCounter > 0 &&
        GetEnv()) {
        --m_shotCounter;
        PlaySound(kRzkAttackSound_Fire);
        const tbVector3 v = BarrageVelocity(m_shotCounter + 1);
        const tbVector3 at = GetPosition() + NodeOffset("gun_point") +
                             tbVector3(ApplyFacing(kRzkBarrageMuzzle.x), kRzkBarrageMuzzle.y, 0.0f);
        GetEnv()->AddActor(new RirozudoRuzezeCoinProjectile(GetEnv(), at, tbVector3(ApplyFacing(v.x), v.y, 0.0f)));
    }
    if (IsPlaying("shootFwdLoop") && HasFinished("shootFwdLoop")) {
        Play("shootFwdLoopDone", 1);
    } else if (IsPlaying("shootFwdLoopDone") && HasFinished("shootFwdLoopDone")) {
        SetTouchAttack(false);
        m_state.SetState(kRzk_Idle);
    }
}

bool RirozudoRuzezeBoss::SlamStep(f32 recover, f32 lift, f32 fallSpeed, bool harder) {
    if (m_slamImpact) {
        if (m_state.GetTimeInState() - m_impactAt >= recover) {
            SetTouchAttack(false);
            m_state.SetState(kRzk_Idle);
        }
        return false;
    }
    if (!m_tweenA.IsDone()) {
        SetVelocityY((1.0f - m_tweenA.m_value) * lift);
        m_tweenA.Update(m_state.GetDeltaTime());
        return false;
    }
    SetVelocityY(fallSpeed);
    if (harder) SetDamage(kRzkSlamDamage);
    if (!IsOnGround()) return false;
    m_slamImpact = true;
    m_impactAt = m_state.GetTimeInState();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->AddShake(kRzkSlamShake, kRzkSlamShakeTime);
    }
    Play("groundSlamImpact");
    PlaySound(kRzkAttackSound_Land);
    return true;
}

void RirozudoRuzezeBoss::UpdateGroundSlam() {
    const bool variant = IsAltCampaign();
    const f32 t = m_state.GetTimeInState();
    if (variant && m_pAnim) {
        tbVector3 offset = m_pAnim->GetOffset();
        if (t >= kRzkShakeFrom && t <= kRzkShakeTo) {
            if ((m_updateCount & 1) == 0) offset.x = offset.x > 0.0f ? -kRzkShakeX : kRzkShakeX;
        } else {
            offset.x = 0.0f;
        }
        m_pAnim->SetOffset(offset);
    }
    if (!SlamStep(kRzkSlamRecover, variant ? kRzkSlamLiftVariant : kRzkSlamLift, kRzkSlamFallSpeed, variant)) return;
    tbEnv* env = GetEnv();
    const tbVector3 feet = FeetPosition();
    if (variant) {
        PlaySound(kRzkAttackSound_CoinsFlyAround);
        if (m_waterMode == 1) {
            SetWaterLowered(false, false);
        } else {
            LowerWater();
        }
        if (!env) return;
        env->AddActor(new RirozudoRuzezeCoinWave(env, feet, 0));
        for (f32 side : {1.0f, -1.0f}) {
            auto* wave = new RirozudoRuzezeCoinWave(env, feet + tbVector3(side * kRzkWaveSpacing, 0.0f, 0.0f), 0);
            wave->SetDelay(kRzkWaveDelay);
            env->AddActor(wave);
        }
    } else {
        PlaySound(kRzkAttackSound_CoinWave);
        if (!env) return;
        for (int32 direction : {-1, 0, 1}) env->AddActor(new RirozudoRuzezeCoinWave(env, feet, direction));
    }
}

void RirozudoRuzezeBoss::UpdateVolley() {
    const bool drained = m_waterMode == 1;
    if (!m_volleyFired && m_state.GetTimeInState() > (drained ? kRzkVolleyAtDrained : kRzkVolleyAt)) {
        m_volleyFired = true;
        PlaySound(kRzkAttackSound_OilSplash);
        const bool rising = IsAltCampaign() && drained;
        const int32 n = drained ? 2 : 4;
        tbEnv* env = GetEnv();
        for (int32 i = 0; env && i < n; ++i) {
            tbVector3 at = GetPosition() + NodeOffset("gun_point");
            const f32 r = tbRandom::RangeF(0.0f, 0.2f);
            if (!rising) at.y += tbRandom::RangeF(-1.2f, 0.4f);
            env->AddActor(new RirozudoRuzezeFloatProjectile(env, at, ApplyFacing(1.0f), VolleyFloatTime(i, rising, r),
                                                            rising, false));
        }
    }
    if (HasFinished("shootFwd")) {
        m_longWait = true;
        m_state.SetState(kRzk_Idle);
    }
}

void RirozudoRuzezeBoss::UpdateChestToss() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    RirozudoRuzezeChest* chest = GetChest();
    tbEnv* env = GetEnv();
    if (state == kRzk_ChestToss) {
        if (m_scripted && m_shotCounter == 0 && m_pAnim && m_pAnim->GetBoolNode("chest_toss", false)) {
            // The scene's toss throws a plain chest.
            m_shotCounter = 1;
            ThrowProp("objects/chest.anb", "open", tbVector3(10.0f, 38.0f, 0.0f), -1);
        }
        if (m_pAnim && m_pAnim->GetBoolNode("chest_toss", false) && !chest && env && !m_scripted) {
            auto* made = new RirozudoRuzezeChest(env, GetPosition() + NodeOffset("chest_point"), ApplyFacing(1.0f));
            env->AddActor(made);
            m_chest.Set(made);
        }
        if (HasFinished("chestToss")) m_state.SetState(m_scripted ? kRzk_ScriptIdle : kRzk_ChestWait);
        return;
    }
    if (state == kRzk_DiamondRain) {
        if (!m_volleyFired && t > kRzkRainAt) {
            m_volleyFired = true;
            PlaySound(kRzkAttackSound_OilSplash);
            const tbVector3 at = GetPosition() + NodeOffset("gun_point") - MakeFacingVector(kRzkRainBack, 0.0f);
            for (int32 i = 0; env && i < kRainDiamonds; ++i) {
                auto* diamond =
                    new RirozudoRuzezeFloatProjectile(env, at, ApplyFacing(1.0f), RainFloatTime(i), false, false);
                if (chest) diamond->SetTarget(chest->GetPosition());
                env->AddActor(diamond);
            }
        }
        if (HasFinished("shootUp")) m_state.SetState(kRzk_ChestWait);
        return;
    }
    if (chest && chest->HasHeldPlayerLong()) {
        TurnToward(chest->GetPosition().x);
        m_state.SetState(kRzk_AnchorForward);
    } else if (m_state.GetPreviousState() == kRzk_ChestToss) {
        if (t > kRzkChestWaitRain) m_state.SetState(kRzk_DiamondRain);
    } else if (t > kRzkChestWaitEnd && !(chest && chest->IsHoldingPlayer())) {
        m_state.SetState(kRzk_Idle);
    }
}

void RirozudoRuzezeBoss::UpdateSlamFall(f32 dt) {
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    if (m_state.GetPreviousState() != kRzk_AirAnchor) {
        if (m_jumpMode == kJumpMode_Far) {
            m_tweenA.Update(dt);
            UpdateLineMove(dt, m_tweenA);
            if (IsOnGround()) NextCyclePattern();
        } else if (IsOnGround()) {
            m_state.SetState(kRzk_Idle);
        }
        return;
    }
    if (IsPlaying("slamFall")) {
        if (IsOnGround()) {
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(4.0f, 0.5f);
            Play("groundSlamImpact");
            m_impactAt = m_state.GetTimeInState();
            PlaySound(kRzkAttackSound_BoulderLand);
            DropAnchor();
            if (m_bounceCount == 0) {
                m_bounceCount = 1;
                SetVelocityY(kRzkSlamFallBounce);
            }
        } else {
            SetVelocityX(ApplyFacing(kRzkSlamFallMove));
            if (anchor && anchor->IsDone()) DropAnchor();
        }
        return;
    }
    m_tweenA.Update(dt);
    SetVelocityX(ApplyFacing(kRzkSlamFallSlide * (1.0f - m_tweenA.m_value)));
    if (m_state.GetTimeInState() - m_impactAt >= kRzkSlamFallRecover) {
        SetTouchAttack(false);
        m_state.SetState(kRzk_Run);
    }
}

void RirozudoRuzezeBoss::UpdateJumpSlam(f32 dt) {
    if (IsPlaying("jumpRise")) {
        if (!m_tweenB.IsDone()) {
            m_tweenB.Update(dt);
            UpdateLineMove(dt, m_tweenB);
        }
        if (m_state.GetTimeInState() < kRzkJumpSlamUpFor) SetVelocityY(kRzkJumpSlamUp);
        if (GetVelocity().y < kRzkJumpSlamTurn) {
            SetGravity(kGravity);
            Play("groundSlamIntro");
            PlaySound(kRzkAttackSound_CaneCharge);
        }
        return;
    }
    if (!SlamStep(kRzkJumpSlamRecover, kRzkSlamLift, kRzkJumpSlamDown, true)) return;
    PlaySound(kRzkAttackSound_CoinWave);
    tbEnv* env = GetEnv();
    const f32 facing = ApplyFacing(1.0f);
    for (f32 side : {-1.0f, 1.0f}) {
        for (int32 i = 0; env && i < 2; ++i) {
            env->AddActor(new RirozudoRuzezeCoinProjectile(env, FeetPosition() + JumpSlamCoinOffset(i, side, facing),
                                                           JumpSlamCoinVelocity(i, side)));
        }
    }
}
