// The guest boss's fight on foot: the approach and its decisions, brakes, dashes, jumps, the
// three blows, the elbow drop, the pointing that calls bikes, the summon and the morph leap.
#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "guests/BrakkleBoss.h"
#include "guests/BrakkleRappel.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

constexpr f32 kBrakkleFightGravity = -64.0f, kBrakkleJumpGravity = -51.2f;
constexpr f32 kBrakkleApproachSpeed = 14.5f;
constexpr f32 kBrakkleFarAway = 9.6f;
constexpr int32 kBrakkleBossSound_Jump = 300, kBrakkleBossSound_Punch = 340, kBrakkleBossSound_Ram = 248;
constexpr int32 kBrakkleSound_Elbow = 240, kBrakkleSound_ElbowLand = 346, kBrakkleSound_Point = 604;
/// The approach locks onto its target this long; a brake and a dash play the run slower and faster.
constexpr f32 kBrakkleTargetLock = 1.0f, kBrakkleBrakeAnimSpeed = 0.5f, kBrakkleDashAnimSpeed = 3.0f;
/// The blows' lengths, over which their push forward eases off, and the ram's shake and leap.
constexpr f32 kBrakklePunchTime = 0.9f, kBrakkleBootTime = 1.0f, kBrakkleRamTime = 0.6f;
constexpr f32 kBrakkleRamShake = 6.0f, kBrakkleRamShakeTime = 0.6f, kBrakkleRamLift = 16.0f;
/// The elbow drop rises this far first; its landing shakes and eases out.
constexpr f32 kBrakkleElbowRise = 3.2f, kBrakkleElbowRiseTime = 0.6f;
constexpr f32 kBrakkleElbowShake = 8.0f, kBrakkleElbowShakeTime = 0.75f, kBrakkleElbowLandTime = 1.4f;
/// The morph leap lands this far past the arena's centre, leaping this fast; a leap shorter
/// than the turn distance keeps his facing.
constexpr f32 kBrakkleMorphReach = 10.4f, kBrakkleMorphUp = 32.0f, kBrakkleMorphTurnFrom = 1.6f;

}  // namespace

tbVector3 BrakkleBoss::TargetOffset() { return GetTargetPosition() - GetPosition(); }

void BrakkleBoss::HopMotion(f32 speed, f32 firstHop, f32 hopStep) {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    SetVelocityX(facing * speed * (1.0f - m_tween.m_value));
    if (m_hopCounter < 2 && GetVelocity().y <= 0.0f && (IsOnGround() || m_hopCounter == 0)) {
        SetVelocityY(firstHop - hopStep * f32(m_hopCounter));
        ++m_hopCounter;
    }
}

void BrakkleBoss::EndBlow() {
    if (!IsFacingScreenCenter() && IsAtScreenEdgeAhead()) Turn();
    m_state.SetState(kState_Approach);
}

bool BrakkleBoss::EnterFight(int32 state) {
    if (EnterBlow(state)) return true;
    switch (state) {
        case kState_Approach:
            if (m_state.GetPreviousState() == kState_Point) FaceScreenCenter();
            Play("run", -1, false, 1.0f);
            m_jumpKind = kJump_Hop;
            if (GetTarget()) SetTargetLockTime(kBrakkleTargetLock);
            return true;
        case kState_Brake:
        case kState_DashBrake: Play("run", -1, false, kBrakkleBrakeAnimSpeed); return true;
        case kState_Stand:
            FaceTarget(0.0f);
            Play("idle", -1);
            if (m_state.GetPreviousState() != kState_DashBrake) m_dashCounter = 0;
            return true;
        case kState_Dash:
            ++m_dashCounter;
            Play("run", -1, false, kBrakkleDashAnimSpeed);
            PlaySound(kSound_Dash);
            return true;
        case kState_Jump:
            Play("jumpRise", -1);
            m_lerpStart = GetPosition();
            m_groundTime = 0.0f;
            PlaySound(kBrakkleBossSound_Jump);
            return true;
        case kState_Point:
        case kState_Summon:
            Play("pointing", 1, true, 0.0f);
            FaceScreenCenter();
            return true;
        case kState_MorphLeap: EnterMorphLeap(); return true;
        default: return false;
    }
}

bool BrakkleBoss::EnterBlow(int32 state) {
    switch (state) {
        case kState_Punch:
            FaceTarget(0.0f);
            Play("punch", 1, true);
            StartTween(m_tween, kTweenCurve_OutSine, kBrakklePunchTime);
            m_hopCounter = 0;
            SetAttack(kPunchAttack);
            m_combat.SetAttackEnabled(true);
            return true;
        case kState_BigBoot:
            FaceTarget(0.0f);
            SetAttack(kBootAttack);
            m_combat.SetAttackEnabled(true);
            StartTween(m_tween, kTweenCurve_OutSine, kBrakkleBootTime);
            m_hopCounter = 0;
            Play("bigBoot", 1, true);
            return true;
        case kState_RamHorns:
            Shake(kBrakkleRamShake, kBrakkleRamShakeTime);
            Play("ramHorns", 1, true);
            StartTween(m_tween, kTweenCurve_InSine, kBrakkleRamTime);
            m_hopCounter = 0;
            m_groundTime = 0.0f;
            SetAttack(kPunchAttack);
            m_combat.SetAttackEnabled(true);
            SetVelocityY(kBrakkleRamLift);
            SetGravity(kBrakkleJumpGravity);
            PlaySound(kBrakkleBossSound_Ram);
            return true;
        case kState_ElbowDrop:
            Play("elbowDrop", 1, true);
            SetAttack(kElbowAttack);
            m_combat.SetAttackEnabled(true);
            m_elbowLanded = 0;
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            FaceTarget(0.0f);
            m_lerpStart = GetPosition();
            m_lerpEnd = m_lerpStart + tbVector3(0.0f, kBrakkleElbowRise, 0.0f);
            StartTween(m_lerpTween, kTweenCurve_OutCubic, kBrakkleElbowRiseTime);
            m_lerpRunning = 1;
            PlaySound(kBrakkleSound_Elbow);
            return true;
        case kState_ElbowLand:
            Shake(kBrakkleElbowShake, kBrakkleElbowShakeTime);
            PlaySound(kBrakkleSound_ElbowLand);
            Play("elbowDropLand", 1, true);
            StartTween(m_tween, kTweenCurve_OutSine, kBrakkleElbowLandTime);
            m_hopCounter = 0;
            FaceTarget(0.0f);
            return true;
        default: return false;
    }
}

void BrakkleBoss::EnterMorphLeap() {
    Play("jumpRise", -1);
    m_lerpStart = GetPosition();
    PlaySound(kBrakkleBossSound_Jump);
    // He leaps to the far side of the arena from where he stands.
    const f32 x = GetPosition().x <= m_arenaCentre.x ? m_arenaCentre.x + kBrakkleMorphReach
                                                     : m_arenaCentre.x - kBrakkleMorphReach;
    Launch(x, kBrakkleMorphUp, kBrakkleFightGravity);
    if (std::fabs(x - GetPosition().x) > kBrakkleMorphTurnFrom && !IsFacingX(x)) Turn();
    m_groundTime = 0.0f;
}

void BrakkleBoss::UpdateApproach(f32 t, f32 dt) {
    const tbVector3 d = TargetOffset();
    const f32 dx = std::fabs(d.x);
    const bool facing = IsFacingTarget();
    // Turning back and the far target.
    if (IsAtScreenEdgeAhead() && !facing) m_state.SetState(kState_Brake);
    if (!facing && dx >= kBrakkleFarAway && m_attackPattern != 2) m_state.SetState(kState_Brake);
    if (m_attackPattern == 2 && dx >= kBrakkleFarAway) {
        m_state.SetState(kState_Stand);
        return;
    }
    // A projectile ahead.
    if (TryRamProjectile()) return;
    // The morph leap.
    const f32 health = HealthFraction();
    if (health <= 0.9f && m_attackPattern != 3 && m_attackPattern != 4 && m_morphCooldown <= 0.0f &&
        (!IsDriveByQueued() || !m_summoned.Get())) {
        m_state.SetState(kState_MorphLeap);
        m_morphCooldown = MorphCooldownFor(health);
        return;
    }
    // The jump timer.
    if (m_jumpTimer >= 0.0f && m_attackPattern != 3 && m_attackPattern != 4) {
        m_jumpTimer -= dt;
        if (m_jumpTimer <= 0.0f) {
            m_jumpTimer = 1.0f;
            m_jumpKind = kJump_High;
            m_state.SetState(dx > 8.0f && !facing ? kState_Brake : kState_Jump);
        }
    }
    // The pattern's move.
    if (t >= 0.2f || m_attackPattern == 3) {
        switch (m_attackPattern) {
            case 0:
                if (dx <= 7.2f && facing && d.y <= 5.6f) m_state.SetState(kState_Punch);
                break;
            case 3:
                if (dx <= 3.2f && facing && d.y <= 3.2f) m_state.SetState(kState_BigBoot);
                break;
            case 4:
                if (dx <= 14.4f && facing && t >= 0.5f) {
                    m_jumpKind = kJump_Elbow;
                    m_state.SetState(kState_Jump);
                }
                break;
            case 1:
                if (dx <= 10.4f && facing) {
                    m_jumpKind = kJump_Hop;
                    m_state.SetState(kState_Jump);
                }
                break;
            default: break;
        }
    }
    // A move taken moves the pattern on.
    if (m_state.IsStatePending()) {
        const int32 next = m_state.GetPendingState();
        if (next != kState_Brake && !(next == kState_Jump && m_jumpKind == kJump_High)) NextAttackPattern();
    }
    // Otherwise the approach carries on.
    MoveX(IsFacingRight() ? kBrakkleApproachSpeed : -kBrakkleApproachSpeed);
}

bool BrakkleBoss::UpdateFight(int32 state, f32 t, f32 dt) {
    const f32 facingSign = IsFacingRight() ? 1.0f : -1.0f;
    switch (state) {
        case kState_Approach: UpdateApproach(t, dt); return true;
        case kState_Brake: return UpdateBrake(t, facingSign);
        case kState_DashBrake:
            SetVelocityX(facingSign * 16.0f * (1.0f - std::min(t / 0.4f, 1.0f)));
            if (t >= 0.5f) {
                Turn();
                m_state.SetState(kState_Stand);
            }
            return true;
        case kState_Stand: {
            const bool fromBrake = m_state.GetPreviousState() == kState_DashBrake;
            if (t >= 0.7f || (fromBrake && t > 0.4f)) m_state.SetState(kState_Dash);
            return true;
        }
        case kState_Dash: return UpdateDash(facingSign);
        case kState_Jump: return UpdateJump(t, dt, facingSign);
        case kState_Punch:
            m_tween.Update(dt);
            if (m_state.PassedTime(0.2f)) {
                PlaySound(kBrakkleBossSound_Punch);
                Shake(2.5f, 0.25f);
            }
            if (m_pAnim && m_pAnim->GetBoolNode("motion", false)) HopMotion(15.0f, 12.0f, 4.0f);
            if (AnimEnded()) EndBlow();
            return true;
        case kState_BigBoot: return UpdateBigBoot(dt);
        case kState_RamHorns:
            m_tween.Update(dt);
            SetVelocityX(facingSign * 21.0f * (1.0f - m_tween.m_value));
            m_groundTime = (t > 0.1f && IsOnGround()) ? m_groundTime + dt : 0.0f;
            if (m_groundTime > 0.1f && AnimEnded()) {
                if (m_attackPattern == 2) NextAttackPattern();
                EndBlow();
            }
            return true;
        case kState_ElbowDrop: return UpdateElbowDrop(dt);
        case kState_ElbowLand: return UpdateElbowLand(t, dt, facingSign);
        case kState_Point: return UpdatePoint(t);
        case kState_Summon: return UpdateSummon(t);
        case kState_MorphLeap: return UpdateMorphLeap(t, dt);
        default: return false;
    }
}

bool BrakkleBoss::UpdateBrake(f32 t, const f32 facingSign) {
    SetVelocityX(facingSign * kBrakkleApproachSpeed * (1.0f - std::min(t / 0.4f, 1.0f)));
    if (t >= 0.25f && m_jumpKind == kJump_High && m_attackPattern == 1) {
        Turn();
        m_state.SetState(kState_Jump);
    } else if (t >= 0.4f || IsTouchingWallAhead()) {
        Turn();
        m_state.SetState(kState_Approach);
    }
    return true;
}

bool BrakkleBoss::UpdateDash(const f32 facingSign) {
    const tbVector3 d = TargetOffset();
    const bool facing = IsFacingTarget();
    if (IsAtScreenEdgeAhead() || (!facing && std::fabs(d.x) >= kBrakkleFarAway)) {
        if (m_dashCounter < 2) {
            m_state.SetState(kState_DashBrake);
        } else {
            NextAttackPattern();
            m_state.SetState(kState_Brake);
        }
    }
    TryRamProjectile();
    if (facing && std::fabs(d.x) <= 6.4f && (d.y <= 3.2f || m_dashCounter >= 2)) m_state.SetState(kState_RamHorns);
    MoveX(facingSign * 23.0f);
    return true;
}

bool BrakkleBoss::UpdateJump(f32 t, f32 dt, const f32 facingSign) {
    if (IsTouchingWallAhead()) Turn();
    const tbVector3 d = TargetOffset();
    if (m_jumpKind == kJump_Elbow && std::fabs(d.x) <= 1.5f && d.y < 0.0f && GetPosition().y - m_lerpStart.y > 5.6f) {
        m_state.SetState(kState_ElbowDrop);
        return true;
    }
    const f32 vy = GetVelocity().y;
    if (m_jumpKind == kJump_High) {
        if (t < 0.4f) {
            SetVelocityY(27.0f * (1.0f - t / 0.4f));
            StartTween(m_jumpTween, 17, 0.4f);
        }
        if (vy <= -9.0f) Play("jumpFall", -1);
    } else {
        if (t < 0.2f) {
            SetVelocityY(27.0f);
            StartTween(m_jumpTween, 17, 0.25f);
        } else if (t < 0.7f) {
            m_jumpTween.Update(dt);
            SetGravity(kBrakkleJumpGravity);
            SetVelocityY(27.0f * (1.0f - m_jumpTween.m_value));
        }
        if (vy <= -12.0f) Play("jumpFall", -1);
    }
    MoveX(facingSign * kBrakkleApproachSpeed);
    m_groundTime = (t > 0.2f && IsOnGround()) ? m_groundTime + dt : 0.0f;
    if (m_groundTime > 0.1f) {
        SetGravity(kBrakkleFightGravity);
        if (m_patternCounter == 0 && std::fabs(d.x) <= 7.2f && d.y <= 5.6f) {
            NextAttackPattern();
            FaceTarget(0.0f);
            m_state.SetState(kState_Punch);
        } else {
            m_state.SetState(IsAtScreenEdgeAhead() ? kState_Brake : kState_Approach);
        }
    }
    return true;
}

bool BrakkleBoss::UpdateBigBoot(f32 dt) {
    m_tween.Update(dt);
    if (m_state.PassedTime(1.0f / 3.0f)) Shake(3.0f, 0.3f);
    if (m_pAnim && m_pAnim->GetBoolNode("motion", false)) HopMotion(15.0f, 12.0f, 4.0f);
    if (AnimEnded()) {
        Turn();
        NextAttackPattern();
        m_state.SetState(kState_Approach);
    }
    return true;
}

bool BrakkleBoss::UpdateElbowDrop(f32 dt) {
    if (m_lerpRunning) {
        m_lerpTween.Update(dt);
        const tbVector3 at = m_lerpStart + (m_lerpEnd - m_lerpStart) * m_lerpTween.m_value;
        SetPosition(tbVector3(at.x, at.y, GetPosition().z));
        if (m_lerpTween.IsDone()) {
            m_lerpRunning = 0;
            m_combat.SetAttackEnabled(true);
            SetVelocityY(-48.0f);
            SetGravity(kBrakkleFightGravity);
        }
    } else if (IsOnGround()) {
        if (m_elbowLanded) m_attackPattern = 3;
        m_state.SetState(kState_ElbowLand, true);
    }
    return true;
}

bool BrakkleBoss::UpdateElbowLand(f32 t, f32 dt, const f32 facingSign) {
    m_tween.Update(dt);
    if (t >= 0.2f) {
        SetVelocityX(facingSign * -15.0f * (1.0f - m_tween.m_value));
        if (m_hopCounter < 2 && IsOnGround() && GetVelocity().y <= 0.0f) {
            SetVelocityY(14.0f - 2.0f * f32(m_hopCounter));
            ++m_hopCounter;
        }
    }
    if (m_state.PassedTime(1.0f)) Play("elbowDropStand", 1, true);
    if (t > 1.0f && Playing("elbowDropStand") && AnimEnded()) {
        if (m_attackPattern == 3) {
            FaceTarget(0.0f);
        } else {
            m_attackPattern = 0;
            FaceAwayFromScreenCenter();
        }
        m_state.SetState(kState_Approach);
    }
    return true;
}

bool BrakkleBoss::UpdatePoint(f32 t) {
    m_driveByTimer = 1.0f / 30.0f;
    if (m_state.PassedTime(0.2f)) {
        PlaySound(kBrakkleSound_Point);
        if (m_pAnim) m_pAnim->SetFrame(1);
        if (tbRandom::Next() % 4u < 2u) Turn();
        QueueDriveBy(IsFacingRight() ? 1 : -1);
    }
    const f32 wait = m_pointingRepeats > 1 ? 0.3334f : 0.7f;
    if (t >= wait) {
        if (m_pointingRepeats > 1) {
            --m_pointingRepeats;
            Turn();
            m_state.SetState(kState_Point, true);
        } else {
            m_pointingRepeats = 0;
            m_state.SetState(kState_Approach, true);
        }
    }
    return true;
}

bool BrakkleBoss::UpdateSummon(f32 t) {
    if (m_state.PassedTime(0.2f)) {
        PlaySound(kBrakkleSound_Point);
        if (m_pAnim) m_pAnim->SetFrame(1);
        if (!m_summoned.Get()) {
            tbActor* guest =
                CreateGuest(GetPosition(), BrakkleRappel::kState_Summoned, BrakkleRappel::kHero_Quibb, 1, true);
            if (guest && guest->IsFacingRight() != IsFacingRight()) guest->FlipFacing();
            m_summoned.Set(guest);
            ++m_summonCounter;
        }
    }
    if (t >= 0.7f) m_state.SetState((m_summonCounter % 2) == 0 ? kState_Stand : kState_Approach, true);
    return true;
}

bool BrakkleBoss::UpdateMorphLeap(f32 t, f32 dt) {
    if (GetVelocity().y <= -9.0f) Play("jumpFall", -1);
    m_groundTime = (t > 0.1f && IsOnGround()) ? m_groundTime + dt : 0.0f;
    if (m_groundTime > 0.0f) {
        SetVelocityX(0.0f);
        ++m_landingCounter;
        const bool none = !m_summoned.Get();
        if ((IsDriveByQueued() && none) || (m_landingCounter > 1 && none)) {
            m_landingCounter = 0;
            m_state.SetState(kState_Summon);
        } else {
            m_leapCounter = uint8(std::min(int32(m_leapCounter) + 1, 3));
            m_pointingRepeats = m_leapCounter;
            m_driveByCounter = m_leapCounter == 1 ? 0 : 1;
            m_state.SetState(kState_Point);
        }
    }
    return true;
}
