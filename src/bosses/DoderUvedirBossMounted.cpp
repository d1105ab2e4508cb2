// The rival knight's side of the fight on his turtle: calling and mounting it, riding it and
// the attacks from its back.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "combat/AttackData.h"
#include "effects/AnimTrailComponent.h"
#include "effects/SpakEffect.h"
#include "enemies/DirtProjectile.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using RivalKnight = DoderUvedirBoss;
using Turtle = DoderUvedirTurtle;

namespace {

constexpr int32 kDoderUvedirBossMountedMaxClods = 64;
constexpr int32 kSummonClods = 28;
constexpr int32 kStompRows = 4;
constexpr int32 kStrikeSpark = 0;
/// The turtle states in which his pounce turns into a down thrust.
constexpr int32 kTurtleCharging[] = {6, DoderUvedirTurtle::kTurtle_Charge};

enum DoderUvedirBossMountedSound : int32 {
    kDoderUvedirBossMountedSound_Jump = 245,
    kDoderUvedirBossMountedSound_LargeLand = 193,
    kDoderUvedirBossMountedSound_WaveCharge = 101,
    kDoderUvedirBossMountedSound_MeteorSummon = 106,
    kDoderUvedirBossMountedSound_MeteorBreak = 105,
    kDoderUvedirBossMountedSound_Wind = 446,
    kDoderUvedirBossMountedSound_Drink = 355,
};

/// The mounted rotation of state 90, in order; after the last it starts again.
constexpr int32 kMountedRotation[] = {RivalKnight::kState_ThrustFromMount, RivalKnight::kState_MountedSummon,
                                      RivalKnight::kState_ThrustFromMount, RivalKnight::kState_MountedWave,
                                      RivalKnight::kState_MountedRun};

}  // namespace

bool DoderUvedirBoss::ChooseMount() {
    const Turtle* turtle = GetTurtle();
    if (!turtle || m_turtleCallTimer > 0.0f || !turtle->IsAvailable()) return false;
    if (std::fabs(turtle->GetPosition().x - GetPosition().x) > 6.4f) return false;
    m_state.SetState(kState_Mount);
    return true;
}

bool DoderUvedirBoss::ChooseTurtleJump() {
    const Turtle* turtle = GetTurtle();
    if (!turtle || !turtle->CanCarry() || !IsTimerDone(9)) return false;
    const tbVector3 d = turtle->GetPosition() - GetPosition();
    if (std::fabs(d.x) > 4.2f || std::fabs(d.y) > 3.2f) return false;
    m_timers[9] = 24.0f;
    m_state.SetState(kState_TurtleStrike);
    return true;
}

void DoderUvedirBoss::EnterLaunch(f32 gravity, f32 minRise) {
    m_moveTarget = GetPosition();
    SetGravity(gravity);
    if (HasTurtle()) {
        GetRidePosition(&m_moveTarget);
        // He lands on the turtle's back on the way down: the later of the two crossings of its
        // height (the earlier one, while rising, would fling him across the room).
        SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_moveTarget, gravity, minRise, true));
    }
    Play("jumpRise", 1);
    Sound(kDoderUvedirBossMountedSound_Jump);
}

void DoderUvedirBoss::ThrowClods() {
    if (!GetEnv()) return;
    tbActor* clods[kDoderUvedirBossMountedMaxClods] = {};
    const uint32 n = GetEnv()->FindActorsByType(kDoderUvedirBossMountedMaxClods, clods, DirtProjectile::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* clod = static_cast<DirtProjectile*>(clods[i]);
        const f32 r = tbRandom::UnitF();
        const f32 r2 = tbRandom::UnitF();
        f32 vx = 6.0f * r + 28.0f * f32(i) / 36.0f;
        if (clod->GetPosition().x < GetPosition().x) vx = -vx;
        clod->Launch(tbVector3(vx, 52.0f + 4.0f * r2, 0.0f));
        clod->SetCullMode(tbActor::kCull_OutsideView);
    }
}

void DoderUvedirBoss::DropStompRow() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbShape& box = camera->GetBoundsOverride();
    const int32 k = m_clodsLeft;
    for (int32 side = 0; side < 2; ++side) {
        for (int32 i = 0; i < 2; ++i) {
            const tbVector3 at = StompClodPoint(box, k, i, side == 0);
            auto* clod =
                new (std::nothrow) DirtProjectile(GetEnv(), nullptr, at, true, DirtProjectile::kKind_Dirt, -1.0f);
            if (!clod) continue;
            clod->GetCombatCore().AddAttackMask(2);
            clod->GetCombatCore().GetAttackData().AddFlags(0x1000);
            clod->Launch(tbVector3(0.0f, -4.0f, 0.0f));
            GetEnv()->AddActor(clod);
        }
    }
}

void DoderUvedirBoss::EnterMounted(int32 s, int32 previous) {
    (void)previous;
    Turtle* turtle = GetTurtle();
    switch (s) {
        case kState_Ride:
            Play("idle", -1);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            SetTouchAttack(true);
            break;
        case kState_MountLaugh:
            Play("laugh", -1, 0.0f);
            TurtleCommand(6);
            break;
        case kState_Pounce:
            Play("jumpRise", 1);
            m_riseTime = 1.0f / 15.0f;
            m_bounceSpeed = 42.0f;
            SetVelocity(tbVector3(0.0f, 42.0f, 0.0f));
            SetGravity(kGravity);
            SetRiding(false);
            break;
        case kState_Mount: EnterMount(); break;
        case kState_TurtleStrike:
            Play("dirtDigSlash", 1);
            m_runSpeed = 0.0f;
            SetAttack(kDigSlashAttack);
            TurtleCommand(11);
            FaceTarget(0.0f);
            if (!IsFacingLeft()) FaceRight();
            m_strikeLanded = false;
            break;
        case kState_ThrustJump: EnterThrustJump(); break;
        case kState_WaveJump45: EnterWaveJump(); break;
        case kState_MountedChoice: EnterMountedChoice(turtle); break;
        case kState_MountedRun:
            FaceScreenCenter();
            Play("run", -1);
            SetAnimDepth(2.9f);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            SetTouchAttack(true);
            if (turtle) turtle->GetStateComponent().SetState(Turtle::kTurtle_ShellThrown);
            Sound(kDoderUvedirBossMountedSound_Drink);
            break;
        case kState_ThrustFromMount: EnterThrustFromMount(); break;
        case kState_MountedSummon:
            Play("summon", -1, 1.0f, true);
            SetVelocity(tbVector3());
            m_savedPosition = GetPosition();
            Sound(kDoderUvedirBossMountedSound_MeteorSummon);
            m_clodsLeft = kSummonClods;
            m_clodTimer = 0.4f;
            m_shake.SetMagnitude(40.0f);
            m_shake.SetDuration(0.5f);
            break;
        case kState_MountedStomp:
            Play("downThrustAntic", 1, 1.0f, true);
            SetVelocity(tbVector3());
            m_savedPosition = GetPosition();
            Sound(kDoderUvedirBossMountedSound_Wind);
            m_clodsLeft = 0;
            m_clodTimer = 0.25f;
            m_shake.SetMagnitude(40.0f);
            m_shake.SetDuration(0.5f);
            break;
        case kState_MountedWave: EnterMountedWave(turtle); break;
        default: break;
    }
}

void DoderUvedirBoss::EnterMount() {
    ++m_mountCount;
    TurtleCommand(8);
    m_combat.SetAttackEnabled(false);
    if (m_trail) {
        m_trail->SetEnabled(true);
        m_trail->PlayAnim("jumpRise");
        m_trail->SetCopyCount(2);
    }
    EnterLaunch(kGravity, 28.0f);
}

void DoderUvedirBoss::EnterThrustJump() {
    Play("jumpRise", -1);
    m_riseTime = 0.0f;
    SetVelocity(tbVector3(0.0f, 30.0f, 0.0f));
    SetGravity(kGravity);
    TurtleCommand(8);
    SetRiding(false);
    m_runSpeed = 0.0f;
    m_wavesLeft = 2;
    m_timers[4] = 3.0f + f32(tbRandom::Next() % 4);
    m_thrustLanded = false;
    Sound(kDoderUvedirBossMountedSound_Jump);
}

void DoderUvedirBoss::EnterWaveJump() {
    Play("jumpRise", -1);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    m_moveStart = GetPosition();
    m_moveTarget = GetPosition() + tbVector3(0.0f, 5.2f, 0.0f);
    m_moveTweens[2].Start(kTweenCurve_OutSine, 0.2166667f);
    TurtleCommand(8);
    SetRiding(false);
    m_wavesLeft = 2;
    FaceTarget(0.0f);
    m_timers[4] = 3.0f + f32(tbRandom::Next() % 4);
    Sound(kDoderUvedirBossMountedSound_Jump);
}

void DoderUvedirBoss::EnterMountedChoice(DoderUvedirTurtle* turtle) {
    Play("idleCrossed", -1);
    SetAnimDepth(2.9f);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    SetTouchAttack(true);
    if (turtle && turtle->CanCarry()) {
        if (turtle->IsInShell()) {
            turtle->GetStateComponent().SetState(Turtle::kTurtle_ShellRide);
        } else {
            TurtleCommand(17);
        }
    }
}

void DoderUvedirBoss::EnterThrustFromMount() {
    Play("jumpRise", -1);
    m_riseTime = 0.0f;
    SetVelocity(tbVector3(ApplyFacing(std::fabs(m_runSpeed)), 24.0f, 0.0f));
    SetGravity(kGravity);
    TurtleCommand(8);
    SetRiding(false);
    m_runSpeed = 0.0f;
    m_timers[7] = 3.0f + f32(tbRandom::Next() % 4);
    m_thrustLanded = false;
    Sound(kDoderUvedirBossMountedSound_Jump);
}

void DoderUvedirBoss::EnterMountedWave(DoderUvedirTurtle* turtle) {
    Play("darkWaveCharge", -1, 1.0f, true);
    m_wavesLeft = 5;
    Sound(kDoderUvedirBossMountedSound_WaveCharge);
    if (turtle) {
        if (turtle->GetRideDir() > 0.0f) {
            turtle->MoveTo(m_arenaCenter + tbVector3(15.6f, 0.0f, 0.0f), 16.0f);
            FaceLeft();
        } else {
            turtle->MoveTo(m_arenaCenter - tbVector3(15.6f, 0.0f, 0.0f), 16.0f);
            FaceRight();
        }
    }
    m_struckTurtle = false;
}

bool DoderUvedirBoss::UpdateMounted(int32 s, f32 dt, f32 t) {
    Turtle* turtle = GetTurtle();
    switch (s) {
        case kState_Ride: return UpdateRide(t, turtle);
        case kState_MountLaugh:
            if (t >= 0.75f) {
                TurtleCommand(7);
                m_state.SetState(kState_Pounce);
            }
            return true;
        case kState_Pounce: return UpdatePounce(t, turtle);
        case kState_Mount:
        case kState_LaunchToTurtle: return UpdateMount(s, t, turtle);
        case kState_TurtleStrike: return UpdateTurtleStrike(turtle);
        case kState_ThrustJump: return UpdateThrustJump(t);
        case kState_WaveJump45: return UpdateWaveJump45(dt);
        case kState_MountedChoice: return UpdateMountedChoice(turtle);
        case kState_MountedRun:
            if (m_state.PassedTime(1.1f)) Play("idle", -1);
            if (turtle && turtle->GetAnim() && turtle->GetAnim()->IsPlaying("idle") && t > 1.1f) {
                m_state.SetState(kState_ThrustJump);
            }
            return true;
        case kState_ThrustFromMount: return UpdateThrustFromMount(t);
        case kState_MountedSummon: return UpdateMountedSummon(dt, t, turtle);
        case kState_MountedStomp: return UpdateMountedStomp(dt, t, turtle);
        case kState_MountedWave: return UpdateMountedWave(turtle);
        default: return false;
    }
}

bool DoderUvedirBoss::UpdateRide(f32 t, Turtle* turtle) {
    if (!turtle) {
        m_state.SetState(kState_Run);
        return true;
    }
    if (turtle->IsFacingLeft() != IsFacingLeft()) FlipFacing();
    if (m_bossType == 4) {
        m_state.SetState(kState_MountedChoice);
        return true;
    }
    const f32 fromCentre = GetPosition().x - GetCameraPosition().x;
    const bool facesCentre = (IsFacingLeft() && fromCentre >= 1.6f) || (!IsFacingLeft() && fromCentre <= -1.6f);
    if (turtle->IsInShell() && IsTimerDone(10) && facesCentre) {
        if (!(m_combat.GetHealthFraction() < 0.5f && !m_laughedOnMount)) m_timers[10] = 12.0f;
        m_laughedOnMount = true;
        m_state.SetState(kState_MountLaugh);
        return true;
    }
    if (t > 0.7f && IsTimerDone(4) && TargetDistanceX() > 1.6f && IsFacingScreenCenter() &&
        turtle->GetSpinTime() >= 0.1333334f) {
        m_laughedOnMount = false;
        m_state.SetState(TargetDistanceX() <= 13.6f ? kState_WaveJump45 : kState_ThrustJump);
    }
    return true;
}

bool DoderUvedirBoss::UpdatePounce(f32 t, Turtle* turtle) {
    const bool charging =
        turtle && (turtle->GetState() == kTurtleCharging[0] || turtle->GetState() == kTurtleCharging[1]);
    if (charging) {
        if (Playing("jumpRise") && GetVelocity().y <= 5.0f) Play("downThrustAntic", 1);
        if (Playing("downThrustAntic") && AnimEnded()) {
            Play("downThrust", -1);
            m_combat.AddAttackMask(2);
            SetAttack(kDownThrustAttack);
        }
        if (m_pBody) m_pBody->AddMovementX(ApplyFacing(14.0f));
    } else {
        m_combat.RemoveAttackMask(2);
        if (!Playing("jumpFall")) Play("jumpFall", -1);
    }
    if (Playing("jumpFall")) {
        tbVector3 ride;
        GetRidePosition(&ride);
        const f32 dx = ride.x - GetPosition().x;
        if (std::fabs(dx) > 0.8f && m_pBody) m_pBody->AddMovementX(dx > 0.0f ? 4.0f : -4.0f);
        if (turtle && std::fabs(dx) <= 4.8f && GetPosition().y <= ride.y && GetVelocity().y <= 0.0f) {
            SetRiding(true);
            SetGravity(0.0f);
            m_state.SetState(kState_Ride);
            return true;
        }
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.1f) m_state.SetState(kState_Run);
    return true;
}

bool DoderUvedirBoss::UpdateMount(int32 s, f32 t, Turtle* turtle) {
    LandOnTurtleTop();
    const bool riding = IsRiding();
    if (!riding && turtle && GetVelocity().y <= 0.0f && GetPosition().y <= m_moveTarget.y &&
        std::fabs(GetPosition().x - m_moveTarget.x) <= 3.2f) {
        SetRiding(true);
        TurtleCommand(4);
        SetGravity(0.0f);
        SetVelocity(tbVector3());
        Play("idle", -1);
        m_laughedOnMount = false;
        Sound(kDoderUvedirBossMountedSound_LargeLand);
    }
    if (s == kState_LaunchToTurtle) {
        // The scene's launch: on the turtle's back he laughs before the fight starts.
        if (IsRiding() && m_pAnim && Playing("idle") && m_pAnim->GetPlayTime() > 0.7f)
            m_state.SetState(kState_IntroLaugh);
    } else if (!IsRiding() && GetVelocity().y <= 0.0f && IsOnGround() && t > 0.1f) {
        m_state.SetState(kState_Run);
    } else if (IsRiding() && m_pAnim && Playing("idle") && m_pAnim->GetPlayTime() >= (m_bossType == 4 ? 0.1f : 0.2f)) {
        TurtleCommand(m_bossType == 4 ? 17 : 9);
        m_state.SetState(kState_Ride);
    }
    return true;
}

bool DoderUvedirBoss::UpdateTurtleStrike(Turtle* turtle) {
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode("active", false) && !m_strikeLanded && turtle) {
        m_strikeLanded = true;
        tbVector3 mid = (GetPosition() + turtle->GetPosition()) * 0.5f;
        mid.y -= 0.4f;
        auto* spark = new (std::nothrow) SpakEffect(GetEnv(), mid, Facing(), kStrikeSpark, 0.0f);
        if (spark) GetEnv()->AddActor(spark);
        TurtleCommand(12);
    }
    if (AnimEnded()) {
        m_state.SetState(m_struckTurtle ? kState_Run : kState_Laugh);
        m_struckTurtle = true;
    }
    return true;
}

bool DoderUvedirBoss::UpdateThrustJump(f32 t) {
    if (m_state.PassedTime(0.2166667f)) {
        Play("downThrustAntic", 1);
        m_combat.AddAttackMask(2);
        SetAttack(kDownThrustAttack);
    }
    if (m_thrustLanded && GetVelocity().y <= 4.0f) {
        m_combat.RemoveAttackMask(2);
        SetGravity(kGravity);
        Play("jumpFall", -1);
        m_state.SetState(kState_Fall);
        return true;
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.1f) {
        m_state.SetState(kState_Run);
        return true;
    }
    if (AnimEnded() && !Playing("downThrust")) Play("downThrust", -1);
    return true;
}

bool DoderUvedirBoss::UpdateWaveJump45(f32 dt) {
    tbTween& tween = m_moveTweens[2];
    if (!tween.IsDone()) {
        tween.Update(dt);
        const tbVector3 p(GetPosition().x, m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * tween.m_value,
                          GetPosition().z);
        SetPosition(p);
        if (m_pBody) m_pBody->SetPosition(p);
        if (tween.IsDone()) {
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            Play("charge45", 1);
            Sound(kDoderUvedirBossMountedSound_WaveCharge);
        }
        return true;
    }
    if (Playing("darkWave45")) {
        SetVelocityY(0.0f);
        if (!m_fired && m_wavesLeft > 0 && OnNodeFrame("proj_fire")) {
            m_fired = true;
            --m_wavesLeft;
            SpawnDarkWave(false, true, 0.0f);
        }
        if (m_wavesLeft > 0 && m_pAnim && m_pAnim->GetBoolNode("cancel", false)) {
            m_fired = false;
            Play("darkWave45", 1, 1.0f, true);
        }
    }
    if (AnimEnded()) {
        if (Playing("charge45")) {
            Play("darkWave45", 1);
            FaceTarget(0.0f);
        } else if (Playing("darkWave45")) {
            m_runSpeed = 0.0f;
            SetVelocityY(2.5f);
            SetGravity(kGravity);
            m_state.SetState(kState_Fall);
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateMountedChoice(Turtle* turtle) {
    if (!turtle) {
        m_state.SetState(kState_Run);
        return true;
    }
    if (!GetTarget() || TargetDistanceX() > 4.0f) FaceTarget(0.0f);
    if (turtle->IsRidden() && !turtle->IsAvailable()) {
        m_state.SetState(kState_Ride);
        return true;
    }
    const f32 spin = turtle->GetSpinTime();
    if (turtle->IsInShell()) {
        const int32 next = kMountedRotation[m_mountedAttack];
        bool go = false;
        switch (m_mountedAttack) {
            case 0:
            case 2:
                go = (spin >= 1.2f && GetTarget() && TargetDistanceX() <= 3.2f && IsAboveTarget(6.0f)) || spin >= 3.0f;
                break;
            case 1: go = spin >= 3.0f; break;
            default: go = spin >= 1.5f; break;
        }
        if (go) {
            m_mountedAttack = uint8((m_mountedAttack + 1) % TB_ARRAY_SIZE(kMountedRotation));
            m_state.SetState(next);
            return true;
        }
        if (spin >= 1.0f && GetTarget() && TargetDistanceX() <= 4.8f && IsTargetFalling()) {
            m_state.SetState(kState_DigSlash);
            return true;
        }
    }
    if (turtle->IsInShell() == false && Playing("idleCrossed") && turtle->GetAnim() &&
        turtle->GetAnim()->IsPlaying("idle")) {
        if (IsTimerDone(11) && GetTarget() && TargetDistanceX() >= 3.2f &&
            std::fabs(GetTargetPosition().y - GetPosition().y) <= 9.6f) {
            m_timers[11] = 15.0f;
            m_state.SetState(kState_ThrustJump);
            return true;
        }
        if (turtle->GetAnim()->GetPlayTime() > 0.25f) {
            turtle->GetStateComponent().SetState(Turtle::kTurtle_ShellRide);
        }
    }
    return true;
}

bool DoderUvedirBoss::UpdateThrustFromMount(f32 t) {
    if (m_state.PassedTime(0.083333f)) {
        Play("downThrustAntic", 1);
        m_combat.AddAttackMask(2);
        SetAttack(kDownThrustAttack);
    }
    if (m_thrustLanded && GetVelocity().y <= 4.0f && !Playing("jumpFall")) {
        m_combat.RemoveAttackMask(2);
        SetGravity(kGravity);
        Play("jumpFall", -1);
    }
    if (LandOnTurtleTop()) {
        m_state.SetState(kState_MountedChoice);
        return true;
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.1f) {
        m_state.SetState(kState_Run);
        return true;
    }
    if (AnimEnded() && !Playing("downThrust") && !Playing("jumpFall")) Play("downThrust", -1);
    return true;
}

bool DoderUvedirBoss::UpdateMountedSummon(f32 dt, f32 t, Turtle* turtle) {
    m_clodTimer -= dt;
    if (m_clodTimer <= 0.0f && m_clodsLeft > 0 && GetEnv()) {
        const tbVector3 at = SummonClodPoint(m_arenaCenter, m_state.GetProgress(3.8f, 0.0f), m_clodsLeft);
        auto* clod = new (std::nothrow) DirtProjectile(GetEnv(), nullptr, at, true, DirtProjectile::kKind_Dirt, -1.0f);
        if (clod) {
            clod->AttachTo(turtle, 2.0f * m_state.GetProgress(2.5f, 0.0f));
            GetEnv()->AddActor(clod);
        }
        --m_clodsLeft;
        m_clodTimer = 1.0f / 12.0f;
    }
    if (m_state.PassedTime(3.0f)) TurtleCommand(18);
    if (t >= 4.0f) m_state.SetState(kState_MountedStomp);
    return true;
}

bool DoderUvedirBoss::UpdateMountedStomp(f32 dt, f32 t, Turtle* turtle) {
    if (t < 0.25f && m_pAnim) {
        m_shake.Update(dt);
        const tbVector3& o = m_shake.GetOffset();
        m_pAnim->SetOffset(m_animRestOffset + tbVector3(o.x * 0.04f, o.y * 0.04f, 0.0f));
    }
    if (m_state.PassedTime(0.5f)) {
        Play("downThrust", -1);
        if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(5.0f, 2.75f);
        ThrowClods();
        Sound(kDoderUvedirBossMountedSound_MeteorBreak);
        if (turtle) turtle->GetStateComponent().SetState(Turtle::kTurtle_ShellSlam);
        m_clodTimer = 0.0f;
    }
    if (m_state.PassedTime(0.8f)) Play("injuredIdle", -1);
    if (t >= 1.4f) {
        m_clodTimer -= dt;
        if (m_clodTimer <= 0.0f && m_clodsLeft < kStompRows) {
            DropStompRow();
            ++m_clodsLeft;
            m_clodTimer = 0.2f;
        }
    }
    if (t >= 3.5f) {
        TurtleCommand(8);
        m_state.SetState(kState_MountedChoice);
    }
    return true;
}

bool DoderUvedirBoss::UpdateMountedWave(Turtle* turtle) {
    if (!turtle) {
        m_state.SetState(kState_Run);
        return true;
    }
    const bool charging = Playing("darkWaveCharge");
    if (charging && turtle->IsKicked()) FaceTarget(0.0f);
    if (charging && turtle->GetArrivalTime() >= 1.0f / 3.0f) {
        if (!turtle->IsKicked()) {
            const bool right = turtle->GetPosition().x >= m_arenaCenter.x;
            turtle->MoveTo(m_arenaCenter + tbVector3(right ? -12.8f : 12.8f, 0.0f, 0.0f), 11.0f);
        }
        Play("darkWave45", 1);
    }
    if (m_wavesLeft > 0 && !m_fired && OnNodeFrame("proj_fire")) {
        SpawnDarkWave(false, true, 0.0f);
        --m_wavesLeft;
        m_fired = true;
    }
    if (Playing("darkWave45")) {
        const bool cancel = m_wavesLeft > 0 && m_pAnim && m_pAnim->GetBoolNode("cancel", false);
        if (AnimEnded() || cancel) {
            if (m_wavesLeft > 0) {
                Play("darkWave45", 1, 1.0f, true);
                m_fired = false;
            } else {
                Play("idle", -1);
            }
        }
    }
    if (turtle->HasArrived() && m_wavesLeft == 0) m_state.SetState(kState_MountedChoice);
    return true;
}
