// The rival knight's fight on foot: the fight start, the run that chooses each move and the
// moves themselves.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "bosses/MeteorProjectile.h"
#include "combat/AttackData.h"
#include "effects/AnimTrailComponent.h"
#include "enemies/DirtProjectile.h"
#include "enemies/Projectile.h"
#include "framework/MoveTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

using RivalKnight = DoderUvedirBoss;

namespace {

constexpr int32 kMaxAnswers = 10;
constexpr int32 kFlightCurve = kTweenCurve_InOutSine;

/// The actors the knight answers when they come at him, in the order he looks for them.
constexpr int32 kAnswerTypes[] = {152, 151, 184, 185, 187, 195, 259};

enum DoderUvedirBossFightSound : int32 {
    kDoderUvedirBossFightSound_Slash = 312,
    kDoderUvedirBossFightSound_Jump = 245,
    kDoderUvedirBossFightSound_Thrust = 109,
    kDoderUvedirBossFightSound_LargeJump = 198,
    kDoderUvedirBossFightSound_Teleport = 108,
    kDoderUvedirBossFightSound_WaveCharge = 101,
    kDoderUvedirBossFightSound_DigPile = 314,
    kDoderUvedirBossFightSound_Laugh = 104,
    kDoderUvedirBossFightSound_Gryphon = 223,
    kDoderUvedirBossFightSound_Transform = 111,
    kDoderUvedirBossFightSound_MeteorSummon = 106,
};

/// The series jumps' random run speeds and boost times (rolls out of 12).
struct RollRow {
    int32 lastRoll;
    f32 value;
};
constexpr RollRow kSeriesSpeeds[] = {{4, 5.5f}, {6, 2.75f}, {11, 11.0f}};
constexpr RollRow kSeriesBoosts[] = {{2, 1.0f / 60.0f}, {3, 0.1333333f}, {11, 1.0f / 15.0f}};

/// A roll past the table keeps its last row.
template <size_t N>
f32 PickRoll(const RollRow (&rows)[N], int32 roll) {
    const RollRow* row = MoveTable::Pick(rows, roll);
    return (row ? *row : rows[N - 1]).value;
}

bool Chance(int32 in, int32 of) { return int32(tbRandom::Next() % uint32(of)) < in; }

}  // namespace

// --- Fight start ----------------------------------------------------------------------------------

void DoderUvedirBoss::EnterFightStart() {
    m_flashPhaseTimer = 0.0f;
    m_runSpeed = 0.0f;
    g_sessionManager.SetBossFightFlags(false, true);
    const VariantRow& variant = kVariants[m_bossType];
    m_combat.SetHealthAndMax(PlayerUtil::IsCoop() ? variant.coopHealth : variant.health);
    m_combat.SetAttackMask(13);
    m_combat.SetDefenseMask(2);
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    BossRetry::MarkFightStarted(GetSpawnPoint());
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    FaceTarget(0.0f);
    SetGravity(kGravity);
    DoderUvedirTurtle* turtle = GetTurtle();
    if (IsAltCampaign() && turtle && turtle->IsRidden()) {
        m_state.SetState(m_bossType == 4 ? kState_MountedChoice : kState_Ride);
    } else {
        m_state.SetState(kState_Run);
    }
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->SetBoundsOverride(room);
        m_arenaCenter = room.GetCenterRef();
    }
    // The walls are bodies of the level; a screen without a loaded level has none to hold them.
    const tbLevel* level = screen ? screen->GetLevel() : nullptr;
    if (level && level->GetCollisionLayerCount() > 0) {
        if (IsAltCampaign()) {
            screen->AddScreenWallsAt(gkEnv::kWall_Left, 1.0f, 500.0f, 0.0f, 1);
            screen->AddScreenWallsAt(gkEnv::kWall_Right, -1.0f, 500.0f, 0.0f, 1);
        } else {
            screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
        }
        gkEnvRooms::WallsDef walls;
        walls.sides = gkEnv::kWall_Top;
        walls.yOffset = 32.0f;
        screen->AddScreenWalls(walls);
    }
    m_wingsOut = false;
    const FightStartRow& row = kFightStart[m_bossType];
    for (int32 i = 0; i < kTimerCount; ++i) {
        if (row.timers[i] >= 0.0f) m_timers[i] = row.timers[i];
    }
    if (IsAltCampaign() && turtle) TurtleCommand(0);
}

// --- Move choice ----------------------------------------------------------------------------------

bool DoderUvedirBoss::ChooseProjectileAnswer() {
    if ((m_bossType == 0 && g_saveSlot.uPlayerType == 0) || m_jumpSeries > 0 || !GetEnv()) return false;
    for (int32 type : kAnswerTypes) {
        tbActor* found[kMaxAnswers] = {};
        const uint32 n = GetEnv()->FindActorsByType(kMaxAnswers, found, type);
        for (uint32 i = 0; i < n; ++i) {
            const tbVector3 d = found[i]->GetPosition() - GetPosition();
            const f32 ax = std::fabs(d.x);
            if (std::fabs(d.y) > 1.6f || ax < 4.8f || ax > 6.4f) continue;
            const bool plain = type == 151;
            const bool jumpOver = type == 184 || type == 185 || type == 187 || type == 195 || type == 259 ||
                                  (IsAltCampaign() && plain && m_digSlashCount != 0);
            if (jumpOver) {
                m_state.SetState(kState_Jump);
                return true;
            }
            const bool batted =
                !plain || (static_cast<Projectile*>(found[i])->GetFlags() & Projectile::kFlag_PassType5);
            if (!batted) continue;
            FaceTowardX(found[i]->GetPosition().x);
            m_timers[0] = 1.0f;
            ++m_digSlashCount;
            m_digSlashReactive = true;
            m_state.SetState(kState_DigSlash);
            return true;
        }
    }
    return false;
}

bool DoderUvedirBoss::ChooseJumpSeries() {
    if (m_jumpSeries == 0) {
        if (IsTimerDone(3) && IsAnyPlayerNear(ApplyFacing(16.0f), true) && m_digSlashCount == 0) {
            m_jumpKind = 3;
            m_jumpSeries = m_bossType == 2 ? uint8(3 + tbRandom::Next() % 2) : 4;
            m_state.SetState(kState_Jump);
            return true;
        }
        return false;
    }
    if (m_jumpHit && TargetDistanceX() <= 8.0f) {
        m_jumpHit = false;
        m_jumpKind = 0;
        m_state.SetState(kState_Jump);
        return true;
    }
    --m_jumpSeries;
    m_jumpKind = 3;
    m_jumpHit = false;
    if (m_jumpSeries < 2) {
        m_timers[3] = 8.0f;
        RaiseCooldowns(2.0f);
    }
    if (std::fabs(GetPosition().x - GetCameraPosition().x) >= (IsAltCampaign() ? 13.6f : 15.2f)) FaceScreenCenter();
    m_state.SetState(kState_Jump);
    return true;
}

bool DoderUvedirBoss::ChooseWaveOrDodge() {
    if (!IsTimerDone(4) || !GetTarget()) return false;
    const f32 dx = TargetDX();
    if (std::fabs(dx) >= 8.0f) {
        if (m_bossType == 2) {
            m_state.SetState(kState_WaveCharge);
            return true;
        }
        if (GetState() == kState_Run && m_state.GetTimeInState() < 0.25f) return false;
        if (IsTimerDone(2) && Chance(5, 10)) {
            m_timers[4] = 3.0f;
            m_state.SetState(kState_Laugh);
            return true;
        }
        if (const DoderUvedirTurtle* turtle = IsAltCampaign() ? GetTurtle() : nullptr) {
            const f32 tx = turtle->GetPosition().x, me = GetPosition().x, target = GetTargetPosition().x;
            const bool clear = dx > 0.0f ? (!turtle->IsFacingLeft() || tx < me - 1.6f || tx > target + 1.6f)
                                         : (turtle->IsFacingLeft() || tx < target - 1.6f || tx > me + 1.6f);
            if (!clear) return false;
        }
        m_state.SetState(kState_WaveCharge);
        return true;
    }
    if (IsTimerDone(1) && GetState() != kState_Dodge) {
        m_timers[1] = m_bossType == 0 ? 6.0f : 4.0f;
        m_jumpKind = 12;
        m_state.SetState(m_bossType == 2 ? kState_Teleport : kState_Dodge);
        return true;
    }
    return false;
}

bool DoderUvedirBoss::ChooseDodge() {
    if (IsAltCampaign() && m_dodgeHitCount > 2) {
        m_dodgeHitCount = 0;
        m_state.SetState(kState_Dodge);
        return true;
    }
    if (m_jumpSeries > 0 || !IsTimerDone(1) || !GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    const bool ahead = ApplyFacing(d.x) >= 0.0f && std::fabs(d.x) <= 6.4f;
    const bool attacking = IsTargetAttackStarting() && ahead;
    const bool falling = IsTargetFalling() && std::fabs(d.y) <= 6.4f && std::fabs(d.x) <= 4.0f;
    if (!attacking && !falling) return false;
    m_jumpKind = 12;
    m_timers[1] = m_bossType == 0 ? 6.0f : 4.0f;
    m_state.SetState(m_bossType == 2 ? kState_Teleport : kState_Dodge);
    return true;
}

bool DoderUvedirBoss::ChooseDigSlash() {
    if (m_jumpSeries > 0 || !IsTimerDone(0) || !GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    const f32 ahead = ApplyFacing(d.x);
    if (ahead < 0.0f || ahead > 5.12f || std::fabs(d.y) > 4.8f) return false;
    m_timers[0] = 1.0f;
    m_state.SetState(kState_DigSlash);
    return true;
}

bool DoderUvedirBoss::ChooseDirtDigSlash() {
    if (m_bossType == 0 || m_bossType == 3 || !IsTimerDone(5)) return false;
    if (std::fabs(GetPosition().x - GetCameraPosition().x) >= 14.400001f && !IsFacingScreenCenter()) return false;
    m_wavesLeft = 2;
    FaceTarget(0.0f);
    m_state.SetState(kState_DirtDigSlash);
    return true;
}

bool DoderUvedirBoss::ChooseTargetThrust() {
    if (!IsTimerDone(3) || !GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    if (std::fabs(d.x) > 1.0f || d.y > -0.8f) return false;
    m_state.SetState(kState_DownThrust);
    m_jumpKind = 12;
    return true;
}

bool DoderUvedirBoss::ChooseMeteorThrust() {
    if (!IsTimerDone(3) || !GetEnv()) return false;
    tbActor* meteors[2] = {};
    const uint32 n = GetEnv()->FindActorsByType(2, meteors, kMeteorTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (std::fabs(meteors[i]->GetPosition().x - GetPosition().x) <= 1.6f) {
            m_state.SetState(kState_DownThrust);
            return true;
        }
    }
    return false;
}

bool DoderUvedirBoss::ChooseMove() {
    return ChooseProjectileAnswer() || ChooseJumpSeries() || ChooseWaveOrDodge() ||
           (IsAltCampaign() && (ChooseMount() || ChooseTurtleJump())) || ChooseDodge() || ChooseDigSlash() ||
           ChooseDirtDigSlash();
}

void DoderUvedirBoss::TurnAwayFromTarget(f32 centreDistance) {
    if (std::fabs(GetPosition().x - GetCameraPosition().x) >= centreDistance) {
        FaceScreenCenter();
    } else if (GetTarget()) {
        TurnToward(-TargetDX());
    }
}

// --- States ---------------------------------------------------------------------------------------

void DoderUvedirBoss::EnterJump(int32 previous) {
    m_digSlashCount = 0;
    m_jumpHit = false;
    Play("jumpRise", 1);
    Sound(kDoderUvedirBossFightSound_Jump);
    f32 run = kMaxRunSpeed, rise = 29.0f;
    m_riseTime = 0.0f;
    if (previous == kState_TowerJumpIn) {
        FaceLeft();
        run = 10.0f;
        rise = 24.0f;
    } else if (m_combat.IsDead()) {
        run = 0.0f;
        rise = 24.0f;
    } else if (m_jumpKind == 4) {
        run = 0.0f;
        rise = 24.0f;
        m_wavesLeft = 2;
    } else if (m_jumpKind == 7 || m_jumpKind == 6) {
        tbVector3 to;
        if (m_jumpKind == 7) {
            GetRidePosition(&to);
        } else {
            to = GetTarget() ? GetTargetPosition() : GetPosition();
        }
        FaceTowardX(to.x);
        const tbVector3 v = tbPhysicsUtils::ComputeArcVelocity(GetPosition(), to, kGravity);
        run = std::fabs(v.x);
        rise = v.y;
        m_riseTime = 0.1f;
        SetVelocityY(rise);
        m_runSpeed = ApplyFacing(run);
        return;
    } else if (m_jumpKind == 0) {
        if (GetTarget()) TurnToward(-TargetDX());
        run = 8.0f;
        rise = 36.0f;
    } else if (m_jumpSeries == 0) {
        run = kMaxRunSpeed;
        rise = 29.0f;
    } else {
        rise = 36.0f;
        if (m_bossType == 3) {
            if (m_jumpSeries == 4) FaceTarget(0.0f);
            m_riseTime = 1.0f / 15.0f;
        } else if (m_bossType == 0 || (m_bossType == 2 && m_jumpSeries == 1)) {
            FaceTarget(0.0f);
            m_riseTime = 1.0f / 15.0f;
        } else {
            FaceTarget(0.0f);
            run = PickRoll(kSeriesSpeeds, int32(tbRandom::Next() % 12));
            m_riseTime = PickRoll(kSeriesBoosts, int32(tbRandom::Next() % 12));
        }
    }
    m_runSpeed = ApplyFacing(run);
    SetVelocityY(rise);
}

void DoderUvedirBoss::UpdateLanding() {
    if (m_combat.IsDead()) {
        m_state.SetState(m_bossType == 2 ? kState_EndingTower : kState_RunAway);
        return;
    }
    if (IsTouchingWallAhead()) FlipFacing();
    m_runSpeed = ApplyFacing(kMaxRunSpeed);
    m_state.SetState(kState_Run);
}

void DoderUvedirBoss::SpawnFeathers() {
    const tbVector3 from = GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
    for (const FeatherRow& row : kFeathers) {
        ProjectileParams params;
        params.anbPath = m_pAnim ? m_pAnim->GetPath() : kBundle;
        params.animName = "featherProjectile";
        params.palette = kPalette;
        params.size = tbVector3(1.0f, 1.0f, 0.0f);
        params.flags = Projectile::kFlag_Front;
        params.attackMask = 1;
        params.lifetime = 25.0f;
        params.attack = kFeatherAttack;
        auto* feather = new (std::nothrow) Projectile(GetEnv(), from + tbVector3(row.offsetX, row.offsetY, 0.0f),
                                                      tbVector3(row.velocityX, row.velocityY, 0.0f), params);
        if (!feather) continue;
        if (row.faceLeft) feather->FaceLeft();
        if (row.flipVertical) feather->FlipVertical();
        if (row.rotate) feather->SetRotation(-kPi * 0.5f);
        if (feather->GetAnim()) feather->GetAnim()->SetFrame(row.frame);
        GetEnv()->AddActor(feather);
    }
}

void DoderUvedirBoss::SpawnDirtClods() {
    Sound(kDoderUvedirBossFightSound_DigPile);
    const int32 a = int32(tbRandom::Next() % 4), b = int32(tbRandom::Next() % 4), c = int32(tbRandom::Next() % 4);
    const int32 count = (m_bossType == 2 || m_bossType == 4) ? 3 : 4;
    for (int32 i = 0; i < count; ++i) {
        tbVector3 offset, velocity;
        DirtClodLaunch(i, a, b, &offset, &velocity);
        offset.x = ApplyFacing(offset.x);
        velocity.x = ApplyFacing(velocity.x);
        const int32 copies = m_bossType == 2 ? 3 : 1;
        for (int32 k = 0; k < copies; ++k) {
            tbVector3 at = GetPosition() + offset;
            if (k == 1) at.x += ApplyFacing(0.8f);
            if (k == 2) {
                at.x += Chance(1, 2) ? 0.4f : -0.4f;
                at.y += Chance(1, 2) ? 0.6f : -0.6f;
            }
            auto* clod =
                new (std::nothrow) DirtProjectile(GetEnv(), nullptr, at, true, DirtProjectile::kKind_Dirt, -1.0f);
            if (!clod) continue;
            // The clod that would carry a gem in the first hero's campaign carries none yet.
            (void)c;
            clod->Launch(velocity);
            GetEnv()->AddActor(clod);
            // His own slash must not strike the clods it throws.
            clod->GetCombatCore().AddDamageTimeout(m_combat.GetAttackData().GetTimeoutEntry(), 0.0f);
        }
    }
}

void DoderUvedirBoss::StartFlightLeg(bool first, int32 previous) {
    const f32 cx = m_arenaCenter.x;
    m_moveStart = m_moveTarget = GetPosition();
    tbTween& tween = m_moveTweens[1];
    if (first) {
        if (previous == kState_DownThrust || previous == kState_ThrustStuck) {
            FaceTarget(0.0f);
            const bool targetRight = TargetDX() > 0.0f;
            m_moveTarget.x = cx + (targetRight ? -14.400001f : 14.400001f);
            tween.Start(kTweenCurve_InCubic, 1.5f);
            if (m_pAnim) m_pAnim->SetSpeed(2.0f);
        } else {
            m_moveTarget.x = cx + (GetPosition().x >= cx ? 14.400001f : -14.400001f);
            FaceScreenCenter();
            tween.Start(kFlightCurve, 1.0f);
        }
        return;
    }
    ++m_flightLegs;
    m_moveTarget.x = cx + (GetPosition().x >= cx ? -14.400001f : 14.400001f);
    FaceTowardX(m_moveTarget.x);
    if (m_flightLegs == 4) {
        tween.Start(kFlightCurve, 1.2f);
        m_bobTarget = 1.0f;
        m_jumpKind = 3;
    } else {
        tween.Start(kFlightCurve, 1.8f);
    }
    if (m_pAnim) m_pAnim->SetSpeed(1.0f);
}

void DoderUvedirBoss::EnterFight(int32 s, int32 previous) {
    switch (s) {
        case kState_Run:
            Play("run", -1);
            SetAttack(kBodyAttack);
            m_sinceTurn = 0.0f;
            break;
        case kState_Hurt:
            Play("getHit", 1);
            m_runSpeed = 0.0f;
            m_digSlashCount = 0;
            break;
        case kState_DigSlash:
            Play("digSlash", 1);
            m_digSlashLanded = false;
            if (previous == kState_Jump || previous == kState_Fall) FaceTarget(0.0f);
            break;
        case kState_Jump: EnterJump(previous); break;
        case kState_Fall: Play("jumpFall", 1); break;
        case kState_DownThrust: EnterDownThrust(previous); break;
        case kState_ThrustStuck:
            Play(m_wingsOut ? "downThrustWingsFall" : "downThrust", 1);
            m_moveStart = GetPosition();
            m_moveTarget = GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
            m_moveTweens[0].Start(kTweenCurve_InCirc, 0.5f);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            break;
        case kState_Dodge: EnterDodge(); break;
        case kState_Teleport: EnterTeleport(); break;
        case kState_WaveCharge:
            FaceTarget(0.0f);
            Play("darkWaveCharge", 1, 1.0f, true);
            m_wavesLeft = 1;
            m_timers[4] = 8.0f;
            Sound(kDoderUvedirBossFightSound_WaveCharge);
            break;
        case kState_WaveFire:
            Play("darkWave", 1, 1.0f, true);
            m_timers[4] = 8.0f;
            RaiseCooldowns(2.5f);
            break;
        case kState_AirWave:
            Play(previous == kState_TeleportWave ? "darkWaveCharge" : "darkWave", 1, 1.0f, true);
            m_timers[4] = 8.0f;
            RaiseCooldowns(2.5f);
            if (previous != kState_Dodge) SetGravity(0.0f);
            break;
        case kState_TeleportWave: EnterTeleportWave(); break;
        case kState_DirtDigSlash: Play("dirtDigSlash", 1, 1.0f, true); break;
        case kState_Laugh: EnterLaugh(); break;
        case kState_WingsOpen: EnterWingsOpen(); break;
        case kState_Flight:
            Play("idleAir", -1);
            SetGravity(0.0f);
            SetAttack(kBodyAttack);
            if (m_bob == 0.0f) m_bob = m_bobTarget = 1.0f;
            StartFlightLeg(true, previous);
            break;
        case kState_MeteorSummon:
            Play("idleAirSummon", -1, 1.0f, true);
            SetVelocity(tbVector3());
            m_timers[8] = 25.0f;
            m_timers[3] = 4.0f;
            m_savedPosition = GetPosition();
            Sound(kDoderUvedirBossFightSound_MeteorSummon);
            m_meteorTimer = 0.95f;
            m_meteorsLeft = 6;
            break;
        case kState_WingsClose:
            SetVelocity(tbVector3());
            m_jumpSeries = 0;
            m_timers[3] = 8.0f;
            Play("downThrustAnticWingsRetract", 1);
            m_flightTime = 0.0f;
            break;
        default: break;
    }
}

void DoderUvedirBoss::EnterDownThrust(int32 previous) {
    m_thrustLanded = false;
    if (previous == kState_WingsClose) {
        Play("downThrust", -1);
    } else {
        Play(m_wingsOut ? "downThrustAnticWings" : "downThrustAntic", 1);
        SetVelocityY(25.0f);
        if (IsAltCampaign()) m_combat.AddAttackMask(2);
    }
    SetAttack(kDownThrustAttack, m_wingsOut ? 0x1000 : 0);
    Sound(kDoderUvedirBossFightSound_Thrust);
    if (m_wingsOut) {
        m_runSpeed = 0.0f;
        SetVelocityX(0.0f);
    } else {
        m_runSpeed = std::fmax(-2.0f * kMaxRunSpeed, std::fmin(2.0f * kMaxRunSpeed, m_runSpeed));
    }
}

void DoderUvedirBoss::EnterDodge() {
    Play("dodge", 1);
    SetVelocityY(22.0f);
    m_combat.SetAttackEnabled(false);
    Sound(kDoderUvedirBossFightSound_LargeJump);
    if (m_bossType != 0 && m_trail) {
        m_trail->SetEnabled(true);
        m_trail->PlayAnim("dodge");
        m_trail->SetCopyCount(2);
    }
    if (m_jumpKind != 4) {
        FaceTarget(0.0f);
        if (std::fabs(GetPosition().x - GetCameraPosition().x) >= (IsAltCampaign() ? 12.8f : 14.4f)) {
            FaceAwayFromScreenCenter();
        }
    }
}

void DoderUvedirBoss::EnterTeleport() {
    Play("laughCrazy", 1);
    SetVelocityY(22.0f);
    m_combat.SetAttackEnabled(false);
    m_moveStart = m_moveTarget = GetPosition();
    const f32 toward = m_arenaCenter.x >= GetPosition().x ? 1.0f : -1.0f;
    m_moveTarget.x += 12.8f * toward;
    TurnToward(toward);
    if (m_trail) {
        m_trail->SetEnabled(true);
        m_trail->PlayAnim("laughCrazy");
        m_trail->SetCopyCount(3);
    }
    m_runSpeed = 0.0f;
    m_moveTweens[0].Start(kTweenCurve_InOutCubic, 0.75f);
    StartPaletteFlash(0.0f);
    Sound(kDoderUvedirBossFightSound_Teleport);
}

void DoderUvedirBoss::EnterTeleportWave() {
    m_combat.SetAttackEnabled(false);
    m_timers[4] = 8.0f;
    RaiseCooldowns(2.5f);
    Play("darkWaveCharge", 1, 2.0f, true);
    m_moveStart = m_moveTarget = GetPosition();
    m_teleportCount = 0;
    if (m_trail) {
        m_trail->SetEnabled(true);
        m_trail->PlayAnim("darkWaveCharge");
    }
    m_moveTarget.x = m_arenaCenter.x + (GetPosition().x <= m_arenaCenter.x ? 18.4f : -18.4f);
    m_moveTweens[0].Start(kTweenCurve_OutSine, 0.4333333f);
    StartPaletteFlash(0.0f);
}

void DoderUvedirBoss::EnterLaugh() {
    if (m_bossType == 2) {
        Sound(kDoderUvedirBossFightSound_Laugh);
        Play("laughCrazy", 7);
    } else if (m_combat.GetHealthFraction() <= 0.3f || m_digSlashCount > 2) {
        m_digSlashCount = 0;
        Play("idle", 3);
    } else {
        Play("laugh", 6);
    }
    m_runSpeed = 0.0f;
    SetVelocityX(0.0f);
    FaceTarget(0.0f);
}

void DoderUvedirBoss::EnterWingsOpen() {
    Play("wingsOpen", 1);
    m_wingsOut = true;
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    m_timers[3] = 3.5f;
    m_timers[8] = 6.5f;
    m_flightLegs = 0;
    m_flightTime = 0.0f;
    Sound(kDoderUvedirBossFightSound_Gryphon);
    StartPaletteFlash(0.0f);
}

bool DoderUvedirBoss::UpdateFight(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kState_Run: return UpdateRun(dt, t);
        case kState_Hurt: return UpdateHurt(t);
        case kState_DigSlash: return UpdateDigSlash();
        case kState_Jump: return UpdateJump(dt, t);
        case kState_Fall: return UpdateFall(dt);
        case kState_DownThrust: return UpdateDownThrust();
        case kState_ThrustStuck: return UpdateThrustStuck(dt, t);
        case kState_Dodge: return UpdateDodge(t);
        case kState_Teleport: {
            m_moveTweens[0].Update(dt);
            const tbVector3 p = m_moveStart + (m_moveTarget - m_moveStart) * m_moveTweens[0].m_value;
            SetPosition(p);
            if (m_pBody) m_pBody->SetPosition(p);
            if (m_moveTweens[0].IsDone()) m_state.SetState(kState_Run);
            return true;
        }
        case kState_WaveCharge: return UpdateWaveCharge();
        case kState_WaveFire: return UpdateWaveFire(t);
        case kState_AirWave: return UpdateAirWave(t);
        case kState_TeleportWave: return UpdateTeleportWave(dt, t);
        case kState_DirtDigSlash: return UpdateDirtDigSlash();
        case kState_Laugh: return UpdateLaugh();
        case kState_WingsOpen: return UpdateWingsOpen(t);
        case kState_Flight: return UpdateFlight(dt);
        case kState_MeteorSummon: return UpdateMeteorSummon(dt, t);
        case kState_WingsClose:
            if (AnimEnded()) {
                SetVelocityY(12.0f);
                m_jumpKind = 12;
                m_state.SetState(kState_Fall);
                m_timers[4] = 0.8f;
            }
            return true;
        default: return false;
    }
}

bool DoderUvedirBoss::UpdateRun(f32 dt, f32 t) {
    if (IsAltCampaign() && IsRiding()) {
        m_state.SetState(kState_Ride);
        return true;
    }
    if (t > 0.5f) m_digSlashCount = 0;
    m_runSpeed = std::fmax(-kMaxRunSpeed, std::fmin(kMaxRunSpeed, m_runSpeed + ApplyFacing(kRunAccel) * dt));
    if (IsAltCampaign() && m_bossType == 4 && m_combat.GetHealth() <= 1.0f) {
        m_state.SetState(kState_Mount);
        return true;
    }
    if (ChooseMove()) return true;
    m_sinceTurn += dt;
    const bool facing = IsFacingTarget();
    const f32 distance = TargetDistanceX();
    const bool turn = IsTouchingWallAhead() || (GetTarget() && !facing && (distance > 18.4f || m_sinceTurn > 2.0f));
    if (turn) {
        if (IsTimerDone(2) && Chance(3, 10) && distance >= 8.0f && m_sinceTurn > 0.25f) {
            FaceTarget(0.0f);
            m_runSpeed = ApplyFacing(1.0f);
            m_state.SetState(kState_Laugh);
            return true;
        }
        FlipFacing();
        m_runSpeed = -m_runSpeed;
        m_sinceTurn = 0.0f;
    }
    MoveByRunSpeed();
    return true;
}

bool DoderUvedirBoss::UpdateHurt(f32 t) {
    if (IsRiding()) {
        if (t > 0.25f) {
            const DoderUvedirTurtle* turtle = GetTurtle();
            m_state.SetState(turtle && turtle->IsInShell() ? kState_MountedChoice : kState_Ride);
        }
        return true;
    }
    if (IsOnGround() && t > 0.15f) SetVelocity(tbVector3());
    if (t < m_hitRecoverTime) return true;
    if (m_bossType == 2 && m_jumpSeries == 1) {
        m_state.SetState(kState_WingsOpen);
        return true;
    }
    if (!IsOnGround()) return true;
    const bool near = GetTarget() && TargetDistanceX() <= 6.4f;
    if (IsAltCampaign() && near && ChooseDodge()) return true;
    if (m_jumpSeries > 0) {
        m_state.SetState(kState_Run);
    } else if (near) {
        TurnAwayFromTarget(14.4f);
        m_runSpeed = ApplyFacing(14.0f);
        if (m_jumpKind == 4) m_jumpKind = 12;
        m_state.SetState(Chance(1, 4) ? kState_Jump : kState_Run);
    } else {
        m_state.SetState(kState_Run);
    }
    return true;
}

bool DoderUvedirBoss::UpdateDigSlash() {
    DecayRunSpeed(kRunDecel);
    MoveByRunSpeed();
    const bool active = OnNodeFrame("active");
    const int32 type = m_combat.GetAttackData().GetType();
    if (active && type != kDigSlashAttack.m_type) SetAttack(kDigSlashAttack);
    if (!active && type != kBodyAttack.m_type) SetAttack(kBodyAttack);
    if (m_state.PassedTime(0.083333f)) Sound(kDoderUvedirBossFightSound_Slash);
    if (!AnimEnded()) return true;
    if (!IsOnGround()) {
        m_state.SetState(kState_Fall);
    } else if (m_digSlashReactive && !m_digSlashLanded) {
        m_state.SetState(kState_Run);
    } else if (m_digSlashReactive && m_digSlashCount > 2) {
        m_state.SetState(kState_Laugh);
    } else if (!m_digSlashReactive && m_digSlashLanded) {
        TurnAwayFromTarget(13.6f);
        m_state.SetState(Chance(1, 2) ? kState_Jump : kState_Run);
    } else {
        m_state.SetState(kState_Run);
    }
    return true;
}

bool DoderUvedirBoss::UpdateJump(f32 dt, f32 t) {
    MoveByRunSpeed();
    if (t < m_riseTime) SetVelocityY(36.0f);
    const f32 vy = GetVelocity().y;
    const int32 previous = m_state.GetPreviousState();
    if (previous != kState_TowerJumpIn && !m_combat.IsDead()) {
        const f32 near = TargetDistanceX();
        if (m_jumpKind == 3 && m_jumpSeries > 0 && vy <= 0.0f && t >= m_riseTime) {
            if (m_bossType == 2 && m_jumpSeries == 1) {
                m_jumpSeries = 0;
                m_state.SetState(kState_WingsOpen);
            } else {
                m_state.SetState(kState_DownThrust);
            }
            return true;
        }
        if (m_jumpKind == 6 && near <= 4.0f && t > 0.25f) {
            m_state.SetState(kState_DownThrust);
            return true;
        }
        if (m_jumpKind == 4 && vy <= 0.0f) {
            m_jumpKind = 12;
            m_state.SetState(kState_AirWave);
            return true;
        }
        if (m_jumpKind == 0 && near <= 4.25f) {
            m_jumpKind = 12;
            m_state.SetState(kState_DigSlash);
            return true;
        }
        if (vy < -10.0f) {
            m_state.SetState(kState_Fall);
            return true;
        }
    }
    if (previous == kState_TowerJumpIn && m_towerLanded) {
        // Landed from the tower's scene: he waits out its dialogue with his sprite shaking.
        JitterSprite(dt);
        if (DialogueFinished()) {
            if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
            m_state.SetState(kState_IntroLaugh);
        }
        return true;
    }
    if (vy <= 0.0f && IsOnGround() && t > 0.05f) {
        if (previous == kState_TowerJumpIn) {
            m_towerLanded = true;
            m_runSpeed = 0.0f;
            SetVelocity(tbVector3());
            Play("idle", -1);
            StartSpriteJitter();
        } else {
            UpdateLanding();
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateFall(f32 dt) {
    MoveByRunSpeed();
    const f32 near = TargetDistanceX();
    if (m_jumpKind == 6 && near <= 4.0f) {
        m_state.SetState(kState_DownThrust);
        return true;
    }
    if (IsAltCampaign() && m_jumpKind == 7) {
        tbVector3 ride;
        GetRidePosition(&ride);
        if (std::fabs(ride.x - GetPosition().x) <= 4.8f) {
            m_state.SetState(kState_DownThrust);
            return true;
        }
    }
    if (m_jumpKind == 0 && near <= 4.0f) {
        m_jumpKind = 12;
        m_state.SetState(kState_DigSlash);
        return true;
    }
    if (IsAltCampaign() && !m_combat.IsDead()) {
        if (const DoderUvedirTurtle* turtle = GetTurtle()) {
            const f32 cx = GetCameraPosition().x;
            const f32 before = GetPosition().x - GetVelocity().x * dt - m_runSpeed * dt;
            if ((before - cx) * (GetPosition().x - cx) < 0.0f && !turtle->IsRidden()) TurtleCommand(13);
        }
        if (LandOnTurtle()) {
            m_state.SetState(kState_Ride);
            return true;
        }
    }
    if (IsOnGround()) UpdateLanding();
    return true;
}

bool DoderUvedirBoss::UpdateDownThrust() {
    const bool antic = Playing("downThrustAntic") || Playing("downThrustAnticWings");
    if (antic) {
        MoveByRunSpeed();
        if (AnimEnded()) {
            SetGravity(kGravity);
            Play(m_wingsOut ? "downThrustWingsFall" : "downThrust", -1);
            SetAttack(kDownThrustAttack, 0x1000);
            SetVelocityY(-20.0f);
        }
        return true;
    }
    if (Playing("downThrust") && m_thrustLanded) {
        if ((m_bossType == 3 || m_bossType == 4) && IsTouchingWallAhead()) FlipFacing();
        if (m_pBody) m_pBody->AddMovementX(ApplyFacing(kMaxRunSpeed));
    }
    if (m_wingsOut) {
        const f32 vy = GetVelocity().y;
        if (vy > 0.0f && !Playing("downThrustWingsRise")) Play("downThrustWingsRise", -1);
        if (Playing("downThrustWingsRise") && vy < 0.0f) {
            m_state.SetState(kState_Flight);
            return true;
        }
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        if (m_wingsOut) {
            m_bob = 1.0f;
            m_bobTarget = 0.5f;
            m_state.SetState(kState_Flight);
        } else {
            if (IsTouchingWallAhead()) FlipFacing();
            m_runSpeed = ApplyFacing(kMaxRunSpeed);
            m_state.SetState(kState_Run);
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateThrustStuck(f32 dt, f32 t) {
    m_moveTweens[0].Update(dt);
    if (t >= 0.2f && t < 1.2f) {
        const tbVector3 p(GetPosition().x, m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * m_moveTweens[0].m_value,
                          GetPosition().z);
        SetPosition(p);
        if (m_pBody) m_pBody->SetPosition(p);
    }
    if (m_state.PassedTime(1.2f)) {
        SetGravity(kGravity);
        if (m_wingsOut) Play("downThrustWingsRise", -1);
        SetVelocityY(37.0f);
    }
    if (t > 1.4f) {
        if (m_wingsOut) {
            m_state.SetState(kState_Flight);
        } else {
            m_jumpKind = 12;
            m_runSpeed = ApplyFacing(-kMaxRunSpeed);
            m_state.SetState(kState_Fall);
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateDodge(f32 t) {
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(-(IsAltCampaign() ? 16.0f : 14.0f)));
    if (m_jumpKind == 4 && GetVelocity().y <= 8.0f) {
        m_jumpKind = 12;
        m_state.SetState(kState_AirWave);
        return true;
    }
    if (t > 0.1f && IsOnGround() && GetVelocity().y <= 0.0f) {
        m_runSpeed = 0.0f;
        m_combat.SetAttackEnabled(true);
        if (m_jumpSeries > 0) {
            m_state.SetState(kState_Run);
        } else if (!ChooseWaveOrDodge()) {
            m_state.SetState(IsTimerDone(2) && Chance(2, 10) ? kState_Laugh : kState_Run);
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateWaveCharge() {
    DecayRunSpeed(kRunDecel);
    MoveByRunSpeed();
    if (!AnimEnded()) return true;
    if (m_sound) m_sound->Stop(101, true);
    if (m_bossType == 0 || m_bossType == 3) {
        m_state.SetState(kState_WaveFire);
    } else if (m_bossType == 2) {
        m_state.SetState(kState_TeleportWave);
    } else if (Chance(5, 10)) {
        m_jumpKind = 4;
        m_state.SetState(kState_Jump);
    } else {
        m_wavesLeft = 2;
        m_state.SetState(kState_WaveFire);
    }
    return true;
}

bool DoderUvedirBoss::UpdateWaveFire(f32 t) {
    if (!m_fired && m_wavesLeft > 0 && OnNodeFrame("proj_fire")) {
        m_fired = true;
        SpawnDarkWave(false, false, 0.0f);
        --m_wavesLeft;
    }
    if ((m_bossType == 1 || m_bossType == 2 || m_bossType == 4) && m_wavesLeft > 0 && t >= 0.46666667f) {
        m_jumpKind = 4;
        m_state.SetState(m_bossType == 2 ? kState_Teleport : kState_Dodge);
        return true;
    }
    if (AnimEnded()) m_state.SetState(kState_Run);
    return true;
}

bool DoderUvedirBoss::UpdateAirWave(f32 t) {
    const bool afterDodge = m_state.GetPreviousState() == kState_Dodge;
    if (!afterDodge) {
        SetVelocityY(-5.5f);
    } else {
        if (IsOnGround()) DecayRunSpeed(kRunDecel);
        MoveByRunSpeed();
    }
    if (Playing("darkWaveCharge")) {
        if (t > 0.13333334f) m_state.ForceState(kState_AirWave, true);
        return true;
    }
    if (!m_fired && m_wavesLeft > 0 && OnNodeFrame("proj_fire")) {
        m_fired = true;
        SpawnDarkWave(false, false, m_bossType == 4 ? 0.8f : 0.0f);
        --m_wavesLeft;
    }
    if (m_wavesLeft > 0 && t > 0.46666667f) {
        m_state.ForceState(kState_AirWave, true);
        return true;
    }
    if (AnimEnded() && IsOnGround()) {
        m_runSpeed = 0.0f;
        m_state.SetState(kState_Run);
    }
    return true;
}

bool DoderUvedirBoss::UpdateTeleportWave(f32 dt, f32 t) {
    tbTween& tween = m_moveTweens[0];
    if (t > 0.6f) {
        tween.Update(dt);
        const tbVector3 p = m_moveStart + (m_moveTarget - m_moveStart) * tween.m_value;
        SetPosition(p);
        if (m_pBody) m_pBody->SetPosition(p);
        if (m_moveTarget.x < m_moveStart.x) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
    if (Playing("darkWaveCharge") && (AnimEnded() || tween.IsDone())) {
        Play("darkWave", 1, 3.0f, true);
        SpawnDarkWave(true, false, 0.0f);
    }
    if (AnimEnded() && tween.IsDone() && t > 0.6f) {
        if (t > 4.0f && m_teleportCount % 3 == 2) {
            SetVelocityY(0.0f);
            m_wavesLeft = 3;
            m_timers[4] = 8.0f;
            m_state.SetState(kState_AirWave);
            return true;
        }
        m_moveStart = m_moveTarget;
        m_moveTarget.x = m_arenaCenter.x + (GetPosition().x <= m_arenaCenter.x ? 18.4f : -18.4f);
        m_moveTarget.y = m_arenaCenter.y - 6.4f + 0.7f + f32(m_teleportCount % 3) * 3.2f;
        ++m_teleportCount;
        tween.Start(kTweenCurve_OutSine, 0.4333333f);
        Sound(kDoderUvedirBossFightSound_Teleport);
        Play("darkWaveCharge", -1);
    }
    return true;
}

bool DoderUvedirBoss::UpdateDirtDigSlash() {
    if (OnNodeFrame("active")) {
        if (m_combat.GetAttackData().GetType() != kDigSlashAttack.m_type) {
            SetAttack(kDigSlashAttack);
            Sound(kDoderUvedirBossFightSound_Slash);
        }
        if (!m_fired) {
            m_fired = true;
            SpawnDirtClods();
        }
    } else if (m_combat.GetAttackData().GetType() != kBodyAttack.m_type) {
        SetAttack(kBodyAttack);
    }
    if (!AnimEnded()) return true;
    if (m_wavesLeft > 0) {
        --m_wavesLeft;
        m_state.ForceState(kState_DirtDigSlash, true);
    } else if (Playing("idle")) {
        m_timers[5] = 18.0f;
        RaiseCooldowns(4.0f);
        m_jumpKind = 6;
        m_state.SetState(kState_Jump);
    } else {
        Play("idle", 1);
    }
    return true;
}

bool DoderUvedirBoss::UpdateLaugh() {
    if (Playing("laugh") &&
        (m_state.PassedTime(0.1333333f) || m_state.PassedTime(0.2666667f) || m_state.PassedTime(0.4f))) {
        Sound(kDoderUvedirBossFightSound_Laugh);
    }
    if (Playing("idle") && !ChooseProjectileAnswer() && IsAnyPlayerNear(5.0f)) {
        m_state.SetState(kState_Run);
        return true;
    }
    if (AnimEnded() && GetState() == kState_Laugh && !m_state.IsStatePending()) m_state.SetState(kState_Run);
    return true;
}

bool DoderUvedirBoss::UpdateWingsOpen(f32 t) {
    if (t < 0.2f) {
        if (m_pAnim) {
            tbVector3 o = m_animRestOffset;
            o.x += (t / 0.2f) * std::sin(16.0f * kPi * t) * 0.8f;
            m_pAnim->SetOffset(o);
        }
    } else if (m_flashStepTimer > 0.0f) {
        if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
        StopPaletteFlash();
    }
    if (m_state.PassedTime(0.2f)) Sound(kDoderUvedirBossFightSound_Transform);
    if (m_state.PassedTime(0.22333f) || m_state.PassedTime(0.4f)) SpawnFeathers();
    if (AnimEnded()) m_state.SetState(kState_Flight);
    return true;
}

bool DoderUvedirBoss::UpdateFlight(f32 dt) {
    m_flightTime -= dt;
    if (m_bob == 0.0f) m_bob = m_bobTarget = 1.0f;
    const f32 step = 5.0f * dt;
    m_bob = m_bob < m_bobTarget ? std::fmin(m_bobTarget, m_bob + step) : std::fmax(m_bobTarget, m_bob - step);
    const f32 y = GetPosition().y;
    if (y <= m_arenaCenter.y + 1.8f && m_bobTarget < 0.0f) m_bobTarget = 1.0f;
    if (y >= m_arenaCenter.y + 5.0f && m_bobTarget > 0.0f) m_bobTarget = -1.0f;
    SetVelocity(tbVector3(0.0f, 8.5f * m_bob, 0.0f));
    tbTween& tween = m_moveTweens[1];
    tween.Update(dt);
    tbVector3 p = GetPosition();
    p.x = m_moveStart.x + (m_moveTarget.x - m_moveStart.x) * tween.m_value;
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
    if (tween.IsDone()) StartFlightLeg(false, 0);
    if (tween.m_progress > 0.75f) FaceScreenCenter();
    const int32 legs = m_flightLegs;
    if (legs >= 5 && legs < 6 && GetEnv() && GetEnv()->CountActorsByType(kMeteorTypeKey) == 0) {
        m_flightTime = 1.5f + f32(tbRandom::Next() % 4) * 20.0f / 60.0f;
        m_state.SetState(kState_MeteorSummon);
    } else if (!((legs == 4 || legs == 5) && m_jumpKind == 3 && ChooseTargetThrust())) {
        if (legs >= 6 && m_flightTime <= 0.0f) {
            m_state.SetState(kState_WingsClose);
        } else if (legs >= 3) {
            ChooseMeteorThrust();
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateMeteorSummon(f32 dt, f32 t) {
    tbVector3 p = m_savedPosition;
    p.y += 0.25f * std::sin(2.0f * kPi * t);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
    m_meteorTimer -= dt;
    if (m_meteorTimer <= 0.0f && m_meteorsLeft > 0 && GetEnv()) {
        const MeteorRow& row = kMeteors[6 - m_meteorsLeft];
        // A meteor reads only the x and depth of its landing place; it comes from above the room.
        f32 top = m_arenaCenter.y;
        if (tbGameCamera* camera = GetEnv()->GetGameCamera()) top = camera->GetBoundsOverride().GetMax().y;
        const tbVector3 at(m_arenaCenter.x + row.offsetX, top, GetPosition().z);
        auto* meteor =
            new (std::nothrow) MeteorProjectile(GetEnv(), nullptr, at, tbVector3(row.direction, 0.0f, 0.0f), row.fast);
        if (meteor) GetEnv()->AddActor(meteor);
        --m_meteorsLeft;
        m_meteorTimer = row.next;
    }
    if (t > 5.5f) m_state.SetState(kState_WingsClose);
    return true;
}

void DoderUvedirBoss::ExitFight(int32 s, int32 next) {
    (void)next;
    if (s == kState_Flight && m_pAnim) m_pAnim->SetSpeed(1.0f);
}
