// The pumbis knight's fight on foot in the reaper's and king's campaigns: he tosses out his
// one-wheeled gear, rides it about the room throwing wrenches, hops, and twice raises its
// ratchet bar to roll and charge on it until he crashes into a wall.
#include "bosses/ZidizoDovazuBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "bosses/ZidizoDovazuWrench.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const ZidizoDovazuBoss::DriveStep ZidizoDovazuBoss::kDrive[kDriveSteps] = {
    {-24.0f, false, 0, 12.0f}, {36.0f, false, 1, 26.0f},  {24.0f, true, 2, 2.0f},
    {24.0f, false, 0, 30.0f},  {-20.0f, false, 3, 10.0f}, {24.0f, true, 2, 2.0f},
};
const f32 ZidizoDovazuBoss::kSequenceTargets[3] = {7.25f, 1.25f, 9.0f};
const ZidizoDovazuBoss::ThrowRow ZidizoDovazuBoss::kThrows[3] = {
    {"runThrow", {7.25f, 1.25f, 9.0f}, kSequenceBaseY, true},
    {"throwStanding", {7.25f, 1.25f, 9.0f}, kSequenceBaseY, false},
    {"throwStanding", {2.25f, 0.25f, 4.0f}, 11.0f, false},
};

namespace {

enum ZidizoDovazuRideSound : int32 {
    kZidizoDovazuRideSound_Throw = 411,
    kZidizoDovazuRideSound_Jump = 413,
    kZidizoDovazuRideSound_Crazy = 416,
    kZidizoDovazuRideSound_WallSlam = 421,
    kZidizoDovazuRideSound_BarOut = 168,  // "EFFECT_DRAWBRIDGE_FULL_OUT"
};

constexpr f32 kZidizoDovazuRideGravity = -64.0f;
constexpr uint32 kZidizoDovazuRideCategory = 16, kZidizoDovazuRideMask = 0x82C7;
constexpr f32 kZidizoDovazuHopSpeed = 32.0f;
constexpr f32 kZidizoDovazuGearJumpSpeed = 32.5f;
constexpr f32 kZidizoDovazuGearTopSpeed = 40.0f;
constexpr f32 kZidizoDovazuThrowOut = 0.6f;
constexpr f32 kZidizoDovazuBarHeight = 9.6f, kZidizoDovazuBarTime = 0.7f;
constexpr f32 kZidizoDovazuKingBarHeight = 6.4f, kZidizoDovazuKingBarTime = 1.1f;
constexpr f32 kZidizoDovazuBarDownTime = 1.1f;
/// The mount's leap: to this height over the cog, rising at least this fast, and the wait
/// before the first hop in the saddle.
constexpr f32 kZidizoDovazuSeatHeight = 1.6f, kZidizoDovazuMountMinUp = 20.0f, kZidizoDovazuMountHopWait = 10.0f;
/// A drive lasts 3 to 5 s; every other one turns after 2 to 3 s.
constexpr f32 kZidizoDovazuDriveMin = 3.0f, kZidizoDovazuDriveMax = 5.0f;
constexpr f32 kZidizoDovazuDriveTurnMin = 2.0f, kZidizoDovazuDriveTurnMax = 3.0f;
/// The ratchet roll's push and start speed, and the crash: its shake, the gear's speed after it
/// and the wait for its first wrench.
constexpr f32 kZidizoDovazuRollPush = 2.0f, kZidizoDovazuRollSpeed = 5.0f;
constexpr f32 kZidizoDovazuCrashShake = 9.0f, kZidizoDovazuCrashShakeTime = 0.8f, kZidizoDovazuCrashSpeed = 4.0f;
constexpr f32 kZidizoDovazuCrashVolleyDelay = 0.01f;

bool ZidizoDovazuRideIsKing() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

}  // namespace

void ZidizoDovazuBoss::PlayRiding(const char* withWrench, const char* without) {
    Play(m_wrench.Get() ? without : withWrench, -1, 1.0f, false);
}

void ZidizoDovazuBoss::StartSequence(f32 throwTimer, int32 count, f32 cooldown) {
    m_throwTimer = throwTimer;
    m_sequenceCount = count;
    m_sequenceCooldown = cooldown;
}

void ZidizoDovazuBoss::CheckRideThresholds() {
    if (!m_riding || m_machinePhase || !m_fightRunning) return;
    const f32 health = m_combat.GetHealthFraction();
    // Each threshold raises the ratchet bar once.
    if (!m_thresholdHigh && health < 0.7f) {
        m_thresholdHigh = true;
        StartSequence(0.0f, -1, 0.0f);
        m_state.SetState(kState_RatchetUp);
    } else if (!m_thresholdLow && health <= 0.3f) {
        m_thresholdLow = true;
        StartSequence(0.5f, 0, m_sequenceCooldown);
        m_state.SetState(kState_RatchetUp);
    }
}

void ZidizoDovazuBoss::UpdateRider(f32 dt) {
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get());
    if (!m_riding || !gear) return;
    // A midpoint step keeps the hop's height the same at any frame rate.
    m_hopVelocity += m_hopGravity * (dt * 0.5f);
    m_hopOffset += m_hopVelocity * dt;
    m_hopVelocity += m_hopGravity * (dt * 0.5f);
    if (m_hopOffset.y < 0.0f) {
        m_hopOffset.y = 0.0f;
        m_hopVelocity.y = 0.0f;
        m_hopGravity.y = 0.0f;
    }
    tbVector3 at = gear->GetRiderPosition() + m_hopOffset;
    at.z = GetPosition().z;
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    SetVelocity(tbVector3());
}

void ZidizoDovazuBoss::UpdateDrive() {
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get());
    tbPhysicsCharacterBox2D* body = gear ? gear->GetBody() : nullptr;
    if (!body) return;
    const DriveStep& step = kDrive[m_driveStep % kDriveSteps];
    const f32 vx = body->GetVelocity().x;
    const f32 facing = FacingSign();
    const f32 along = vx * facing;
    f32 ax = step.acceleration * facing;
    if (step.braking) ax = vx > 0.0f ? -step.acceleration : (vx < 0.0f ? step.acceleration : 0.0f);
    body->m_acceleration.x = ax;
    bool advance = false;
    switch (step.test) {
        case 0: advance = std::fabs(vx) >= step.speed; break;
        case 1: advance = along > 0.0f && std::fabs(vx) >= step.speed; break;
        case 2: advance = std::fabs(vx) < step.speed; break;
        default: advance = along < 0.0f && std::fabs(vx) >= step.speed; break;
    }
    if (!advance) return;
    if (step.test == 2 && m_driveStep % kDriveSteps == 2) FaceTarget(0.0f);
    m_driveStep = (m_driveStep + 1) % kDriveSteps;
}

void ZidizoDovazuBoss::ThrowSequence(f32 dt, ThrowKind kind) {
    if (m_throwTimer <= 0.0f) return;
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get());
    tbPhysicsCharacterBox2D* body = gear ? gear->GetBody() : nullptr;
    // While a sequence throws, no other throw starts.
    m_sequenceCooldown = 1000.0f;
    m_wrenchCooldown = 1000.0f;
    const bool fromGear = kind == kThrow_FromGear;
    if (kind != kThrow_FromMachine) {
        // The first throw of a triple waits for the gear to slow down.
        const f32 speed = body ? std::fabs(body->GetVelocity().x) : 0.0f;
        const bool waits = m_state.GetState() == kState_GearDrive && m_combat.GetHealthFraction() > 0.3f &&
                           speed >= 5.0f && (m_sequenceCount == 0 || m_sequenceCount == 3);
        if (waits) return;
        if (fromGear && m_wrench.Get()) return;
        if (fromGear) FaceTarget(0.0f);
        if (body) body->m_acceleration.x *= 0.5f;
    }
    m_throwTimer -= dt;
    if (m_throwTimer > 0.0f) return;
    const ThrowRow& row = kThrows[kind];
    const int32 n = m_sequenceCount < 0 ? 0 : m_sequenceCount;
    const f32 out = row.ahead ? kZidizoDovazuThrowOut : -kZidizoDovazuThrowOut;
    const tbVector3 at = GetPosition() + tbVector3(out * FacingSign(), kZidizoDovazuThrowOut, 0.0f);
    // From the machine the wrench also keeps up with the scrolling arena.
    f32 vx = row.targets[n % 3] * FacingSign();
    if (kind == kThrow_FromMachine) vx -= m_scrollSpeed;
    const tbVector3 velocity(vx, 5.0f * f32((n + 1) % 3) + row.baseY, 0.0f);
    Sound(kZidizoDovazuRideSound_Throw);
    if (tbEnv* env = GetEnv()) {
        if (auto* wrench = new (std::nothrow) ZidizoDovazuWrench(env, at, velocity, ZidizoDovazuWrench::kMode_Variant))
            env->AddActor(wrench);
    }
    Play(row.sequence, -1, 1.0f, true);
    m_throwPose = 0.2f;
    m_sequenceCount = n + 1;
    m_throwTimer = 0.4f;
    const bool king = ZidizoDovazuRideIsKing();
    if (m_sequenceCount == 3) {
        m_throwTimer = 1.5f;
        if (kind == kThrow_StandingOnGear && king) m_throwTimer = 2.0f;
        if (kind == kThrow_FromMachine) m_throwTimer = 2.0f;
    }
    if (m_sequenceCount < 6) return;
    switch (kind) {
        case kThrow_FromGear:
            m_throwTimer = 0.0f;
            m_wrenchCooldown = 2.5f;
            m_sequenceCooldown = m_combat.GetHealthFraction() <= 0.35f ? 1.0f : 3.0f;
            m_sequenceCount = -1;
            break;
        case kThrow_StandingOnGear:
            m_throwTimer = king ? 2.0f : 1.5f;
            m_sequenceCount = 0;
            break;
        default:
            m_throwTimer = 5.25f;
            m_sequenceCount = 0;
            break;
    }
}

void ZidizoDovazuBoss::EnterRideState(int32 s) {
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get());
    tbPhysicsCharacterBox2D* gearBody = gear ? gear->GetBody() : nullptr;
    switch (s) {
        case kState_GearToss: EnterGearToss(); break;
        case kState_GearMount: EnterGearMount(gear); break;
        case kState_GearIdle:
            PlayRiding("idle", "idleNoWrench");
            if (gearBody) {
                gearBody->SetVelocity(tbVector3(0.0f, gearBody->GetVelocity().y, 0.0f));
                gearBody->m_acceleration = tbVector3(0.0f, kZidizoDovazuRideGravity, 0.0f);
            }
            SetAttackDef(kRiderAttack);
            ++m_idleCount;
            m_riding = true;
            break;
        case kState_GearDrive:
            PlayRiding("runWrench", "run");
            if (gearBody) gearBody->m_acceleration.y = kZidizoDovazuRideGravity;
            m_runTime = tbRandom::RangeF(kZidizoDovazuDriveMin, kZidizoDovazuDriveMax);
            m_volleyTimer = 0.0f;
            m_turnTimer =
                (tbRandom::Next() & 1u) ? tbRandom::RangeF(kZidizoDovazuDriveTurnMin, kZidizoDovazuDriveTurnMax) : 0.0f;
            m_throwPose = 0.0f;
            break;
        case kState_GearJump:
            PlayRiding("wobble", "wobbleNoWrench");
            if (gearBody) {
                const f32 vx = std::max(-kZidizoDovazuGearTopSpeed,
                                        std::min(kZidizoDovazuGearTopSpeed, gearBody->GetVelocity().x));
                gearBody->SetVelocity(tbVector3(vx, kZidizoDovazuGearJumpSpeed, 0.0f));
                gearBody->m_acceleration = tbVector3(0.0f, kZidizoDovazuRideGravity, 0.0f);
            }
            Sound(kZidizoDovazuRideSound_Jump);
            break;
        case kState_RatchetUp: EnterRatchetUp(gear, gearBody); break;
        case kState_RatchetRoll:
            FaceTarget(0.0f);
            if (gearBody) {
                gearBody->m_acceleration.x = kZidizoDovazuRollPush * FacingSign();
                gearBody->SetVelocity(
                    tbVector3(kZidizoDovazuRollSpeed * FacingSign(), gearBody->GetVelocity().y, 0.0f));
            }
            Sound(kZidizoDovazuRideSound_BarOut);
            break;
        case kState_RatchetCharge:
            if (gearBody) gearBody->SetVelocity(tbVector3(0.0f, gearBody->GetVelocity().y, 0.0f));
            m_driveStep = 0;
            break;
        case kState_RatchetCrash: EnterRatchetCrash(gearBody); break;
        default: break;
    }
}

void ZidizoDovazuBoss::EnterGearToss() {
    Play("run");
    SetVelocityX(kRunSpeed * FacingSign());
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(FacingSign(), 0.0f, 0.0f);
    if (auto* made = new (std::nothrow) ZidizoDovazuTrundleCog(env, at, FacingSign())) {
        env->AddActor(made);
        m_gear.Set(made);
    }
}

void ZidizoDovazuBoss::EnterGearMount(const ZidizoDovazuTrundleCog* gear) {
    if (m_pBody) m_pBody->SetCollisionFilter(kZidizoDovazuRideCategory, kZidizoDovazuRideMask);
    SetGravity(kZidizoDovazuRideGravity);
    const tbVector3 to = (gear ? gear->GetPosition() : GetPosition()) + tbVector3(0.0f, kZidizoDovazuSeatHeight, 0.0f);
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), to, kZidizoDovazuRideGravity,
                                                      kZidizoDovazuMountMinUp, false));
    PlayRiding("runWrench", "run");
    if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    Sound(kZidizoDovazuRideSound_Jump);
    m_hopTimer = kZidizoDovazuMountHopWait;
}

void ZidizoDovazuBoss::EnterRatchetUp(ZidizoDovazuTrundleCog* gear, tbPhysicsCharacterBox2D* gearBody) {
    FaceTarget(0.0f);
    const bool king = ZidizoDovazuRideIsKing();
    if (gear) {
        gear->SetRatchetExtension(king ? kZidizoDovazuKingBarHeight : kZidizoDovazuBarHeight,
                                  king ? kZidizoDovazuKingBarTime : kZidizoDovazuBarTime);
    }
    if (gearBody) gearBody->m_acceleration.x = 0.0f;
    m_surprise.m_begin = 0.0f;
    m_surprise.m_change = 1.0f;
    m_surprise.Start(kTweenCurve_Linear, 1.0f);
    m_throwPose = 0.0f;
    FaceScreenCenter();
    m_sideFlag = IsFacingLeft();
}

void ZidizoDovazuBoss::EnterRatchetCrash(tbPhysicsCharacterBox2D* gearBody) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->AddShake(kZidizoDovazuCrashShake, kZidizoDovazuCrashShakeTime);
    }
    Play("run");
    if (gearBody) {
        gearBody->m_acceleration.x = 0.0f;
        gearBody->SetVelocity(tbVector3(kZidizoDovazuCrashSpeed * FacingSign(), gearBody->GetVelocity().y, 0.0f));
    }
    m_turnTimer = 0.0f;
    m_volleyTimer = kZidizoDovazuCrashVolleyDelay;
    Sound(kZidizoDovazuRideSound_Crazy);
    Sound(kZidizoDovazuRideSound_WallSlam);
}

void ZidizoDovazuBoss::UpdateRideState(int32 s, f32 dt, f32 t) {
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get());
    tbPhysicsCharacterBox2D* gearBody = gear ? gear->GetBody() : nullptr;
    if (m_throwPose > 0.0f) m_throwPose -= dt;
    switch (s) {
        case kState_GearToss:
            SetVelocityX(kRunSpeed * FacingSign());
            if (t >= 0.5f) m_state.SetState(kState_GearMount);
            break;
        case kState_GearMount: UpdateGearMount(gear); break;
        case kState_GearIdle:
            FaceTarget(0.0f);
            if (t >= 0.5f) m_state.SetState(kState_GearDrive);
            break;
        case kState_GearDrive: UpdateGearDrive(dt, t, gearBody); break;
        case kState_GearJump:
            ThrowFromGear(dt);
            if (t > 0.1f && (!gearBody || gearBody->IsOnGround())) m_state.SetState(kState_GearDrive);
            break;
        case kState_RatchetUp:
        case kState_RatchetRoll:
        case kState_RatchetCharge: UpdateRatchetCharge(s, dt, t, gear, gearBody); break;
        case kState_RatchetCrash: UpdateRatchetCrash(dt, t, gear, gearBody); break;
        default: break;
    }
    UpdateRider(dt);
}

void ZidizoDovazuBoss::UpdateGearMount(ZidizoDovazuTrundleCog* gear) {
    if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    // He lands on the gear's rider box, or (without a gear) on the floor.
    const bool falling = GetVelocity().y <= 0.0f;
    const bool onGear = gear && falling && GetPosition().y <= gear->GetRiderPosition().y;
    if (IsOnGround() || onGear) {
        if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        SetGravity(0.0f);
        SetVelocity(tbVector3());
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
        m_riding = gear != nullptr;
        if (gear) gear->GetStateComponent().SetState(ZidizoDovazuTrundleCog::kState_Ridden);
        m_state.SetState(kState_GearIdle);
    }
}

void ZidizoDovazuBoss::UpdateGearDrive(f32 dt, f32 t, tbPhysicsCharacterBox2D* gearBody) {
    m_hopTimer -= dt;
    if (m_hopTimer <= 0.0f && m_hopOffset.y <= 0.0f) {
        m_hopVelocity.y = kZidizoDovazuHopSpeed;
        m_hopGravity.y = kZidizoDovazuRideGravity;
        Sound(kZidizoDovazuRideSound_Jump);
        m_hopTimer = tbRandom::RangeF(6.0f, 10.0f);
    }
    // Between volleys he throws the returning wrench straight ahead, as on foot.
    if (m_sequenceCount < 0) ThrowStraightWrench(dt);
    if (m_throwPose <= 0.0f) PlayRiding("runWrench", "run");
    UpdateDrive();
    if (m_sequenceCount < 0) {
        m_sequenceCooldown = std::fmax(0.0f, m_sequenceCooldown - dt);
        const f32 health = m_combat.GetHealthFraction();
        const f32 speed = gearBody ? std::fabs(gearBody->GetVelocity().x) : 0.0f;
        if (m_sequenceCooldown <= 0.0f && health <= 0.9f && !(health > 0.6f && speed >= 5.0f) && IsFacingTarget()) {
            StartSequence(0.01f, 0, 100.0f);
            m_wrenchCooldown = 100.0f;
        }
    }
    ThrowFromGear(dt);
    if (m_pAnim && gearBody) {
        const f32 vx = gearBody->GetVelocity().x;
        f32 rate = 0.5f + 1.4f * std::max(0.0f, std::min(1.0f, (std::fabs(vx) - 8.0f) * 0.125f));
        if (vx * FacingSign() < 0.0f) rate = -rate;
        m_pAnim->SetSpeed(rate);
    }
    const bool pending = m_throwTimer > 0.0f && !m_wrench.Get();
    if (gearBody && !pending && gearBody->IsTouchingWall(gearBody->GetVelocity().x < 0.0f)) {
        gearBody->SetVelocity(tbVector3(-gearBody->GetVelocity().x, gearBody->GetVelocity().y, 0.0f));
        TurnRound();
    }
    if (t > m_runTime && m_hopOffset.y <= 0.0f) {
        m_hopOffset = m_hopVelocity = m_hopGravity = tbVector3();
        m_state.SetState(m_idleCount % 3 == 0 ? kState_GearIdle : kState_GearJump);
    }
}

void ZidizoDovazuBoss::UpdateRatchetCharge(int32 s, f32 dt, f32 t, ZidizoDovazuTrundleCog* gear,
                                           tbPhysicsCharacterBox2D* gearBody) {
    if (m_throwPose <= 0.0f && m_hopOffset.y <= 0.0f) Play("ratchetUp", -1, 1.0f, false);
    if (s == kState_RatchetUp) {
        FaceTarget(0.0f);
        m_surprise.Update(dt);
        if (gearBody) {
            tbVector3 v = gearBody->GetVelocity();
            if (!m_sideFlag) {
                v.x *= std::pow(0.92f, dt * 60.0f);
            } else {
                const f32 goal = (m_arenaCenter.x - gear->GetPosition().x) * 1.5f;
                const f32 step = 6.0f * dt;
                v.x += std::max(-step, std::min(step, goal - v.x));
            }
            gearBody->SetVelocity(v);
        }
        ThrowStandingOnGear(dt);
        if (t >= 1.5f) m_state.SetState(kState_RatchetRoll);
    } else if (s == kState_RatchetRoll) {
        ThrowStandingOnGear(dt);
        if (!IsFacingTarget() || !IsOnScreen(4.8f) || m_hitMark) m_state.SetState(kState_RatchetCharge);
    } else if (gearBody) {
        const f32 facing = FacingSign();
        if (m_driveStep == 0) {
            gearBody->m_acceleration.x = -40.0f * facing;
            if (std::fabs(gearBody->GetVelocity().x) > 12.0f) m_driveStep = 1;
        } else {
            gearBody->m_acceleration.x = 50.0f * facing;
            tbVector3 v = gearBody->GetVelocity();
            v.x = std::max(-kZidizoDovazuGearTopSpeed, std::min(kZidizoDovazuGearTopSpeed, v.x));
            gearBody->SetVelocity(v);
        }
        if (t > 0.1f && gearBody->IsTouchingWall(facing < 0.0f)) m_state.SetState(kState_RatchetCrash);
    }
}

void ZidizoDovazuBoss::UpdateRatchetCrash(f32 dt, f32 t, ZidizoDovazuTrundleCog* gear,
                                          tbPhysicsCharacterBox2D* gearBody) {
    if (m_state.PassedTime(1.5f)) {
        if (gear) gear->SetRatchetExtension(0.0f, kZidizoDovazuBarDownTime);
        Play("ratchetDown", 1);
        Sound(kZidizoDovazuRideSound_Crazy);
    }
    if (t < 2.0f) {
        SetSweat(true);
        m_turnTimer -= dt;
        if (m_turnTimer <= 0.0f) {
            TurnRound();
            m_turnTimer = tbRandom::RangeF(0.1f, 0.2f);
        }
        if (gearBody && gearBody->IsTouchingWall(FacingSign() < 0.0f)) {
            TurnRound();
            m_turnTimer = 0.3f;
        }
        if (gearBody) gearBody->SetVelocity(tbVector3(4.0f * FacingSign(), gearBody->GetVelocity().y, 0.0f));
        LobWrenches(dt);
    } else {
        m_volleyTimer = 0.0f;
        SetSweat(false);
        m_state.SetState(kState_GearDrive);
    }
}
