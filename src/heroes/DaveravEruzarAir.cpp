#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

namespace {

/// How a carried speed decays, steers and holds, by launch kind (0 wall kick, 1 and 2 rail
/// jumps, 3 the hook swing, 4 spin). A negative time means "never" for the decay start and
/// "none" for the hold.
struct AirLaunchRow {
    f32 decay;
    f32 decayFrom;
    f32 steer;
    f32 hold;
};
constexpr AirLaunchRow kAirLaunchRows[] = {
    {6.5f, 0.0f, 2.0f, -1.0f},         {6.5f, 0.75f, 13.0f, 0.73333335f},
    {13.0f, 0.2f, 42.0f, 0.36666667f}, {6.5f, 0.36666667f, 42.0f, 0.73333335f},
    {0.0f, -1.0f, 0.0f, -1.0f},
};
constexpr int32 kAirLaunchKinds = 5;

constexpr int32 kAirFlag_HighKick = 157;
constexpr int32 kAirFlag_HigherKick = 158;
constexpr int32 kAirFlag_FastRun = 161;
constexpr int32 kAirFlag_FasterRun = 162;
constexpr int32 kAirFlag_WallSteer = 245;
constexpr int32 kAirFlag_GrindOnControl = 244;
constexpr int32 kAirFlag_SepiaGrind = 2;
constexpr f32 kAirWallSteer = 25.0f;
constexpr f32 kAirFastHold = 0.36666667f;
constexpr f32 kAirWaterHold = 1.0f / 12.0f;
constexpr f32 kAirWaterRise = 29.5f;
constexpr f32 kAirClimbSpin = 22.0f;
constexpr f32 kAirClimbSpinHigh = 29.26f;
constexpr f32 kAirWallKickRise = 29.5f;
constexpr f32 kAirWallKickHigh = 39.235f;
constexpr f32 kAirChargeKeep = 0.13333334f;
constexpr f32 kAirTrickHold = 0.4f;
constexpr int32 kAirSound_Trick = 796;
constexpr int32 kAirSound_RailJump = 795;
constexpr int32 kAirAchievement_Tricks = 82;
constexpr uint32 kAirCond_Carried = 0x10000u;
constexpr uint32 kAirCond_Rise = 0x20000u;
constexpr uint32 kAirCond_Turn = 0x80000u;
constexpr uint32 kAirCond_Fall = 0x80000000u;
constexpr uint32 kAirCond_Attack = 0x10u;
constexpr uint32 kAirCond_Jump = 0x8u;
constexpr uint32 kAirTrick_Up = 0x1u, kAirTrick_Down = 0x2u, kAirTrick_Plain = 0x4u;
constexpr int32 kAirProjectileFlags = 12;

bool AirFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

bool IsRailKind(int32 kind) { return kind == 1 || kind == 2; }

/// The states after a jump or fall that keep the carried speed.
bool KeepsCarriedSpeed(int32 state) {
    switch (state) {
        case 4:
        case 6:
        case 80:
        case 91:
        case 94:
        case 102:
        case 104:
        case 107:
        case 108:
        case 112:
        case 113:
        case 114:
        case 115:
        case 116: return true;
        default: return false;
    }
}

f32 MoveToward(f32 value, f32 target, f32 step) {
    if (value > target) return value - step > target ? value - step : target;
    return value + step < target ? value + step : target;
}

}  // namespace

// --- Carried momentum ---------------------------------------------------------------------------------------

void DaveravEruzar::UpdateRailTricks(f32 dt) {
    if (!IsRailKind(m_launchKind) || !m_anim) return;
    const char* wanted = IsHoldingDown() ? "railGrindTrick2" : (IsHoldingUp() ? "railGrindTrick1" : "railGrindTrick3");
    if (!m_anim->IsPlaying(wanted)) {
        PlayAnim(wanted, -1, 1.0f, 1);
        if (std::strcmp(wanted, "railGrindTrick3") != 0) PlaySound(kAirSound_Trick);
        m_trickHold = 0.0f;
        return;
    }
    m_trickHold += dt;
    if (m_trickHold < kAirTrickHold) return;
    const uint32 bit = wanted[14] == '1' ? kAirTrick_Up : (wanted[14] == '2' ? kAirTrick_Down : kAirTrick_Plain);
    const uint32 before = m_trickBits;
    m_trickBits |= bit;
    const uint32 all = kAirTrick_Up | kAirTrick_Down | kAirTrick_Plain;
    if (before != all && m_trickBits == all && tbAchievements::Exists()) {
        tbAchievements::GetInstance()->Unlock(kAirAchievement_Tricks, 0.0f, false);
    }
}

void DaveravEruzar::UpdateAirMomentum(f32 dt) {
    UpdateRailTricks(dt);
    if (m_carriedSpeed == 0.0f) {
        m_flags.SetFlags(kAirCond_Carried);
        return;
    }
    m_momentumTimer += dt;
    if (!IsInWater()) {
        m_waterJumpTimer = -1.0f;
    } else if (m_waterJumpTimer >= 0.0f) {
        m_waterJumpTimer += dt;
        if (m_waterJumpTimer <= kAirWaterHold && m_body) SetVelocityY(kAirWaterRise);
    }
    const int32 kind = (m_launchKind >= 0 && m_launchKind < kAirLaunchKinds) ? m_launchKind : 0;
    const AirLaunchRow& row = kAirLaunchRows[kind];
    const f32 travel = m_carriedSpeed > 0.0f ? 1.0f : -1.0f;

    // Decay toward a stop.
    bool decays = row.decayFrom >= 0.0f && m_momentumTimer > row.decayFrom;
    if (kind == 0) decays = true;
    if (kind == 3 && IsHoldingAlong(travel)) decays = false;
    if (decays) m_carriedSpeed = MoveToward(m_carriedSpeed, 0.0f, row.decay * dt);

    // Steering.
    f32 steer = row.steer;
    if (kind == 0 && AirFlag(kAirFlag_WallSteer)) steer = kAirWallSteer;
    const f32 top = m_move.maxRunSpeed;
    if (kind == 3) {
        if (IsHoldingRight()) m_carriedSpeed += steer * dt;
        if (IsHoldingLeft()) m_carriedSpeed -= steer * dt;
        m_carriedSpeed = m_carriedSpeed > top ? top : (m_carriedSpeed < -top ? -top : m_carriedSpeed);
    } else if (kind == 1 && m_heavyThrow) {
        if (IsHoldingRight()) m_carriedSpeed += dt * (m_carriedSpeed < 1.0f ? 6.9f : 4.9f) * 4.0f;
        if (IsHoldingLeft()) m_carriedSpeed -= dt * 5.2f * 4.0f;
        m_carriedSpeed = m_carriedSpeed < 14.8f ? 14.8f : (m_carriedSpeed > 24.65f ? 24.65f : m_carriedSpeed);
    } else if (IsHoldingAlong(-travel)) {
        m_carriedSpeed = MoveToward(m_carriedSpeed, 0.0f, steer * dt);
    } else if (m_heavyThrow && IsHoldingAlong(travel)) {
        m_carriedSpeed += 3.5f * dt * travel;
    }

    // Movement: the carried speed while it is fast or held, then one last step at running speed.
    f32 hold = row.hold;
    if (kind == 0 && m_state.GetState() == kPlayerState_Jump &&
        (AirFlag(kAirFlag_FastRun) || AirFlag(kAirFlag_FasterRun)))
        hold = kAirFastHold;
    const bool held = hold >= 0.0f && m_momentumTimer < hold;
    const bool atWall = m_body && IsAtWall(travel < 0.0f);
    if ((std::fabs(m_carriedSpeed) > top || held) && !atWall) {
        f32 speed = m_carriedSpeed;
        if (m_afterWallClimb) {
            if (AirFlag(kAirFlag_FastRun)) speed *= 1.5f;
            if (AirFlag(kAirFlag_FasterRun)) speed *= 3.0f;
        }
        if (m_body) m_body->AddMovementX(speed);
        return;
    }
    const f32 last = kind == 3 ? m_carriedSpeed : top * Facing();
    if (m_body) m_body->AddMovementX(last);
    m_carriedSpeed = 0.0f;
    m_flags.SetFlags(kAirCond_Carried);
    if (kind == 2) {
        m_launchKind = 0;
        m_momentumTimer = 0.0f;
    }
}

void DaveravEruzar::PlayAirAnim(int32 kind) {
    if (!m_anim || !m_hasControl || (m_blockedActions & 0x1u) != 0) return;
    if (m_anim->IsPlaying("spin") || m_anim->IsPlaying("railGrindTrick1") || m_anim->IsPlaying("railGrindTrick2") ||
        m_anim->IsPlaying("railGrindTrick3")) {
        return;
    }
    const int32 s = m_state.GetState();
    const bool rising = kind == 0 || (kind != 1 && (s == kPlayerState_Jump || s == kPlayerState_Launch));
    // A marked target shows in his aim; one kept only by grace does not.
    const char* name = rising ? "jumpRise" : "fall";
    if (m_dashTarget && !m_targetGraceUsed) {
        if (m_targetUp) {
            name = rising ? "dashSlashAimUpRise" : "dashSlashAimUpFall";
        } else {
            name = rising ? "dashSlashAimDownRise" : "dashSlashAimDownFall";
        }
    }
    m_anim->PlaySequence(name, -1, 1.0f, false);
    m_anim->Update(0.0f);
}

// --- Jump and fall ------------------------------------------------------------------------------------------

void DaveravEruzar::SpawnWallKick() {
    ProjectileParams params;
    params.anbPath = kFlipSparkBundle;
    params.animName = "wallKickOut";
    params.flags = kAirProjectileFlags;
    params.lifetime = 0.33333334f;
    params.size = tbVector3(0.6f, 0.6f, 0.5f);
    params.attack = kWallKickAttack;
    const tbVector3 at = GetPosition() + tbVector3(-0.6f * Facing(), -1.4f, 0.0f);
    SpawnOwnProjectile(params, at, tbVector3());
}

void DaveravEruzar::EnterAir(int32 s) {
    const int32 prev = m_state.GetPreviousState();
    m_afterWallClimb = prev == 100 || prev == 101;
    if (s == kPlayerState_Jump) {
        Player::OnEnterState();
        m_airCurio = false;
        m_flags.ClearFlags(kAirCond_Attack);
        m_leftGround = true;
        if (m_carriedSpeed == 0.0f) {
            if (m_afterWallClimb && m_climbJump) {
                PlayAnim("spin", -1, 1.0f, 1);
                f32 rise = AirFlag(kAirFlag_HighKick) ? kAirClimbSpinHigh : kAirClimbSpin;
                if (AirFlag(kAirFlag_HigherKick)) rise *= 2.0f;
                if (m_body) SetVelocityY(rise);
                SetPosition(GetPosition() + tbVector3(-Facing(), 0.0f, 0.0f), false);
                if (m_body) m_body->SetPosition(GetPosition());
                m_flags.ClearFlags(kAirCond_Rise);
            } else {
                SpawnImpactSpark();
            }
        } else {
            if (m_carriedSpeed > 0.0f && !IsFacingRight()) FaceRight();
            if (m_carriedSpeed < 0.0f && IsFacingRight()) FaceLeft();
            m_flags.ClearFlags(kAirCond_Carried | kAirCond_Turn);
            m_flags.SetFlags(kAirCond_Fall);
            if (!IsInWater()) m_waterJumpTimer = -1.0f;
            if (m_launchKind == 0) {
                m_flags.ClearFlags(kAirCond_Rise);
                m_waterJumpTimer = 0.0f;
                f32 rise = AirFlag(kAirFlag_HighKick) ? kAirWallKickHigh : kAirWallKickRise;
                if (AirFlag(kAirFlag_HigherKick)) rise *= 2.0f;
                if (m_body) SetVelocityY(rise);
                m_regrabLockout = 0.0f;
                m_climbJump = false;
                SpawnWallKick();
            } else if (m_launchKind == 2) {
                SpawnImpactSpark();
            }
            if (IsRailKind(m_launchKind)) {
                if (m_body && m_knockback.GetSpeed() != 0.0f) SetVelocityX(0.0f);
                PlaySound(kAirSound_RailJump);
                m_trickHold = 0.0f;
                if (IsHoldingDown()) {
                    PlayAnim("railGrindTrick2", -1, 1.0f, 1);
                    PlaySound(kAirSound_Trick);
                } else if (IsHoldingUp()) {
                    PlayAnim("railGrindTrick1", -1, 1.0f, 1);
                    PlaySound(kAirSound_Trick);
                } else {
                    PlayAnim("railGrindTrick3", -1, 1.0f, 1);
                }
            }
        }
        if (m_spinJumpRequest) {
            PlayAnim("spin", -1, 1.0f, 1);
            m_spinJumpRequest = false;
            SetAirMomentum(0.0f, 4);
        }
        return;
    }
    // The fall.
    if (IsRailKind(m_launchKind)) {
        if (!(m_anim && (m_anim->IsPlaying("railGrindTrick1") || m_anim->IsPlaying("railGrindTrick2") ||
                         m_anim->IsPlaying("railGrindTrick3")))) {
            PlayAnim("railGrindTrick3", -1, 1.0f, 1);
        }
        m_flags.SetFlagWord(0x4104f0u);
        ApplyGravity();
        m_speedX = 0.0f;
    } else {
        Player::OnEnterState();
    }
    m_flags.SetFlags(kAirCond_Fall);
    if (m_launchKind == 4) {
        PlayAnim("spin", -1, 1.0f, 0);
    } else {
        PlayAirAnim(1);
    }
    if (m_coyoteTime > 0.0f) m_flags.SetFlags(kAirCond_Jump);
    if (m_carriedSpeed != 0.0f) {
        if (m_launchKind == 3) TurnToHeld();
        m_flags.ClearFlags(kAirCond_Carried | kAirCond_Turn);
    }
}

void DaveravEruzar::UpdateAir(int32 s, f32 dt) {
    if (s == kPlayerState_Jump) {
        UpdateAirMomentum(dt);
        const f32 t = m_state.GetTimeInState();
        const auto keepCharge = [this]() {
            if (m_attackHeldTime <= 0.0f && m_attackHeldTimePrev > 0.0f) m_attackHeldTime = m_attackHeldTimePrev;
        };
        if (t < kAirChargeKeep) {
            RearmAttackBuffer();
            keepCharge();
        } else {
            PlayAirAnim(2);
            m_flags.SetFlags(kAirCond_Attack);
            if (m_state.PassedTime(kAirChargeKeep)) keepCharge();
        }
        const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
        if ((!m_climbJump && vy <= 5.0f) || m_carriedSpeed != 0.0f) m_flags.SetFlags(kAirCond_Fall);
        Player::UpdateState();
        return;
    }
    PlayAirAnim(2);
    UpdateAirMomentum(dt);
    if (m_coyoteTime <= 0.0f) m_flags.ClearFlags(kAirCond_Jump);
    Player::UpdateState();
}

void DaveravEruzar::ExitAir(int32 left, int32 next) {
    (void)left;
    Player::OnExitState();
    if (!KeepsCarriedSpeed(next) && !m_heavyThrow) ClearAirMomentum();
}

void DaveravEruzar::OnLand() {
    m_regrabLockout = 0.0f;
    m_airCurio = false;
    m_climbJump = false;
    m_leftGround = false;
    Player::OnLand();
    const int32 game = tbGameFlow::GetState();
    const bool sepia = ((game >= 126 && game <= 129) || game == 245) && AirFlag(kAirFlag_SepiaGrind);
    const bool down = IsHoldingDown() || (m_hasControl && AirFlag(kAirFlag_GrindOnControl));
    if ((m_armor == kArmour_Grind || sepia) && down) {
        RequestState(kState_GroundGrind, true);
    } else {
        m_trickBits = 0;
        m_grindValue = 0.0f;
    }
    if (m_carriedSpeed != 0.0f && (m_moveFlags & kMove_OnIce) != 0) m_speedX = m_carriedSpeed;
    ClearAirMomentum();
}

void DaveravEruzar::SetFreeMoveFlags() {
    if (!m_heavyThrow) TurnToHeld();
    if (IsOnGroundNow()) {
        if ((m_moveFlags & kMove_OnIce) == 0 && m_body) m_body->ClearMovement();
        m_flags.SetFlagWord(0x22480888u);
        return;
    }
    uint32 word = 0x20480880u;
    if (m_carriedSpeed == 0.0f) word |= kAirCond_Carried;
    if (m_state.GetPreviousState() == kPlayerState_Jump && m_carriedSpeed == 0.0f && m_coyoteTime > 0.0f)
        word |= kAirCond_Rise;
    m_flags.SetFlagWord(word);
}

void DaveravEruzar::UpdateItemUseMotion(f32 dt, bool finished) {
    const auto swap = [this](const char* from, const char* to) {
        if (m_anim && m_anim->IsPlaying(from)) m_anim->SetSequenceByName(to);
    };
    if (IsOnGroundNow()) {
        swap("useItemAir", "useItem");
        swap("summonAir", "summon");
        const f32 cap = 1.5f * m_move.maxRunSpeed;
        if ((m_moveFlags & kMove_OnIce) != 0 && m_carriedSpeed != 0.0f) {
            m_speedX = m_carriedSpeed;
        } else {
            m_speedX = m_speedX > cap ? cap : (m_speedX < -cap ? -cap : m_speedX);
        }
        ApplyFriction(dt * 30.0f);
        m_flags.ClearFlags(kAirCond_Carried | kAirCond_Jump);
        m_flags.SetFlags(kPlayerCond_Running);
        ClearAirMomentum();
        OnTouchGround();
        if (finished) RequestState(kPlayerState_Idle);
        return;
    }
    swap("useItem", "useItemAir");
    swap("summon", "summonAir");
    if (m_body) m_speedX = GetBodyVelocity().x;
    m_flags.ClearFlags(kPlayerCond_Running | kAirCond_Jump);
    UpdateAirMomentum(m_state.GetDeltaTime());
    if (finished) {
        const bool rising = m_leftGround && m_flags.HasAnyFlag(kAirCond_Rise) && m_carriedSpeed == 0.0f;
        RequestState(rising ? kPlayerState_Launch : kPlayerState_Fall);
    }
    if (m_jumpBuffer > 0 && m_anim && m_anim->GetBoolNode("buffer", false)) RearmJumpBuffer();
}
