#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"

// The roll: a second attack press during the bash turns it into a roll along the ground that
// strikes what it meets and recoils off enemies and walls. After the cannonball charge each step
// of the chain rolls faster.

const AttackDef DoroDoduzu::kRollAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 35, 0.05f, 0.4f, 0x20000u};

namespace {

constexpr uint32 kRollFlags = 0x22C808C0u;
constexpr uint32 kRollRecoilFlags = 0x224808C0u;
constexpr uint32 kRollCond_Ground = 0x800u;
constexpr uint32 kRollCond_Special = 0x8u;
constexpr uint32 kRollCond_Chain = 1040u;
constexpr uint32 kRollCond_Recoiled = 0x90000u;
constexpr int32 kRollFlag_Cannonball = 259;
constexpr int32 kRollSound_Bash = 728;
constexpr int32 kRollSound_Roll = 736;
constexpr int32 kRollSound_Spark = 230;
constexpr int32 kRollSound_SparkHit = 279;
constexpr int32 kRollSound_ChargeLoop = 772;
constexpr int32 kRollSound_Cannonball = 682;
constexpr int32 kRollSound_Recoil = 737;
constexpr uint32 kRollEaseCurve = 16;
constexpr uint32 kRollRecoilCurve = 40;
constexpr f32 kRollGravity = -70.0f;
constexpr int32 kRollChainCap = 5;
constexpr uint32 kRollUpgrade_Spark = 0x8;

/// The entities a roll digs into: the NPC who teaches the roll watches for these.
constexpr int32 kRollDirtTypes[] = {3,  4,  50,  51,  66,  67,  68,  69,  70,  71,  73,  74,
                                    77, 78, 229, 262, 263, 313, 332, 333, 342, 343, 362, 405};

bool IsRollDirtType(int32 type) {
    for (int32 t : kRollDirtTypes) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

f32 DoroDoduzu::CannonballRollSpeed(int32 chain) {
    const int32 n = chain > kRollChainCap ? kRollChainCap : (chain < 0 ? 0 : chain);
    return 7.0f * f32(n) + 12.0f;
}

bool DoroDoduzu::IsCannonballRoll() const {
    return m_state.GetPreviousState() == kState_CannonballCharge && g_sessionManager.IsFlagSet(kRollFlag_Cannonball);
}

void DoroDoduzu::EnterRollFamily(int32 s) {
    const f32 f = m_speedFactor;
    if (s == kState_Roll) {
        PlayAnim("rollIntro", -1, f, 0);
        m_sound.Stop(kRollSound_Bash, false);
        SetBodyGravity(kRollGravity);
        AttackDef def = kRollAttack;
        const bool spark = (m_upgradeFlags & kRollUpgrade_Spark) != 0 && IsInSpinWindow();
        if (spark) def.m_damage = 2.0f;
        SetupCombatCore(def, true);
        m_combat.SetAttackMask(30);
        m_dustTimer = 0.0f;
        if (spark) {
            PlaySound(kRollSound_Spark, 0.75f);
            PlaySound(kRollSound_SparkHit, 0.75f);
        } else if (IsCannonballRoll()) {
            m_sound.Stop(kRollSound_ChargeLoop, false);
            PlaySound(kRollSound_Cannonball);
        } else {
            PlaySound(kRollSound_Roll);
        }
        const f32 sign = m_bashSpeed < 0.0f ? -1.0f : 1.0f;
        f32 speed = 25.0f * sign;
        if (IsCannonballRoll()) {
            if (m_chainCount > kRollChainCap) m_chainCount = kRollChainCap;
            speed = CannonballRollSpeed(m_chainCount) * Facing();
            if (m_body) SetVelocityY(3.0f);
            SetBodyGravity(-10.0f);
        } else {
            m_chainCount = 0;
        }
        StartBashMomentum(speed);
        // Only the bash's own speeds follow the ease; the roll keeps the speed it starts with.
        m_bashTarget = 0.0f;
        m_bashEase.Start(kRollEaseCurve, (1.0f / 6.0f) / f);
        m_bashClock = 0.13333333f / f;
        m_flags.SetFlagWord(kRollFlags);
        if (IsAttackHeld(false)) m_attackHeldTime = 0.0f;
        return;
    }
    // The recoils 100 and 101.
    PlayAnim("roll", 1, 1.0f, 1);
    SetBodyGravity(kRollGravity);
    SetupCombatCore(kRollAttack, true);
    m_combat.SetAttackMask(2);
    m_speedX = 0.0f;
    ResetBashMomentum();
    ResetMoveTimers();
    m_recoilEase.m_begin = 0.0f;
    m_recoilEase.m_change = 1.0f;
    m_recoilEase.Start(kRollRecoilCurve, 2.0f / 15.0f);
    m_flags.SetFlagWord(kRollRecoilFlags);
    if (m_body) {
        const bool hard = g_sessionManager.IsFlagSet(kRollFlag_Cannonball) && m_chainCount > 3;
        SetVelocityY(hard ? 16.0f : 8.7f);
    }
    PlaySound(kRollSound_Recoil);
}

void DoroDoduzu::UpdateRollFamily(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const f32 f = m_speedFactor;
    if (s != kState_Roll) {
        if (m_anim && m_anim->HasFinished("roll")) {
            FinishMove(false);
        } else {
            const f32 recoil = s == kState_RollWall ? 1.0f / 6.0f : 0.23333333f;
            if (t >= recoil) {
                m_flags.SetFlags(kRollCond_Recoiled);
            } else if (m_body) {
                if (t >= 2.0f / 15.0f) m_recoilEase.Update(dt);
                const f32 v = m_recoilEase.m_value;
                const f32 speed = s == kState_RollWall ? 8.5f : 18.0f * (1.0f - v) * (1.0f - v);
                m_body->AddMovementX(-Facing() * speed * dt);
            }
        }
        UpdateAppearance();
        return;
    }
    const bool ground = IsBashGrounded();
    if (ground) m_flags.SetFlags(kRollCond_Ground);
    if (IsCannonballRoll() && t >= (1.0f / 6.0f) / f) {
        m_flags.SetFlags(kRollCond_Chain);
        if (ground) m_flags.SetFlags(kRollCond_Special);
    }
    if (IsRidingRail()) {
        m_railHop = true;
    } else if (m_railHop) {
        // Off the end of a rail he hops on.
        m_railHop = false;
        if (m_body) SetVelocityY(5.0f);
    }
    if (t >= 0.1f / f && m_anim) {
        if (IsCannonballRoll()) {
            if (!m_anim->IsPlaying("roll") && !m_anim->IsPlaying("cannonballRoll")) {
                PlayAnim("cannonballRoll", -1, 1.0f, 0);
                ApplyGravity();
            }
        } else if (!m_anim->IsPlaying("roll")) {
            PlayAnim("roll", 1, 1.0f, 0);
        }
    }
    if (t >= 0.2f / f && ground) ClearComboValues();
    if (m_anim && m_anim->GetBoolNode("cancel", false)) {
        RearmJumpBuffer();
        RearmAttackBuffer();
        RearmRelicBuffer();
        if (IsOnSpecialGround()) {
            m_flags.SetFlags(kRollCond_Special);
        } else {
            m_flags.ClearFlags(kRollCond_Special);
        }
    }
    UpdateHorizontalMomentum(dt, true, true);
    bool solid = false;
    if (t > 0.0f && HitsWallAhead(&solid)) {
        m_bashSpeed = 0.0f;
        m_speedX = 0.0f;
        ResetBashMomentum();
        RequestState(kState_RollWall);
        UpdateAppearance();
        return;
    }
    if (m_anim && m_anim->IsPlaying("cannonballRoll") && m_bashSpeed == 0.0f && !m_state.IsStatePending()) {
        PlayAnim("roll", 1, 1.0f, 1);
    }
    if (m_anim && m_anim->HasFinished("roll") && !m_state.IsStatePending()) {
        if (IsRidingRail()) {
            RequestState(kState_Skate);
        } else {
            FinishMove(true);
        }
        if ((m_speedX < 0.0f && IsFacingRight()) || (m_speedX > 0.0f && !IsFacingRight())) FlipFacing();
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitRollFamily(int32 left) {
    ApplyGravity();
    if (left == kState_Roll) StopSound(kRollSound_Spark, false);
}

void DoroDoduzu::OnRollLanded(CombatCore* target, uint32 flags) {
    tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (struck && IsRollDirtType(struck->GetTypeKey())) MarkRollHitDirt();
    if ((flags & 0x40200u) == 0x40200u) {
        const int32 type = struck ? struck->GetTypeKey() : -1;
        if (type != 404 && type != 313) return;
    }
    if (m_state.IsStatePending()) {
        const int32 pending = m_state.GetPendingState();
        if (pending != kPlayerState_Idle && pending != kPlayerState_Run && pending != kPlayerState_Fall) return;
    }
    RequestState(kState_RollHit, true);
}
