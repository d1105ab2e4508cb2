#include "bosses/GigaCardiaCrystal.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaProj.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningFlashComponent.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef GigaCardiaCrystal::kAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.1f, 0x2, nullptr, 0.0f};

namespace {

constexpr GigaCardiaCrystal::KindRow kGigaCardiaCrystalKinds[GigaCardiaCrystal::kKindCount] = {
    {691, 0xFFFF0000u}, {692, 0xFF00FF00u}, {694, 0xFF00FFFFu}, {693, 0xFF0000FFu}};

constexpr f32 kGigaCardiaCrystalDepth = -1.0f, kGigaCardiaCrystalFrontDepth = 2.1f;
constexpr uint32 kGigaCardiaCrystalDefenseMask = 4, kGigaCardiaCrystalAttackMask = 1;
constexpr int32 kGigaCardiaCrystalLightPriority = 5;
constexpr uint32 kGigaCardiaCrystalCurveInQuad = 0, kGigaCardiaCrystalCurveOutQuad = 1;

constexpr f32 kGigaCardiaCrystalOrbitGrow = 0.01f;
constexpr f32 kGigaCardiaCrystalRegroupTime = 0.5f, kGigaCardiaCrystalOrbitEnterTime = 2.0f;
constexpr f32 kGigaCardiaCrystalEnterShake = 8.0f, kGigaCardiaCrystalEnterShakeTime = 0.3f;
constexpr f32 kGigaCardiaCrystalEntered = 1.1f;
constexpr f32 kGigaCardiaCrystalPlacementDelay = 0.5f;

constexpr f32 kGigaCardiaCrystalStruckShake = 40.0f, kGigaCardiaCrystalStruckShakeTime = 0.5f;
constexpr f32 kGigaCardiaCrystalTremble = 0.04f;
constexpr f32 kGigaCardiaCrystalStrongStall = 0.6f, kGigaCardiaCrystalStall = 0.3f;
constexpr f32 kGigaCardiaCrystalSlowTime = 0.2f, kGigaCardiaCrystalSlowShare = 0.25f,
              kGigaCardiaCrystalFlameShare = 0.75f;

constexpr f32 kGigaCardiaCrystalFlight = 2.2f, kGigaCardiaCrystalRingFlight = 1.2f,
              kGigaCardiaCrystalFlameFlight = 1.8f;
constexpr f32 kGigaCardiaCrystalPassShare = 0.4f, kGigaCardiaCrystalSettleShare = 0.6f;
constexpr f32 kGigaCardiaCrystalPlaceShake = 3.0f, kGigaCardiaCrystalPlaceShakeTime = 0.2f;
constexpr f32 kGigaCardiaCrystalBehindAfter = 0.2f;

constexpr f32 kGigaCardiaCrystalLaunchReach = 40.0f, kGigaCardiaCrystalLaunchSpread = 4.0f;
constexpr f32 kGigaCardiaCrystalLaunchCeiling = 3.2f;
constexpr f32 kGigaCardiaCrystalLaunchTime = 1.0f, kGigaCardiaCrystalLaunchRise = 0.7f,
              kGigaCardiaCrystalLaunchSettle = 0.3f;

constexpr f32 kGigaCardiaCrystalHold = 0.8f, kGigaCardiaCrystalRingHold = 2.0f, kGigaCardiaCrystalFlameHold = 2.2f;
constexpr f32 kGigaCardiaCrystalSpin = 0.8f, kGigaCardiaCrystalLateSpin = 1.6f, kGigaCardiaCrystalLateSpinFor = 0.4f;

constexpr int32 kGigaCardiaCrystalSplashType = 34;
constexpr uint32 kGigaCardiaCrystalSplashFlags = 0x800002u, kGigaCardiaCrystalLethalFlags = 65u,
                 kGigaCardiaCrystalHitFlags = 69u;

enum GigaCardiaCrystalSound : int32 {
    kGigaCardiaCrystalSound_Fly = 677,
    kGigaCardiaCrystalSound_Hold = 678,
    kGigaCardiaCrystalSound_Burst = 816,
    kGigaCardiaCrystalSound_BurstCrack = 174,
    kGigaCardiaCrystalSound_BurstRing = 246,
    kGigaCardiaCrystalSound_Spiral = 455,
};

/// The spiral orbs a kind-1 crystal releases and the ring orbs of a kind-2 one.
constexpr int32 kGigaCardiaCrystalSpirals = 4, kGigaCardiaCrystalRings = 5;

}  // namespace

const GigaCardiaCrystal::KindRow& GigaCardiaCrystal::GetKindRow(int32 kind) {
    return kGigaCardiaCrystalKinds[kind >= 0 && kind < kKindCount ? kind : 0];
}

f32 GigaCardiaCrystal::FlightTime(int32 kind, int32 mode) {
    if (kind == 2 && mode > 0) return f32(mode - 1) + kGigaCardiaCrystalRingFlight;
    if (kind == 3) return kGigaCardiaCrystalFlameFlight;
    return kGigaCardiaCrystalFlight;
}

f32 GigaCardiaCrystal::HoldTime(int32 kind, int32 mode) {
    if (kind == 2 && mode > 0) return kGigaCardiaCrystalRingHold;
    if (kind == 3) return kGigaCardiaCrystalFlameHold;
    return kGigaCardiaCrystalHold;
}

f32 GigaCardiaCrystal::PassHeight(int32 mode) {
    switch (mode) {
        case 3: return 4.8f;
        case -12:
        case -11:
        case -1: return 1.6f;
        case -10:
        case -9:
        case -6: return 0.8f;
        case -5: return -0.8f;
        default: return -4.8f;
    }
}

GigaCardiaCrystal::GigaCardiaCrystal(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : EnemyShot(env, nullptr), m_state(this), m_listNode(this), m_velocity(velocity), m_kind(kind) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Orbit);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaCardiaCrystalDepth));
    const tbTexture* palette = GigaCardiaBoss::Palette(GetKindRow(kind).palette);
    if (m_pAnim) {
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
        m_pAnim->SetOverridePalette(palette);
        m_baseOffset = m_pAnim->GetOffset();
    }
    SetUpCombat(env, kGigaCardiaCrystalDefenseMask, kGigaCardiaCrystalAttackMask, &kAttack);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
    SetTypeKey(kTypeKey);
    AddSound();
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    if (m_pAnim) {
        auto* flash = new LightningFlashComponent(this);
        flash->SetTargets(this, m_pAnim);
        AddComponent(flash, true);
        m_trail = new AnimTrailComponent(m_pAnim, kBundle, "idle");
        m_trail->SetEnabled(false);
        m_trail->SetCopyCount(2);
        m_trail->SetWideSpacing(true);
        m_trail->SetPalette(palette);
        AddComponent(m_trail, true);
    }
    // Made while she glides back from a hop, it skips its entrance.
    if (GigaCardiaBoss::s_instance && GigaCardiaBoss::s_instance->GetState() == GigaCardiaBoss::kState_HopReturn) {
        m_enterTimer = 1.0f;
    }
    if (gkEnv* screen = dynamic_cast<gkEnv*>(env)) {
        screen->GetRegistry(gkEnv::kRegistry_CardBossCrystals).PushBack(&m_listNode);
    }
}

GigaCardiaCrystal::~GigaCardiaCrystal() {
    // A crystal deleted while pooled (the screen closing) leaves no stale place in her pool.
    if (GigaCardiaBoss::s_instance) GigaCardiaBoss::s_instance->RemoveCrystal(this);
    m_listNode.Unlink();
    RemoveComponent(&m_state);
}

void GigaCardiaCrystal::Update(float dt) {
    m_frameTime = dt;
    m_velocity += m_acceleration * (0.5f * dt);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (0.5f * dt);
    if (m_cancel || GigaCardiaBoss::IsGoneOrDying()) m_state.SetState(kState_Burst);
    m_enterTimer += dt;
    tbActor::Update(dt);
}

void GigaCardiaCrystal::SetTarget(f32 x, f32 y, f32 z, int32 mode) {
    m_placementTarget = tbVector3(x, y, z);
    m_mode = mode;
    m_placementDelay = kGigaCardiaCrystalPlacementDelay;
}

void GigaCardiaCrystal::Regroup() {
    m_state.SetState(kState_Orbit, true);
    m_regroup = true;
}

void GigaCardiaCrystal::Cancel() {
    m_cancel = true;
    m_state.SetState(kState_Burst);
}

void GigaCardiaCrystal::StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void GigaCardiaCrystal::LightUp() {
    ControllerLight::SetColorAll(GetKindRow(m_kind).light, kGigaCardiaCrystalLightPriority);
}

uint32 GigaCardiaCrystal::GetHitFlags(const AttackData& attack) {
    const tbVector3& knock = attack.GetKnockbackDir();
    if (attack.GetType() == kGigaCardiaCrystalSplashType && std::fabs(knock.x) < 1.0f && knock.y != 0.0f) {
        return kGigaCardiaCrystalSplashFlags;
    }
    if (m_combat.IsLethalHit(attack)) return kGigaCardiaCrystalLethalFlags;
    // Inside her body it cannot be reached.
    if (GigaCardiaBoss::IsInsideBody(GetPosition())) return 0;
    return kGigaCardiaCrystalHitFlags;
}

void GigaCardiaCrystal::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kGigaCardiaCrystalSplashType || type == 4 || type == 40) OnStruck(type == kGigaCardiaCrystalSplashType);
}

void GigaCardiaCrystal::OnStruck(bool strong) {
    const int32 state = m_state.GetState();
    if (state == kState_Orbit || state == kState_Struck) {
        m_strongHit = strong;
        m_state.SetState(kState_Struck, true);
        if (GigaCardiaBoss* boss = GigaCardiaBoss::s_instance) {
            boss->PauseOrbit(strong ? kGigaCardiaCrystalStrongStall : kGigaCardiaCrystalStall);
        }
    } else {
        m_slowTimer = kGigaCardiaCrystalSlowTime;
    }
}

void GigaCardiaCrystal::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Orbit: EnterOrbit(); break;
        case kState_Struck:
            if (m_pAnim) m_pAnim->PlaySequence("idle", -1);
            m_shake.SetMagnitude(kGigaCardiaCrystalStruckShake);
            m_shake.SetDuration(kGigaCardiaCrystalStruckShakeTime);
            break;
        case kState_Placing: EnterPlacing(); break;
        case kState_Launched: EnterLaunched(); break;
        case kState_Hold:
            if (m_pAnim) m_pAnim->PlaySequence("idle", -1);
            PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_Hold);
            break;
        case kState_Burst: EnterBurst(); break;
        default: break;
    }
}

void GigaCardiaCrystal::EnterOrbit() {
    if (m_trail) m_trail->SetEnabled(false);
    if (m_pAnim) {
        m_pAnim->SetAngle(0.0f);
        tbVector3 offset = m_pAnim->GetOffset();
        offset.x = m_baseOffset.x;
        offset.y = m_baseOffset.y;
        m_pAnim->SetOffset(offset);
        m_pAnim->SetVisible(true);
    }
    m_orbitBlend = 0.0f;
    m_moveStart = GetPosition();
    StartTween(m_move, kGigaCardiaCrystalCurveOutQuad,
               m_regroup ? kGigaCardiaCrystalRegroupTime : kGigaCardiaCrystalOrbitEnterTime);
    m_regroup = false;
}

void GigaCardiaCrystal::EnterPlacing() {
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1);
    m_flightTime = FlightTime(m_kind, m_mode);
    StartTween(m_move, kGigaCardiaCrystalCurveOutQuad, m_flightTime);
    StartTween(m_moveY, kGigaCardiaCrystalCurveOutQuad, kGigaCardiaCrystalPassShare * m_flightTime);
    m_settling = false;
    m_moveStart = GetPosition();
    const f32 homeY = GigaCardiaBoss::s_instance ? GigaCardiaBoss::s_instance->GetHome().y : m_moveStart.y;
    m_moveTarget.y = homeY + PassHeight(m_mode);
    PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_Fly);
    if (m_trail) m_trail->SetEnabled(true);
    m_slowTimer = 0.0f;
    GigaCardiaBoss::ShakeCamera(GetEnv(), kGigaCardiaCrystalPlaceShake, kGigaCardiaCrystalPlaceShakeTime);
    LightUp();
}

void GigaCardiaCrystal::EnterLaunched() {
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1);
    const tbVector3 p = GetPosition();
    const tbVector3 aim = GigaCardiaBoss::AimPoint(GetEnv());
    const f32 angle = std::atan2(aim.y - p.y, aim.x - p.x);
    m_moveStart = m_moveTarget = p;
    m_placementTarget = p + tbVector3(std::cos(angle), std::sin(angle), 0.0f) * kGigaCardiaCrystalLaunchReach;
    m_moveTarget.x = m_placementTarget.x;
    m_moveTarget.y = aim.y + tbRandom::RangeF(-kGigaCardiaCrystalLaunchSpread, kGigaCardiaCrystalLaunchSpread);
    if (GigaCardiaBoss* boss = GigaCardiaBoss::s_instance) {
        m_moveTarget.y = std::fmin(m_moveTarget.y, boss->GetPosition().y + kGigaCardiaCrystalLaunchCeiling);
    }
    StartTween(m_move, kGigaCardiaCrystalCurveInQuad, kGigaCardiaCrystalLaunchTime);
    StartTween(m_moveY, kGigaCardiaCrystalCurveOutQuad, kGigaCardiaCrystalLaunchRise);
    m_settling = false;
    if (m_trail) m_trail->SetEnabled(true);
    PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_Fly);
    LightUp();
}

void GigaCardiaCrystal::EnterBurst() {
    if (m_pAnim) {
        m_pAnim->PlaySequence("burst", 1, 1.0f, true);
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = kGigaCardiaCrystalDepth;
        m_pAnim->SetOffset(offset);
    }
    if (m_cancel) return;
    PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_Burst);
    PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_BurstCrack);
    PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_BurstRing);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition();
    auto release = [&](int32 kind) {
        auto* proj = new GigaCardiaProj(env, at, tbVector3(), kind);
        env->AddActor(proj);
        return proj;
    };
    switch (m_kind) {
        case 0: release(GigaCardiaProj::kKind_Lantern); break;
        case 1:
            PickupUtil::PlaySound(m_sound, kGigaCardiaCrystalSound_Spiral);
            for (int32 i = 0; i < kGigaCardiaCrystalSpirals; ++i) release(GigaCardiaProj::kKind_Spiral)->SetIndex(i);
            break;
        case 2:
            for (int32 i = 0; i < kGigaCardiaCrystalRings; ++i) {
                GigaCardiaProj* orb = release(GigaCardiaProj::kKind_Ring);
                orb->SetIndex(i);
                orb->SetMode(m_mode);
            }
            break;
        case 3: release(GigaCardiaProj::kKind_FlameLantern)->SetFlameDelay(m_flameDelay); break;
        default: break;
    }
}

void GigaCardiaCrystal::UpdatePlacementDelay(f32 dt) {
    if (m_placementDelay <= 0.0f) return;
    m_placementDelay -= dt;
    if (m_placementDelay > 0.0f) return;
    m_placementDelay = 0.0f;
    m_moveTarget = m_placementTarget;
    if (GigaCardiaBoss* boss = GigaCardiaBoss::s_instance) boss->RemoveCrystal(this);
    m_state.SetState(kState_Placing);
}

void GigaCardiaCrystal::UpdateOrbit(f32 dt) {
    GigaCardiaBoss* boss = GigaCardiaBoss::s_instance;
    if (!boss) return;
    const f32 r = std::fmax(0.0f, std::fmin(1.0f, m_orbitBlend / kGigaCardiaCrystalOrbitGrow));
    const int32 count = boss->GetCrystalCount() > 0 ? boss->GetCrystalCount() : 1;
    const f32 angle = f32(m_orbitIndex) / f32(count) * 6.2831855f + boss->GetOrbitClock();
    const f32 side = boss->IsFacingLeft() ? -1.0f : 1.0f;
    const f32 x = side * std::sin(angle) * GigaCardiaBoss::kOrbitRadiusX * r;
    const f32 y = std::cos(angle) * GigaCardiaBoss::kOrbitRadiusY * r;
    const f32 tilt = -side * GigaCardiaBoss::kOrbitTilt;
    const f32 c = std::cos(tilt), s = std::sin(tilt);
    if (m_pAnim) {
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = std::cos(angle) > 0.0f ? kGigaCardiaCrystalFrontDepth : kGigaCardiaCrystalDepth;
        m_pAnim->SetOffset(offset);
    }
    m_moveTarget = boss->GetPosition() + GigaCardiaBoss::kOrbitCentre + tbVector3(x * c - y * s, x * s + y * c, 0.0f);
    m_orbitBlend += dt;
    m_move.Update(dt);
    SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_move.m_value);

    if (m_enterTimer <= 1.0f && m_pAnim) {
        if (!m_pAnim->IsPlaying("enter")) {
            GigaCardiaBoss::ShakeCamera(GetEnv(), kGigaCardiaCrystalEnterShake, kGigaCardiaCrystalEnterShakeTime);
            m_pAnim->PlaySequence("enter", 1, 1.0f, true);
        } else if (m_pAnim->GetLoopsRemaining() == 0) {
            m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            m_enterTimer = kGigaCardiaCrystalEntered;
        }
    }
    UpdatePlacementDelay(dt);
}

void GigaCardiaCrystal::Tremble(f32 dt) {
    m_shake.Update(dt);
    if (!m_pAnim) return;
    const tbVector3& shake = m_shake.GetOffset();
    tbVector3 offset = m_pAnim->GetOffset();
    offset.x = m_baseOffset.x + kGigaCardiaCrystalTremble * shake.x;
    offset.y = m_baseOffset.y + kGigaCardiaCrystalTremble * shake.y;
    m_pAnim->SetOffset(offset);
}

bool GigaCardiaCrystal::CancelledByHop() {
    if (m_kind != 3 || !GigaCardiaBoss::IsCancelling()) return false;
    Cancel();
    return true;
}

void GigaCardiaCrystal::UpdateFlight(f32 moveDt, f32 yDt, f32 settleTime) {
    m_move.Update(moveDt);
    m_moveY.Update(yDt);
    tbVector3 p = m_moveStart + (m_moveTarget - m_moveStart) * m_move.m_value;
    p.y = m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * m_moveY.m_value;
    SetPosition(p);
    if (m_moveY.IsDone() && !m_settling) {
        // It has passed its first height: now it settles on the target's.
        m_moveStart.y = p.y;
        m_moveTarget.y = m_placementTarget.y;
        StartTween(m_moveY, kGigaCardiaCrystalCurveInQuad, settleTime);
        m_settling = true;
    }
}

void GigaCardiaCrystal::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Orbit: UpdateOrbit(dt); break;
        case kState_Struck:
            Tremble(dt);
            if (t >= (m_strongHit ? kGigaCardiaCrystalStrongStall : kGigaCardiaCrystalStall)) {
                m_state.SetState(kState_Orbit);
            }
            UpdatePlacementDelay(dt);
            break;
        case kState_Placing: {
            if (m_pAnim && t > kGigaCardiaCrystalBehindAfter && !GigaCardiaBoss::IsInsideBody(GetPosition())) {
                tbVector3 offset = m_pAnim->GetOffset();
                offset.z = kGigaCardiaCrystalDepth;
                m_pAnim->SetOffset(offset);
            }
            if (CancelledByHop()) break;
            f32 step = dt;
            if (m_slowTimer > 0.0f) {
                if (GigaCardiaBoss* boss = GigaCardiaBoss::s_instance) {
                    boss->DelayFlameCrystals(kGigaCardiaCrystalFlameShare * dt, this);
                }
                step = kGigaCardiaCrystalSlowShare * dt;
                Tremble(dt);
                m_slowTimer -= dt;
            }
            UpdateFlight(step, step, kGigaCardiaCrystalSettleShare * m_flightTime);
            if (m_move.IsDone()) m_state.SetState(kState_Hold);
            break;
        }
        case kState_Launched:
            UpdateFlight(dt, dt, kGigaCardiaCrystalLaunchSettle);
            if (m_move.IsDone()) Cancel();
            break;
        case kState_Hold: {
            if (CancelledByHop()) break;
            const f32 hold = HoldTime(m_kind, m_mode);
            const f32 rate =
                t >= hold - kGigaCardiaCrystalLateSpinFor ? kGigaCardiaCrystalLateSpin : kGigaCardiaCrystalSpin;
            if (m_pAnim) m_pAnim->SetAngle(m_pAnim->GetAngle() - rate * dt);
            if (t >= hold) m_state.SetState(kState_Burst);
            break;
        }
        case kState_Burst:
            if (GigaCardiaBoss* boss = GigaCardiaBoss::s_instance) boss->RemoveCrystal(this);
            if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
