#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/TornadoWarp.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kLandingContactWord = 0x81080u, kPlatterContactWord = 0x481080u;
constexpr f32 kLandingDamageTimeout = 0.25f;
constexpr uint32 kLandingHitFlag = 128u;
constexpr f32 kLandingDepth = 4.0f;
constexpr int32 kLandingSound_Spin = 359, kLandingSound_Grind = 231;
constexpr f32 kLandingSoundStep = 0.2f;
constexpr f32 kLandingSink = 0.8f, kLandingSinkTime = 0.36666667f;
constexpr f32 kLandingPullGain = 6.0f, kLandingPullRate = 0.9f * 60.0f;
constexpr int32 kLandingPathCurve = 40;
constexpr f32 kLandingPathTime = 0.1f;
constexpr int32 kLandingDirtThrows[4] = {30, 25, 22, 20};

// The drills.
struct DrillRow {
    int32 state;
    f32 endX, endY, pullX, duration;
    f32 knockX, knockY;
    int32 next;
};
constexpr DrillRow kDrillRows[2] = {{104, 2.0f, 10.6f, 2.5f, 5.5f, 10.0f, 16.0f, 9},
                                    {107, 0.0f, 5.3f, 0.0f, 9.0f, 14.0f, 25.0f, 108}};
const DrillRow& DrillFor(int32 s) { return kDrillRows[s == 104 ? 0 : 1]; }
constexpr f32 kDrillDirtX = 2.4f, kDrillDirtY = 9.0f;
constexpr f32 kBossDrillRestarts[3] = {2.5f, 4.0f, 6.0f};

// The launcher drill and its launches.
constexpr f32 kLauncherFromX = -7.9f, kLauncherFromY = 7.5f, kLauncherToY = 5.5f;
constexpr f32 kLauncherDepth = 5.5f;
constexpr f32 kLauncherDirtY = 3.65f;
constexpr f32 kLauncherEnd = 1.2f, kLauncherEndAfterLaunch = 0.85f;

// The pedestal spin.
constexpr f32 kPedestalRise = 1.6f, kPedestalTime = 2.5f, kPedestalEnd = 4.1f;

// The whirlwind warp.
constexpr f32 kWarpHold = 1.7f, kWarpCatchReach = 2.1f;
constexpr f32 kWarpGrab = 1.0f / 3.0f;
constexpr f32 kWarpPullGain = 18.0f, kWarpPullRate = 42.0f;
constexpr f32 kWarpHiddenHeavy = 8.5f, kWarpHiddenShort = 3.75f;
constexpr f32 kWarpCameraStart = 0.11666667f, kWarpCameraTime = 0.4f, kWarpCameraHeldTime = 3.0f;
constexpr f32 kWarpNearPartner = 1.6f;
constexpr int32 kWarpSound_Enter = 334, kWarpSound_Hold = 163, kWarpSound_In = 786, kWarpSound_Out = 325;
constexpr int32 kWarpSound_Throw = 144;
constexpr f32 kWarpKingDepth = 2.9f;
constexpr int32 kWarpLightPriority = 4;
constexpr uint32 kWarpLightA = 0xFFB0F0FFu, kWarpLightB = 0xFF60C0FFu;

// The target kinds.
constexpr int32 kLandingType_Platter = 13, kLandingType_Drill = 371, kLandingType_BossDrill = 404;
constexpr int32 kLandingType_Pedestal = 445, kLandingType_Whirlwind = 385, kLandingType_Skiff = 376;

DoroDoduzu::DirtMaker s_kingDirtMaker = nullptr;

f32 LandingProgress(f32 t, f32 from, f32 length) {
    const f32 p = (t - from) / length;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

bool LandingEvery(f32& timer, f32 dt, f32 step) {
    timer += dt;
    if (timer < step) return false;
    timer -= step;
    return true;
}

}  // namespace

// --- Choosing the landing ----------------------------------------------------------------------------------

int32 DoroDoduzu::LandingStateFor(const LandingQuery& q) {
    const bool spin = q.state == kState_SpinBounce || q.state == kState_SpecialBounce;
    if (spin) {
        if (q.type == kLandingType_Drill) return kState_Drill;
        if (q.state == kState_SpinBounce && q.type == kLandingType_BossDrill && (q.flags & 0x200u))
            return kState_BossDrill;
        if (q.state == kState_SpinBounce && q.type == kLandingType_Pedestal) return kState_PedestalSpin;
        if (q.type == kLandingType_Skiff) return q.heightAboveTop > 0.9f ? 144 : 145;
    }
    const bool canSink = spin || q.state == kPlayerState_Fall || q.state == kPlayerState_Jump;
    if (canSink && q.rise < 18.0f && (q.defense & 0x10u) && q.type == kLandingType_Platter &&
        ((q.rider && q.health > 1.0f) || q.state == kState_SpecialBounce)) {
        return kState_SpecialBounce;
    }
    if (q.type == kLandingType_Whirlwind && q.falling) return kState_TornadoArrive;
    return 0;
}

f32 DoroDoduzu::WarpHiddenTime(bool partnerHoldsCamera, bool fromLeft, bool* heavyThrow) {
    *heavyThrow = partnerHoldsCamera && fromLeft;
    if (!partnerHoldsCamera) return 0.0f;
    return fromLeft ? kWarpHiddenHeavy : kWarpHiddenShort;
}

// --- Shared steps ------------------------------------------------------------------------------------------

void DoroDoduzu::LockForLanding() {
    // The landing takes every active player's controls away, and the state that took them gives
    // them back; controls a scene already holds stay the scene's.
    if (m_landingLock || !m_hasControl) return;
    PlayerUtil::SetInputEnabledAllActive(false);
    SetInputEnabled(false);
    m_landingLock = true;
}

void DoroDoduzu::ReleaseLandingLock() {
    if (!m_landingLock) return;
    m_landingLock = false;
    PlayerUtil::SetInputEnabledAllActive(true);
    SetInputEnabled(true);
}

void DoroDoduzu::PlaceKing(const tbVector3& at) {
    // The body carries him: it moves with the actor, or the next physics step takes him back.
    if (m_body) m_body->SetPosition(at);
    SetPosition(at);
}

void DoroDoduzu::PullToward(f32 x, f32 dt, f32 gain, f32 rate) {
    const f32 goal = gain * (x - GetPosition().x);
    m_speedX -= rate * (m_speedX - goal) * dt;
    if (m_body) SetVelocityX(m_speedX);
}

void DoroDoduzu::InstallDirtMaker(DirtMaker maker) { s_kingDirtMaker = maker; }

void DoroDoduzu::ThrowDirt(const tbVector3& at, f32 height, f32 speedX) {
    if (!m_screen) return;
    if (s_kingDirtMaker) {
        s_kingDirtMaker(m_screen, at, tbVector3(speedX, height, 0.0f), tbRandom::Range(-8.0f, 0.0f));
        return;
    }
    DebrisEffect::SpawnSpread(m_screen,
                              DebrisSpreadDef(at, 1).Toward(speedX >= 0.0f ? 1.0f : -1.0f).Rise(height, height));
}

void DoroDoduzu::EnterLandingCommon(int32 s) {
    if (!IsSpinAttackPlaying()) PlayAnim("spinAttack", -1, 1.0f, 1);
    m_flags.SetFlagWord(s == kState_SpecialBounce ? kPlatterContactWord : kLandingContactWord);
    m_combat.SetAttackMask(0);
    SetupCombatCore(kSpinAttack, true);
    m_combat.GetAttackData().SetTimeout(kLandingDamageTimeout);
    m_combat.GetAttackData().RenewId();
    m_combat.GetAttackData().AddFlags(kLandingHitFlag);
    m_sinkSparkTimer = m_sinkSoundTimer = 0.0f;
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, kLandingDepth));
    }
    PlaySound(kLandingSound_Spin);
    if (s != kState_SpecialBounce) m_debrisTimer = 0.0f;
}

// --- Dispatch ----------------------------------------------------------------------------------------------

void DoroDoduzu::EnterLanding(int32 s, int32 prev) {
    const tbActor* target = m_watchedTarget.Get();
    m_landingFrames = 0;
    switch (s) {
        case kState_SpecialBounce:
            EnterLandingCommon(s);
            m_combat.SetDefenseMask(0);
            m_speedX = 0.0f;
            if (m_body) SetVelocityX(0.0f);
            m_collisionOffset = tbVector3();
            m_platterByte = false;
            break;
        case kState_Drill:
        case kState_BossDrill: {
            const DrillRow& row = DrillFor(s);
            EnterLandingCommon(s);
            if (s == kState_BossDrill) FaceRight();
            // Without a target he drills where he stands.
            m_pathFrom = m_pathTo = GetPosition();
            if (target) m_pathTo = target->GetPosition() + tbVector3(row.endX, row.endY, 0.0f);
            m_pathEase.Start(kLandingPathCurve, kLandingPathTime);
            LockForLanding();
            break;
        }
        case kState_LauncherDrill: {
            EnterLandingCommon(s);
            m_pathFrom = m_pathTo = GetPosition();
            if (target) {
                m_pathFrom = target->GetPosition() + tbVector3(kLauncherFromX, kLauncherFromY, 0.0f);
                m_pathTo = target->GetPosition() + tbVector3(kLauncherFromX, kLauncherToY, 0.0f);
            }
            m_pathEase.Start(kLandingPathCurve, kLandingPathTime);
            LockForLanding();
            m_fromLaunch = prev == kState_Launch;
            if (m_anim) {
                const tbVector3 o = m_anim->GetOffset();
                m_anim->SetOffset(tbVector3(o.x, o.y, kLauncherDepth));
            }
            FaceRight();
            SetBodyGravity(0.9f * m_gravity);
            break;
        }
        case kState_Launch:
            m_flags.SetFlagWord(kLandingContactWord);
            if (m_body) {
                SetVelocityY(LaunchSpeedForCount(m_relicStep));
                m_body->SetCollisionFilter(0, 0);
            }
            ++m_relicStep;
            break;
        case kState_ThrownOut:
            FaceRight();
            SetBodyGravity(0.9f * m_gravity);
            break;
        case kState_PedestalSpin:
            EnterLandingCommon(s);
            m_relicStep = 0;
            m_pathFrom = m_pathTo = GetPosition();
            if (target) m_pathTo = target->GetPosition() + tbVector3(0.0f, kPedestalRise, 0.0f);
            m_pathEase.Start(kLandingPathCurve, kPedestalTime);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_landingCounter2 = 0;
            LockForLanding();
            break;
        case kState_TornadoArrive: EnterWarp(); break;
        default: break;
    }
}

void DoroDoduzu::UpdateLanding(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    ++m_landingFrames;
    switch (s) {
        case kState_SpecialBounce: UpdatePlatter(dt, t); break;
        case kState_Drill:
        case kState_BossDrill: UpdateDrill(s, dt, t); break;
        case kState_LauncherDrill: UpdateLauncherDrill(dt, t); break;
        case kState_Launch: UpdateLaunch(dt, t); break;
        case kState_ThrownOut:
            if (m_state.PassedTime(0.15f)) PlayAnim("spinOut", 1, 1.0f, 1);
            if (t >= 0.25f) {
                const f32 step = 20.0f * dt;
                m_speedX = m_speedX > step ? m_speedX - step : (m_speedX < -step ? m_speedX + step : 0.0f);
                if (m_body) SetVelocityX(m_speedX);
            }
            if (t > 0.6f) {
                m_speedX = 0.0f;
                if (m_body) SetVelocityX(0.0f);
                RequestState(kPlayerState_Fall);
            }
            break;
        case kState_PedestalSpin: UpdatePedestal(dt, t); break;
        case kState_TornadoArrive: UpdateWarp(dt, t); return;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitLanding(int32 left, int32 next) {
    (void)next;
    // Every drill, launch and pedestal state that took the controls hands them back on its way out.
    ReleaseLandingLock();
    switch (left) {
        case kState_TornadoArrive:
            ControllerLight::SetAllPriorities(10);
            ControllerLight::SetColor(m_controller, kHeroColor, 5);
            if (m_cameraRelease) {
                m_cameraRelease = false;
                if (m_screen) {
                    if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->SetFollowTargets(true);
                }
            }
            [[fallthrough]];
        case kState_SpecialBounce:
            ResetAttackMask();
            ResetTeamMask();
            RestoreCollisionFilter();
            m_speedX = 0.0f;
            if (m_body) SetVelocityX(0.0f);
            ApplyGravity();
            if (m_anim) {
                const tbVector3 o = m_anim->GetOffset();
                m_anim->SetOffset(tbVector3(o.x, o.y, 1.0f));
            }
            AlignSpriteToBody();
            break;
        case kState_ThrownOut:
        case kState_PedestalSpin: ResetGravity(); break;
        default: Player::OnExitState(); break;
    }
}

void DoroDoduzu::ReturnToBody(bool toFront) {
    AlignSpriteToBody();
    if (toFront && m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, 1.0f));
    }
    RestoreCollisionFilter();
    OnLand();
    ApplyGravity();
}

// --- Platter (103) -----------------------------------------------------------------------------------------

void DoroDoduzu::UpdatePlatter(f32 dt, f32 t) {
    const tbActor* target = m_watchedTarget.Get();
    f32 sink = 0.36666667f, w1 = 0.6333333f, w2 = 0.7333333f;
    if (m_platterByte) {
        sink = 0.8666667f;
        w1 = 3.1333333f;
        w2 = 3.2333333f;
        if (m_state.PassedTime(1.0f / 30.0f)) LevelObjectUtil::ShakeCamera(m_screen, 8.0f, 0.3f);
    }
    const f32 p = LandingProgress(t, 0.0f, sink);
    f32 depthSink = kLandingSink * p;
    if (m_platterByte) depthSink += 1.6f * LandingProgress(t, 1.7f, 1.0f);
    if (m_anim && t < w2) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, -depthSink, o.z));
        m_anim->SetSpeed(1.0f + 1.5f * p);
    }
    const bool falling = m_body && GetBodyVelocity().y < 0.0f;
    if (t > 1.0f / 15.0f) {
        if (falling) {
            m_combat.GetAttackData().AddFlags(kLandingHitFlag);
            m_combat.AddAttackMask(16);
        } else {
            m_combat.GetAttackData().RemoveFlags(kLandingHitFlag);
            m_combat.RemoveAttackMask(16);
        }
    }
    if (t < 0.8f && LandingEvery(m_sinkSoundTimer, dt, kLandingSoundStep)) PlaySound(kLandingSound_Grind);
    if (t >= w1 && t < w2 && m_body) {
        m_body->SetCollisionFilter(8, 0);
        SetBodyGravity(0.0f);
        SetVelocity(tbVector3(0.0f, -40.0f, 0.0f));
        m_flags.SetFlagWord(kPlatterContactWord);
    }
    if (target) PullToward(target->GetPosition().x, dt, kLandingPullGain, kLandingPullRate);
    if (m_state.PassedTime(w2)) {
        PlaySound(230);
        PlaySound(243);
    }
    if (t > w2) {
        AlignSpriteToBody();
        ResetAttackMask();
        m_combat.AddAttackMask(16);
        RestoreCollisionFilter();
        if (IsOnGroundNow()) {
            ApplyGravity();
            m_speedX = 0.0f;
            OnLand();
            RequestState(kPlayerState_Idle);
        }
    }
}

// --- Drills (104, 107) -------------------------------------------------------------------------------------

void DoroDoduzu::UpdateDrill(int32 s, f32 dt, f32 t) {
    const DrillRow& row = DrillFor(s);
    const tbActor* target = m_watchedTarget.Get();
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        const f32 p = LandingProgress(t, 0.0f, kLandingSinkTime);
        const f32 shake = (m_landingFrames / 2) % 2 == 0 ? 0.1f : -0.1f;
        m_anim->SetOffset(tbVector3(shake, -kLandingSink * p, o.z));
        m_anim->SetSpeed(1.0f + 1.5f * p);
    }
    if (s == kState_BossDrill) {
        for (f32 at : kBossDrillRestarts) {
            if (!m_state.PassedTime(at)) continue;
            m_pathFrom = GetPosition();
            m_pathTo.y -= at > 5.0f ? 1.0f : 0.4f;
            m_pathEase.Start(kLandingPathCurve, kLandingPathTime);
        }
    }
    m_pathEase.Update(dt);
    if (target) PullToward(target->GetPosition().x + row.pullX, dt, kLandingPullGain, kLandingPullRate);
    const f32 y = m_pathFrom.y + (m_pathTo.y - m_pathFrom.y) * m_pathEase.m_value;
    PlaceKing(tbVector3(GetPosition().x, y, GetPosition().z));
    if (m_body) SetVelocityY(0.0f);
    SetBodyGravity(0.0f);
    if (LandingEvery(m_sinkSoundTimer, dt, kLandingSoundStep)) PlaySound(kLandingSound_Grind);
    f32 step = 1.0f / 30.0f;
    if (s == kState_BossDrill) step = t > 5.5f ? 1.0f / 30.0f : (t > 2.5f ? 1.0f / 15.0f : 1.0f / 12.0f);
    if (LandingEvery(m_debrisTimer, dt, step) && m_screen) {
        for (f32 side : {1.0f, -1.0f}) {
            f32 height = f32(kLandingDirtThrows[tbRandom::Next() % 4u]);
            f32 speed = tbRandom::Range(2.0f, 8.0f);
            if (t >= 1.0f && t < 2.5f) {
                height += 12.0f;
                speed = tbRandom::Range(2.0f, 3.0f);
            } else if (t >= 2.5f && t < 4.0f) {
                height -= 8.0f;
                speed = tbRandom::Range(4.0f, 12.0f);
            }
            if (s == kState_Drill) {
                const tbVector3 base = target ? target->GetPosition() : GetPosition();
                ThrowDirt(base + tbVector3(kDrillDirtX, kDrillDirtY, 0.0f), height, speed * side);
            } else {
                DebrisEffect::SpawnSpread(m_screen, DebrisSpreadDef(GetPosition() + tbVector3(0.0f, -1.5f, 0.0f), 1)
                                                        .Toward(side)
                                                        .Rise(height + 1.0f, height + 1.0f));
            }
        }
    }
    if (t >= row.duration) EndDrill(s);
}

void DoroDoduzu::EndDrill(int32 s) {
    const DrillRow& row = DrillFor(s);
    ReturnToBody(true);
    SetHurtLaunchVelocity(tbVector3(row.knockX, row.knockY, 0.0f));
    if (m_body) SetVelocity(GetHurtLaunchVelocity());
    FaceLeft();
    if (s == kState_BossDrill && m_screen) {
        const struct {
            f32 x, y, vx, vy;
        } sparks[3] = {{0.4f, -1.2f, 9.0f, 32.0f}, {-0.4f, -1.2f, -9.0f, 32.0f}, {0.0f, 1.2f, 0.0f, 50.0f}};
        for (const auto& k : sparks) {
            DebrisEffect::SpawnSpread(m_screen, DebrisSpreadDef(GetPosition() + tbVector3(k.x, k.y, 0.0f), 1)
                                                    .Toward(k.vx >= 0.0f ? 1.0f : -1.0f)
                                                    .Rise(k.vy, k.vy));
        }
        m_speedX = 0.0f;
    }
    RequestState(row.next, true);
}

// --- Launcher drill (105) and launch (106) -----------------------------------------------------------------

void DoroDoduzu::UpdateLauncherDrill(f32 dt, f32 t) {
    const tbActor* target = m_watchedTarget.Get();
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        const f32 p = LandingProgress(t, 0.0f, kLandingSinkTime);
        const f32 x = m_landingFrames % 2 == 0 ? 0.1f : -0.1f;
        m_anim->SetOffset(tbVector3(x, -kLandingSink * p, o.z));
        m_anim->SetSpeed(1.0f + 1.5f * p);
    }
    if (target) PullToward(target->GetPosition().x, dt, kLandingPullGain, 54.0f);
    m_pathEase.Update(dt);
    PlaceKing(
        tbVector3(GetPosition().x, m_pathFrom.y + (m_pathTo.y - m_pathFrom.y) * m_pathEase.m_value, GetPosition().z));
    if (m_body) SetVelocityY(0.0f);
    if (LandingEvery(m_sinkSoundTimer, dt, kLandingSoundStep)) PlaySound(kLandingSound_Grind);
    if (LandingEvery(m_debrisTimer, dt, 1.0f / 30.0f) && m_screen) {
        const tbVector3 base = (target ? target->GetPosition() : GetPosition()) + tbVector3(0.0f, kLauncherDirtY, 0.0f);
        for (f32 side : {1.0f, -1.0f}) {
            f32 height = f32(kLandingDirtThrows[tbRandom::Next() % 4u]);
            f32 speed = tbRandom::Range(2.0f, 8.0f);
            const int32 count = m_relicStep;
            if ((count == 0 && t > 0.5f && t < 1.5f) || count == 2) {
                height += 12.0f;
                speed = tbRandom::Range(2.0f, 3.0f);
            } else if ((count == 0 && t >= 1.5f && t < 2.0f) || (count == 1 && t > 0.5f)) {
                height -= 8.0f;
                speed = tbRandom::Range(4.0f, 12.0f);
            }
            f32 signedSpeed = speed * side;
            if (count == 0) signedSpeed -= 5.0f;
            if (count == 2) signedSpeed += 5.0f;
            ThrowDirt(base, height, signedSpeed);
        }
    }
    if (t > (m_fromLaunch ? kLauncherEndAfterLaunch : kLauncherEnd)) {
        ReturnToBody(true);
        RequestState(kState_Launch, true);
        if (m_body) SetVelocity(GetHurtLaunchVelocity());
        FaceLeft();
    }
}

void DoroDoduzu::UpdateLaunch(f32 dt, f32 t) {
    if (!m_anim) return;
    const tbVector3 o = m_anim->GetOffset();
    if (m_relicStep == 1 || m_relicStep == 2) {
        f32 depth = kLauncherDepth + (-2.0f - kLauncherDepth) * LandingProgress(t, 0.0f, 0.5f);
        if (t >= 0.6f) depth = -2.0f + (kLauncherDepth + 2.0f) * LandingProgress(t, 0.5f, 1.0f);
        m_anim->SetOffset(tbVector3(o.x, o.y, depth));
        const f32 drift = m_relicStep == 2 ? 11.8f : 10.0f;
        MoveByVelocity(tbVector3(drift, 0.0f, 0.0f));
        return;
    }
    m_anim->SetOffset(tbVector3(o.x, o.y, kLauncherDepth * (1.0f - LandingProgress(t, 0.0f, 0.6f))));
    if (IsOnGroundNow()) {
        if (!m_anim->IsPlaying("idle")) PlayAnim("idle", -1, 1.0f, 0);
    } else {
        MoveByVelocity(tbVector3(-24.0f, 0.0f, 0.0f));
    }
    (void)dt;
    if (m_state.PassedTime(0.9f)) {
        FaceRight();
        RestoreCollisionFilter();
        RequestState(kState_BashStart, true);
        m_state.Update(0.0f);
    }
}

// --- Pedestal (109) ----------------------------------------------------------------------------------------

void DoroDoduzu::UpdatePedestal(f32 dt, f32 t) {
    const tbActor* target = m_watchedTarget.Get();
    if (!m_anim) return;
    if (m_anim->IsPlaying("superSpinDizzy")) {
        if (m_anim->GetLoopsRemaining() == 0) {
            RequestState(kPlayerState_Idle);
        }
        return;
    }
    const tbVector3 o = m_anim->GetOffset();
    const f32 p = LandingProgress(t, 0.0f, kPedestalTime);
    m_anim->SetOffset(tbVector3(m_landingFrames % 2 == 0 ? 0.1f : -0.1f, -kLandingSink * p, o.z));
    if (!m_anim->IsPlaying("cardSpecialIntro")) m_anim->SetSpeed(1.0f + 1.5f * p);
    if (target) PullToward(target->GetPosition().x, dt, kLandingPullGain, kLandingPullRate);
    m_pathEase.Update(dt);
    PlaceKing(
        tbVector3(GetPosition().x, m_pathFrom.y + (m_pathTo.y - m_pathFrom.y) * m_pathEase.m_value, GetPosition().z));
    if (m_body) SetVelocityY(0.0f);
    SetBodyGravity(0.0f);
    if (LandingEvery(m_sinkSoundTimer, dt, kLandingSoundStep)) PlaySound(kLandingSound_Grind);
    if (LandingEvery(m_debrisTimer, dt, 1.0f / 12.0f) && m_screen) {
        ++m_landingCounter2;
        const f32 h = f32(19 - 3 * int32(tbRandom::Next() % 4u));
        DebrisEffect::SpawnSpread(
            m_screen,
            DebrisSpreadDef(GetPosition(), 2).Toward(m_landingCounter2 % 2 == 1 ? 1.0f : -1.0f).Rise(h, h + 4.0f));
    }
    if (t > kPedestalEnd) {
        PlayAnim("superSpinDizzy", 3, 1.0f, 1);
        ReturnToBody(false);
    }
}

// --- Whirlwind warp (110) ----------------------------------------------------------------------------------

void DoroDoduzu::FollowWarpPartner(f32 partnerX) {
    tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 halfView = view.GetHalfExtentsRef().x;
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, m_pathTo, false);
    const f32 cameraX = camera->GetPosition().x;
    f32 clamped = partnerX;
    if (cameraX < partnerX && bounds.GetMax().x - halfView < partnerX) clamped = bounds.GetMax().x - halfView;
    if (cameraX > partnerX && bounds.GetMin().x + halfView > cameraX) clamped = bounds.GetMin().x + halfView;
    if (clamped != partnerX && std::fabs(cameraX - clamped) > kWarpNearPartner) m_pathTo.x = clamped;
}

void DoroDoduzu::EnterWarp() {
    PlayAnim("spinAttack", -1, 1.0f, 1);
    m_flags.SetFlagWord(kLandingContactWord);
    m_combat.SetAttackMask(0);
    PlaySound(kLandingSound_Spin);
    m_pathFrom = m_pathTo = GetPosition();
    FaceRight();
    m_cameraRelease = m_heavyThrow = m_warped = false;
    m_hiddenTimer = 0.0f;
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, kWarpKingDepth));
    }
    auto* whirl = dynamic_cast<TornadoWarp*>(m_watchedTarget.Get());
    tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    if (whirl) {
        if (m_anim && whirl->GetAnim()) {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(o.x, o.y, whirl->GetAnim()->GetOffset().z - 0.1f));
        }
        TornadoWarp* partner = whirl->FindPartner();
        if (camera) m_pathFrom = m_pathTo = camera->GetPosition();
        m_pathTo.x = partner->GetPosition().x;
        m_partnerX = partner->GetPosition().x;
        if (whirl->HasSound()) PlaySound(kWarpSound_Enter);
        if (camera && whirl->HoldsCamera()) {
            tbShape bounds;
            camera->GetBoundsAtPoint(bounds, m_pathTo, false);
            m_cameraRelease = true;
            camera->SetFollowTargets(false);
            m_flags.ClearFlags(128u);
            m_pathTo.x = bounds.GetCenterRef().x;
            camera->SetBoundsOverride(bounds);
            camera->SetUseBoundsOverride(true);
        } else if (camera && partner != whirl && !g_autoScroll) {
            m_cameraRelease = true;
            camera->SetFollowTargets(false);
            FollowWarpPartner(partner->GetPosition().x);
        }
        whirl->PlayIntake();
    }
    if (m_body && GetBodyVelocity().y > 0.0f) SetVelocityY(0.0f);
}

void DoroDoduzu::PullIntoWhirl(TornadoWarp* whirl, const bool holds, const f32 dt) {
    const tbVector3 at = whirl->GetPosition();
    m_speedX -= kWarpPullRate * (m_speedX - kWarpPullGain * (at.x - GetPosition().x)) * dt;
    if (GetPosition().y - at.y <= kWarpCatchReach && m_hiddenTimer <= 0.0f) {
        if (m_anim && m_anim->IsPlaying("spinAttack")) PlayAnim("tornadoIdle", -1, 1.0f, 1);
        PlaceKing(at + tbVector3(0.0f, kWarpHold, 0.0f));
        if (m_body) {
            m_body->SetCollisionFilter(0, 0);
            SetVelocity(tbVector3());
        }
        SetBodyGravity(0.0f);
        m_flags.SetFlagWord(kLandingContactWord);
        if (holds) {
            m_flags.ClearFlags(128u);
            if (!IsSoundPlaying(kWarpSound_Hold)) PlaySound(kWarpSound_Hold);
        }
    } else if (m_body && !m_warped) {
        SetVelocityX(m_speedX);
    }
}

TornadoWarp* DoroDoduzu::WarpToPartner(TornadoWarp* whirl) {
    TornadoWarp* partner = whirl->FindPartner();
    m_watchedTarget.Set(partner);
    m_warped = true;
    if (m_body) SetVelocity(tbVector3());
    const bool fromLeft = GetPosition().x < partner->GetPosition().x;
    if (partner->HoldsCamera()) {
        if (m_anim) m_anim->SetVisible(false);
        m_hiddenTimer = WarpHiddenTime(true, fromLeft, &m_heavyThrow);
    } else {
        PlayAnim("tornadoOut", 1, 1.0f, 1);
    }
    PlaceKing(partner->GetPosition() + tbVector3(0.0f, kWarpHold, 0.0f));
    m_flags.ClearFlags(128u);
    StopSound(kLandingSound_Spin, true);
    return partner;
}

void DoroDoduzu::FollowWarpCamera(tbGameCamera* camera, TornadoWarp* whirl, const bool holds, const f32 t) {
    if (whirl && !whirl->HoldsCamera() && whirl->FindPartner() != whirl && !g_autoScroll &&
        whirl->FindPartner()->GetPosition().x != m_partnerX) {
        m_partnerX = whirl->FindPartner()->GetPosition().x;
        m_pathTo.x = m_partnerX;
        FollowWarpPartner(m_partnerX);
    }
    const f32 p = LandingProgress(t, kWarpCameraStart, holds ? kWarpCameraHeldTime : kWarpCameraTime);
    tbVector3 point = m_pathFrom;
    point.x = m_pathFrom.x + (m_pathTo.x - m_pathFrom.x) * p;
    f32 zoom = 1.0f;
    camera->ClampToBounds(point, zoom);
    camera->SetPosition(point);
}

void DoroDoduzu::LeaveWarp(TornadoWarp* whirl, tbGameCamera* camera, const bool holds) {
    if (whirl) whirl->SetVanish();
    ReturnToBody(true);
    if (m_body) SetVelocity(tbVector3());
    Player::Jolt(46.0f, 0.41666666f);
    ClearComboValues();
    m_bounceKind = kBounceKind_Jolt;
    RequestState(kState_SpinBounce, true);
    m_flags.ClearFlags(0x80000C7Fu);
    PlaySound(kWarpSound_Out);
    if (holds && camera) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, GetPosition(), true);
        camera->SetBoundsOverride(bounds);
    }
}

void DoroDoduzu::UpdateWarpHidden(tbGameCamera* camera, const f32 dt) {
    m_hiddenTimer -= dt;
    if (m_hiddenTimer <= 0.0f) {
        m_hiddenTimer = 0.0f;
        if (m_heavyThrow) {
            if (m_anim) {
                m_anim->SetVisible(true);
                const tbVector3 o = m_anim->GetOffset();
                m_anim->SetOffset(tbVector3(o.x, o.y, 1.0f));
            }
            ReturnToBody(false);
            if (m_body) SetVelocity(tbVector3());
            ClearComboValues();
            RequestState(151, true);
            PlaySound(kWarpSound_Out);
            PlaySound(kWarpSound_Throw);
            if (camera) {
                tbShape bounds;
                camera->GetBoundsAtPoint(bounds, GetPosition(), true);
                camera->SetBoundsOverride(bounds);
            }
        } else {
            PlayAnim("tornadoOut", 1, 1.0f, 1);
            if (m_anim) m_anim->SetVisible(true);
        }
    }
}

void DoroDoduzu::UpdateWarp(f32 dt, f32 t) {
    auto* whirl = dynamic_cast<TornadoWarp*>(m_watchedTarget.Get());
    const bool holds = whirl && whirl->HoldsCamera();
    ControllerLight::SetColor(m_controller, std::fmod(t, 0.2f) < 0.1f ? kWarpLightA : kWarpLightB, kWarpLightPriority);
    if (t > kWarpGrab && m_body) {
        m_body->SetCollisionFilter(0, 0);
        SetBodyGravity(0.0f);
        SetVelocity(tbVector3());
        m_flags.SetFlagWord(kLandingContactWord);
        if (holds) m_flags.ClearFlags(128u);
    }
    if (whirl) PullIntoWhirl(whirl, holds, dt);
    if (m_state.PassedTime(kWarpGrab)) {
        PlayAnim("tornadoIn", 1, 1.0f, 1);
        PlaySound(kWarpSound_In);
    }
    if (m_anim && m_anim->IsPlaying("tornadoIn") && m_anim->GetLoopsRemaining() == 0 && m_hiddenTimer <= 0.0f &&
        !m_warped && whirl) {
        whirl = WarpToPartner(whirl);
    }
    tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    if (m_cameraRelease && camera && t > kWarpCameraStart) FollowWarpCamera(camera, whirl, holds, t);
    if (m_anim && m_anim->IsPlaying("tornadoOut") && m_anim->GetLoopsRemaining() == 0) {
        LeaveWarp(whirl, camera, holds);
    } else if (m_hiddenTimer > 0.0f) {
        UpdateWarpHidden(camera, dt);
    }
    UpdateAppearance();
}
