#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/SpakEffect.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/GrindRail.h"
#include "player/PlayerRules.h"
#include "player/RailListener.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kGrindSound_Loop = 829;
constexpr int32 kGrindSound_Slash = 809;
constexpr int32 kGrindSound_Heavy = 781;
constexpr int32 kGrindSound_Wave = 815;
constexpr int32 kGrindSparkKind = 1;
constexpr uint32 kGrindWord = 0x400080u;
constexpr uint32 kGrindCond_Clear = 0x80000c7fu;
constexpr uint32 kGrindCond_JumpOff = 0x8u;
constexpr uint32 kGrindCond_Free = 0x410u;
constexpr uint32 kGrindHit_Rail = 0x200000u;
constexpr uint32 kGrindHit_Wave = 0x2000400u;
constexpr uint32 kGrindAttackMask = 0x10u;
constexpr f32 kGrindLeaveTime = 0.033333335f;
constexpr f32 kGrindDashCarry = 12.5f;
constexpr f32 kGrindSparkDelay = 0.25f;
constexpr f32 kGrindSparkAhead = 1.6f;
constexpr f32 kGrindSparkRise = 0.4f;
constexpr f32 kGroundGrindMax = 5.0f;
constexpr f32 kGroundGrindGain = 13.0f;
constexpr f32 kGroundGrindExtra = 7.0f;
constexpr f32 kGroundGrindPush = 11.0f;
constexpr f32 kGroundGrindAgainst = 0.1f;
constexpr f32 kGroundGrindGetUp = 0.33333334f;
constexpr uint32 kGroundGrindCurve = 17;
constexpr int32 kGroundGrindDoubleFlag = 243;
constexpr int32 kGrindFirstUpdates = 4;

/// Rows: flat, up, down; columns: nothing held, held toward the travel, held against it.
constexpr const char* kGrindAnims[3][3] = {
    {"railGrind", "railGrindFWD", "railGrindBack"},
    {"railGrindUp", "railGrindUpFWD", "railGrindUpBack"},
    {"railGrindDown", "railGrindDownFWD", "railGrindDownBack"},
};

/// The boost's rates and limits, plain and in heavy-throw mode.
struct GrindBoostRow {
    f32 accel, brake, upper, lower;
};
constexpr GrindBoostRow kGrindBoost[2] = {{4.0f, 5.0f, 4.0f, -5.0f}, {4.9f, 5.2f, 4.65f, -5.2f}};

f32 GrindSign(f32 v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

bool GrindIsDeathState(int32 s) { return s >= 19 && s <= 23; }

}  // namespace

// --- Tables ------------------------------------------------------------------------------------------------

const char* DaveravEruzar::GrindAnimName(int32 slopeRow, int32 column, bool downHeld) {
    if (slopeRow < 0 || slopeRow > 2 || column < 0 || column > 2) return kGrindAnims[0][0];
    if (slopeRow == 0 && column == 0 && downHeld) return "railGrindDownPress";
    return kGrindAnims[slopeRow][column];
}

f32 DaveravEruzar::StepGrindBoost(f32 boost, f32 dt, int32 held, bool heavy) {
    const GrindBoostRow& row = kGrindBoost[heavy ? 1 : 0];
    if (held > 0) {
        const f32 accel = (heavy && boost < 1.0f) ? row.accel + 2.0f : row.accel;
        boost = std::fmax(0.0f, boost + dt * accel);
    } else if (held < 0) {
        boost = std::fmin(0.0f, boost - dt * row.brake);
    } else {
        // Released, it decays toward 0 and stops there.
        const f32 decay = dt * row.accel * 4.0f;
        boost = boost > 0.0f ? std::fmax(0.0f, boost - decay) : std::fmin(0.0f, boost + decay);
    }
    return std::fmin(std::fmax(boost, row.lower), row.upper);
}

// --- Pick-up -----------------------------------------------------------------------------------------------

void DaveravEruzar::UpdateRailPickup() {
    const int32 s = m_state.GetState();
    if (!m_rail.IsRiding() || !m_rail.IsEnabled() || s == kState_RailGrind) return;
    if (m_state.IsStatePending()) {
        const int32 pending = m_state.GetPendingState();
        if (!GrindIsDeathState(pending) && pending != kPlayerState_Hurt) return;
    }
    if (m_body) {
        SetVelocity(tbVector3());
        m_body->ClearMovement();
    }
    m_flags.ClearFlags(kGrindCond_Clear);
    RequestState(kState_RailGrind);
}

// --- Shared steps ------------------------------------------------------------------------------------------

bool DaveravEruzar::IsGrindSlashing() const {
    return m_anim && ((m_anim->IsPlaying("slashRail") && !m_anim->HasFinished("slashRail")) ||
                      (m_anim->IsPlaying("slashStanding") && !m_anim->HasFinished("slashStanding")));
}

void DaveravEruzar::UpdateGrindSlashFrames() {
    m_flags.ClearFlags(kGrindCond_JumpOff);
    if (m_anim->GetBoolNode("buffer", false)) RearmJumpBuffer();
    if (m_anim->GetBoolNode("bufferAttack", false)) {
        RearmAttackBuffer();
        RearmRelicBuffer();
    }
    if (m_anim->GetBoolNode("cancel", false)) m_flags.SetFlags(kGrindCond_JumpOff);
    if ((m_armourBits & kArmourBit_Regenerate) != 0 && m_anim->HasFrameChanged() && m_anim->GetFrame() == 1)
        SpawnSlashProjectile(true);
}

bool DaveravEruzar::TryGrindSlash(bool allowCharged) {
    if ((m_blockedActions & 0x1u) != 0) return false;
    if (allowCharged && m_armor == kArmour_Charge && !IsAttackHeld(false) && m_hasControl &&
        m_attackHeldTimePrev >= kFullChargeTime && !m_chargeDisabled) {
        m_attackBuffer = 0;
        m_attackHeldTime = 0.0f;
        m_attackHeldTimePrev = 0.0f;
        ResetAttackMask();
        SetupCombatCore(kHeavySlashAttack, false);
        m_combat.GetAttackData().SetAttacker(this);
        m_combat.GetAttackData().AddFlags(kGrindHit_Rail);
        m_combat.AddAttackMask(kGrindAttackMask);
        ChargeSustainedCurio();
        if ((m_armourBits & kArmourBit_Regenerate) != 0) {
            m_combat.GetAttackData().AddFlags(kGrindHit_Wave);
            PlaySound(kGrindSound_Wave);
        }
        PlayAnim("chargeSlashRail", 1, 1.0f, 1);
        PlaySound(kGrindSound_Heavy);
        return true;
    }
    if (m_attackBuffer <= 0 || !m_hasControl) return false;
    m_attackBuffer = 0;
    if (IsHoldingFlame()) {
        ThrowLanternFlame();
        return true;
    }
    ResetAttackMask();
    SetupCombatCore(kSlashAttack, false);
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.GetAttackData().AddFlags(kGrindHit_Rail);
    m_combat.AddAttackMask(kGrindAttackMask);
    ChargeSustainedCurio();
    if (m_state.GetState() == kState_GroundGrind && (m_armourBits & kArmourBit_Regenerate) != 0) {
        m_combat.GetAttackData().AddFlags(kGrindHit_Wave);
        PlaySound(kGrindSound_Wave);
    }
    PlayAnim("slashRail", 1, 1.0f, 1);
    PlaySound(kGrindSound_Slash);
    return true;
}

void DaveravEruzar::SpawnGrindSpark(f32 yOffset, f32 depth) {
    tbEnv* env = GetEnv();
    if (!env || m_grindSparkPeriod <= 0 || m_state.GetTimeInState() < kGrindSparkDelay ||
        m_state.GetUpdateCount() % m_grindSparkPeriod != 0) {
        return;
    }
    const tbVector3 from = m_anim ? m_anim->GetPosition() : GetPosition();
    const tbVector3 at(from.x + kGrindSparkAhead * Facing(), from.y + yOffset, depth);
    if (auto* spark = new (std::nothrow) SpakEffect(env, at, IsFacingRight() ? -1.0f : 1.0f, kGrindSparkKind, 0.0f))
        env->AddActor(spark);
}

void DaveravEruzar::ThrowOffGrind(f32 vx, f32 vy) {
    m_rail.Detach();
    m_grindValue = 0.0f;
    ClearAirMomentum();
    if (m_body) SetVelocity(tbVector3(vx * Facing(), vy, 0.0f));
    RequestState(kPlayerState_Stagger);
}

// --- States 115 and 116 ------------------------------------------------------------------------------------

void DaveravEruzar::EnterGrindState(int32 s, int32 prev) {
    m_flags.SetFlagWord(kGrindWord);
    const bool slashing =
        m_anim && ((m_anim->IsPlaying("slashStanding") && !m_anim->HasFinished("slashStanding")) ||
                   (m_anim->IsPlaying("slashRail") && !m_anim->HasFinished("slashRail")) ||
                   (m_anim->IsPlaying("chargeSlashStanding") && !m_anim->HasFinished("chargeSlashStanding")) ||
                   (m_anim->IsPlaying("chargeSlashRail") && !m_anim->HasFinished("chargeSlashRail")) ||
                   m_anim->IsPlaying("railGrindFWD"));
    if (slashing) {
        ResetAttackMask();
        SetupCombatCore(kSlashAttack, false);
    } else {
        PlayAnim("railGrind", 1, 1.0f, 0);
    }
    if (!IsSoundPlaying(kGrindSound_Loop)) PlaySound(kGrindSound_Loop);
    if (m_body) {
        SetVelocity(tbVector3());
        m_body->ClearMovement();
    }
    m_grindAgainstTime = 0.0f;
    m_grindSparkPeriod = 8;
    f32 depth = 1.0f;
    if (s == kState_RailGrind) {
        if (m_rail.IsRailReversed()) {
            FaceLeft();
        } else {
            FaceRight();
        }
        const f32 railSpeed = m_rail.GetRailSpeed();
        if (prev == kState_DashSlash || prev == kState_ChargedDashSlash) {
            // A dash along the rail keeps its speed; one against it arrives at the dash's own.
            m_rail.SetRiderSpeed(
                GrindSign(m_dashDirection.x) == GrindSign(railSpeed) ? railSpeed : m_dashDirection.x * kGrindDashCarry);
        } else if (m_carriedSpeed != 0.0f) {
            m_rail.SetRiderSpeed(m_carriedSpeed);
        }
        if (GrindRail* rail = m_rail.GetRail()) depth = rail->GetPriority();
    }
    if (m_anim) {
        m_anim->GetRenderObject().m_drawDepth = depth - 0.1f;
        m_anim->Update(0.0f);
        if (tbEnv* env = GetEnv()) {
            const tbVector3 at = m_anim->GetPosition();
            if (auto* spark = new (std::nothrow)
                    SpakEffect(env, tbVector3(at.x, at.y, depth + 0.2f), -Facing(), kGrindSparkKind, 0.0f))
                env->AddActor(spark);
        }
    }
    OnTouchGround();
    m_regrabLockout = 0.0f;
    m_airCurio = false;
    m_climbJump = false;
    if (m_armor == kArmour_Grind) RefreshPalette();
    if (s == kState_RailGrind && !m_heavyThrow) m_lastSafeGroundPos = GetPosition();
}

void DaveravEruzar::UpdateRailGrind(f32 dt) {
    const bool attached = m_rail.IsRiding() && m_rail.IsEnabled();
    if (!attached || (m_rail.IsAtRailEnd() && m_rail.GetTimeOnRail() > kGrindLeaveTime)) {
        UpdateAirMomentum(dt);
        const bool slash = m_anim && m_anim->IsPlaying("slashRail") && !m_anim->HasFinished("slashRail");
        const bool charge = m_anim && m_anim->IsPlaying("chargeSlashRail") && !m_anim->HasFinished("chargeSlashRail");
        const f32 slope = m_rail.GetDirection().y;
        if (IsOnGroundNow()) {
            if (m_armor == kArmour_Grind) {
                RequestState(kState_GroundGrind);
                return;
            }
            m_speedX = m_carriedSpeed;
            m_carriedSpeed = 0.0f;
            if (slash) {
                RequestState(kState_Slash);
            } else if (charge) {
                RequestState(kState_ChargedSlash);
            } else {
                m_flags.SetFlags(kPlayerCond_RunStart);
                RequestState(kPlayerState_Run);
            }
        } else {
            m_coyoteTime = kGrindLeaveTime;
            if (m_body)
                SetVelocity(tbVector3(GetBodyVelocity().x, slope > 0.0f ? 18.0f : (slope < 0.0f ? -5.0f : 5.0f), 0.0f));
            RequestState(slash ? int32(kState_AirSlash)
                               : (charge ? int32(kState_ChargedSlash) : int32(kPlayerState_Fall)));
        }
        return;
    }
    if (m_body && m_body->IsTouchingWall(!IsFacingRight())) {
        m_carriedSpeed = 0.0f;
        ThrowOffGrind(-14.0f, 24.0f);
        return;
    }
    if (m_body && m_body->IsTouchingWall(IsFacingRight()) && GrindSign(m_rail.GetVelocity().x) != Facing()) {
        m_rail.SetRiderSpeed(0.0f);
    }
    const bool slashing = IsGrindSlashing();
    if (slashing) {
        UpdateGrindSlashFrames();
    } else {
        TryGrindSlash(true);
    }
    if (m_state.GetUpdateCount() <= kGrindFirstUpdates || slashing) {
        RearmJumpBuffer();
    } else {
        m_flags.SetFlags(kGrindCond_JumpOff);
    }
    // The speed he carries off the rail: at least his run speed, along the rail.
    const f32 railSpeed = m_rail.GetRailSpeed();
    f32 v = m_rail.GetVelocity().x;
    if (GrindSign(v) == GrindSign(railSpeed)) {
        if (std::fabs(v) < m_move.maxRunSpeed) v = GrindSign(v) * m_move.maxRunSpeed;
    } else {
        v = GrindSign(railSpeed) * m_move.maxRunSpeed;
    }
    const bool reversed = m_rail.IsRailReversed();
    int32 held = 0, column = 0;
    if (IsHoldingRight()) {
        held = 1;
        column = reversed ? 2 : 1;
    } else if (IsHoldingLeft()) {
        held = -1;
        column = reversed ? 1 : 2;
    }
    m_grindSparkPeriod = column == 0 ? 8 : (column == 1 ? 6 : 12);
    m_rail.m_speedBonus = StepGrindBoost(m_rail.m_speedBonus, dt, held, m_heavyThrow);
    SetAirMomentum(v, 1);
    if (reversed) {
        FaceLeft();
    } else {
        FaceRight();
    }
    const f32 slope = m_rail.GetDirection().y;
    const int32 row = slope > 0.0f ? 1 : (slope < 0.0f ? 2 : 0);
    const char* name = GrindAnimName(row, column, IsHoldingDown());
    if (m_anim && !m_anim->IsPlaying(name) && !IsGrindSlashing() &&
        !(m_anim->IsPlaying("chargeSlashRail") && !m_anim->HasFinished("chargeSlashRail"))) {
        PlayAnim(name, -1, 1.0f, 0);
        m_anim->Update(0.0f);
    }
    const GrindRail* rail = m_rail.GetRail();
    SpawnGrindSpark(row == 1 ? kGrindSparkRise : (row == 2 ? -kGrindSparkRise : 0.0f),
                    (rail ? rail->GetPriority() : 1.0f) + 0.2f);
}

void DaveravEruzar::UpdateGroundGrind(f32 dt) {
    if (!IsOnGroundNow()) {
        UpdateAirMomentum(dt);
        m_coyoteTime = kGrindLeaveTime;
        m_rail.Update(0.0f);
        if (m_rail.IsRiding()) {
            RequestState(kState_RailGrind);
            return;
        }
        if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, 5.0f, 0.0f));
        const bool slash = m_anim && m_anim->IsPlaying("slashRail") && !m_anim->HasFinished("slashRail");
        RequestState(slash ? int32(kState_AirSlash) : int32(kPlayerState_Fall));
        return;
    }
    if (m_anim && m_anim->IsPlaying("railGrindUp")) {
        // Getting up off the scythe: a push that eases out.
        m_speedX = 0.0f;
        m_grindPushTween.Update(dt);
        ClearAirMomentum();
        const f32 push = (1.0f - m_grindPushTween.m_value) * kGroundGrindPush * Facing();
        m_speedX = push;
        if (m_body) m_body->AddMovementX(push);
        m_flags.SetFlags(kGrindCond_Free);
        if (m_grindPushTween.IsDone()) RequestState(kPlayerState_Idle);
        return;
    }
    if (m_body && m_body->IsTouchingWall(!IsFacingRight())) {
        m_carriedSpeed = 0.0f;
        ThrowOffGrind(-8.0f, 20.0f);
        return;
    }
    const bool slashing = m_anim && m_anim->IsPlaying("slashRail") && !m_anim->HasFinished("slashRail");
    bool slashed = false;
    if (slashing) {
        UpdateGrindSlashFrames();
    } else {
        slashed = TryGrindSlash(false);
    }
    m_grindAgainstTime = IsHoldingBack() ? m_grindAgainstTime + dt : 0.0f;
    if (m_grindAgainstTime >= kGroundGrindAgainst) {
        PlayAnim("railGrindUp", -1, 1.0f, 1);
        m_grindPushTween.m_begin = 0.0f;
        m_grindPushTween.m_change = 1.0f;
        m_grindPushTween.Start(kGroundGrindCurve, kGroundGrindGetUp);
        m_grindSparkPeriod = 12;
    } else if (!slashing && !slashed) {
        const char* name;
        if (IsHoldingAlong(Facing())) {
            m_grindValue += dt * kGroundGrindGain;
            name = "railGrindFWD";
            m_grindSparkPeriod = 6;
        } else {
            m_grindValue -= dt * kGroundGrindGain;
            name = IsHoldingDown() ? "railGrindDownPress" : "railGrind";
            m_grindSparkPeriod = 8;
        }
        m_grindValue = std::fmin(std::fmax(m_grindValue, 0.0f), kGroundGrindMax);
        if (m_anim && !m_anim->IsPlaying(name)) {
            PlayAnim(name, -1, 1.0f, 0);
            m_anim->Update(0.0f);
            ResetAttackMask();
        }
    }
    if (m_state.GetUpdateCount() <= kGrindFirstUpdates || slashing) {
        RearmJumpBuffer();
    } else {
        m_flags.SetFlags(kGrindCond_JumpOff);
    }
    f32 speed = (m_move.maxRunSpeed + kGroundGrindExtra + m_grindValue) * Facing();
    if (g_sessionManager.IsFlagSet(kGroundGrindDoubleFlag) && m_hasControl) speed *= 2.0f;
    SetAirMomentum(speed, 2);
    m_speedX = speed;
    if (m_body) m_body->AddMovementX(speed);
    const GrindRail* rail = m_rail.GetRail();
    SpawnGrindSpark(0.0f, (rail ? rail->GetPriority() : 1.0f) + 0.2f);
}

void DaveravEruzar::ExitGrindState(int32 left) {
    if (left == kState_RailGrind) m_rail.Detach();
    StopSound(kGrindSound_Loop, true);
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = 1.0f;
}
