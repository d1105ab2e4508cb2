#include "bosses/GigaCardiaProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaCardiaBoss.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaCardiaProj::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};

namespace {

constexpr GigaCardiaProj::KindRow kGigaCardiaProjKinds[GigaCardiaProj::kKindCount] = {
    {"orbSmall", 691}, {"orbSpiral", 692}, {"orbSmall", 694},  {"orbSpiral", 693},
    {"orbLarge", 691}, {"flameDrop", 693}, {"flameWave", 693},
};
constexpr const char* kGigaCardiaProjFirstSequence = "lanternProjectile";
constexpr f32 kGigaCardiaProjDepth = -1.0f, kGigaCardiaProjFlameLanternDepth = -0.9f;
constexpr tbVector3 kGigaCardiaProjHalf(0.8f, 0.8f, 0.8f);
constexpr uint32 kGigaCardiaProjPriority = 5;
constexpr uint32 kGigaCardiaProjAttackMask = 1, kGigaCardiaProjDefenseMask = 4;
constexpr uint32 kGigaCardiaProjFloorMask = 0x82C7;
constexpr uint32 kGigaCardiaProjWaveFlags = 0xC00000;
constexpr f32 kGigaCardiaProjWaveGravity = -64.0f;

// Lanterns (kind 0) and their shots.
constexpr f32 kGigaCardiaProjLanternFirst = 0.8f, kGigaCardiaProjLanternEvery = 0.3f;
constexpr f32 kGigaCardiaProjShotSpeedMin = 8.0f, kGigaCardiaProjShotSpeedMax = 10.0f, kGigaCardiaProjShotBoost = 1.3f;
constexpr f32 kGigaCardiaProjShotTurnMin = 0.3f, kGigaCardiaProjShotTurnMax = 0.5f;
constexpr f32 kGigaCardiaProjShotSpin = 0.8f;
// Spiral orbs (kind 1).
constexpr f32 kGigaCardiaProjFanTime = 0.4f;
constexpr f32 kGigaCardiaProjDashSpeed = 24.0f, kGigaCardiaProjDashTime = 0.45f, kGigaCardiaProjLastDashTime = 3.0f;
constexpr f32 kGigaCardiaProjPauseTime = 0.3f;
// Ring orbs (kind 2): the pulse, timed from the crystal's mode delay d.
constexpr f32 kGigaCardiaProjRingTurn = 3.0f, kGigaCardiaProjRingCount = 5.0f;
constexpr f32 kGigaCardiaProjRingOpenEnd = 0.5f, kGigaCardiaProjRingOpenRate = 4.0f;
constexpr f32 kGigaCardiaProjRingPulse = 1.8f, kGigaCardiaProjRingSqueezeEnd = 2.0f,
              kGigaCardiaProjRingSqueezeRate = 8.0f;
constexpr f32 kGigaCardiaProjRingSwellEnd = 2.8f, kGigaCardiaProjRingSwellRate = 9.0f;
constexpr f32 kGigaCardiaProjRingFlingEnd = 4.2f, kGigaCardiaProjRingFlingRate = 25.0f;
constexpr f32 kGigaCardiaProjRingSecondSound = 3.0f, kGigaCardiaProjRingGone = 5.0f;
// Flame lanterns (kind 3), flames and waves.
constexpr f32 kGigaCardiaProjFlameEvery = 0.9f, kGigaCardiaProjFlameFall = -20.0f;
constexpr f32 kGigaCardiaProjWaveGap = 0.4f, kGigaCardiaProjWaveSpeed = 18.0f;

enum GigaCardiaProjSound : int32 {
    kGigaCardiaProjSound_Ring = 223,
    kGigaCardiaProjSound_Splash = 455,
    kGigaCardiaProjSound_Dash = 784,
    kGigaCardiaProjSound_Shot = 815,
    kGigaCardiaProjSound_Flame = 816,
};

constexpr f32 kGigaCardiaProjTwoPi = 6.2831855f;

}  // namespace

const GigaCardiaProj::KindRow* GigaCardiaProj::GetKindRow(int32 kind) {
    return kind >= 0 && kind < kKindCount ? &kGigaCardiaProjKinds[kind] : nullptr;
}

f32 GigaCardiaProj::SpiralSpread(int32 index) {
    const f32 reach = (index == 1 || index == 2) ? 4.0f : 8.0f;
    return index <= 1 ? reach : -reach;
}

GigaCardiaProj::GigaCardiaProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : EnemyShot(env, nullptr), m_state(this), m_kind(kind), m_listNode(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flight);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, kGigaCardiaProjHalf).Priority(kGigaCardiaProjPriority).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->m_acceleration = tbVector3();
        m_pBody->SetVelocity(velocity);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaCardiaProj: no physics world; the projectile cannot fly\n");
    }
    const KindRow* row = GetKindRow(kind);
    const f32 depth = kind == kKind_FlameLantern ? kGigaCardiaProjFlameLanternDepth : kGigaCardiaProjDepth;
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, depth));
    if (m_pAnim) {
        m_pAnim->PlaySequence(kGigaCardiaProjFirstSequence, -1, 1.0f, true);
        if (row) {
            m_pAnim->PlaySequence(row->sequence, -1, 1.0f, true);
            m_pAnim->SetOverridePalette(GigaCardiaBoss::Palette(row->palette));
        }
    }
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
    SetTypeKey(kTypeKey);
    AddSound();
    if (gkEnv* screen = dynamic_cast<gkEnv*>(env)) {
        screen->GetRegistry(gkEnv::kRegistry_CardBossProjectiles).PushBack(&m_listNode);
    }
}

GigaCardiaProj::~GigaCardiaProj() {
    m_listNode.Unlink();
    RemoveComponent(&m_state);
}

void GigaCardiaProj::Update(float dt) {
    m_frameTime = dt;
    if (GigaCardiaBoss::IsGoneOrDying() && m_state.GetState() != kState_End &&
        !(m_state.IsStatePending() && m_state.GetPendingState() == kState_End)) {
        m_state.SetState(kState_End);
    }
    tbActor::Update(dt);
}

void GigaCardiaProj::Remove() { SetFlag(kFlag_DestroyPending); }

void GigaCardiaProj::PoofAway() {
    if (tbEnv* env = GetEnv()) {
        auto* poof = new AnimEffect(env, GetPosition(), 0, false);
        poof->Update(0.0f);
        env->AddActor(poof);
    }
    Remove();
}

GigaCardiaProj* GigaCardiaProj::Release(const tbVector3& offset, const tbVector3& velocity, int32 kind) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* proj = new GigaCardiaProj(env, GetPosition() + offset, velocity, kind);
    env->AddActor(proj);
    return proj;
}

void GigaCardiaProj::OnKilled(const AttackData& /*attack*/) {
    if (tbEnv* env = GetEnv()) env->AddActor(new SpakEffect(env, GetPosition(), 0.0f, 0, 0.0f));
    m_state.SetState(kState_End);
}

void GigaCardiaProj::OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) {
    if (m_kind == kKind_Wave) m_state.SetState(kState_End);
}

void GigaCardiaProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flight: EnterFlight(); break;
        case kState_End:
            if (m_pAnim) m_pAnim->PlaySequence(m_kind == kKind_Flame ? "flameImpact" : "flameWaveBurst", 1, 1.0f, true);
            if (m_pBody) {
                m_pBody->m_acceleration = tbVector3();
                m_pBody->SetVelocity(tbVector3());
            }
            break;
        case kState_Dash: {
            tbVector3 d = GigaCardiaBoss::AimPoint(GetEnv()) - GetPosition();
            d.z = 0.0f;
            const f32 length = d.Length();
            if (length > 0.0f) d = d * (1.0f / length);
            if (m_pBody) m_pBody->SetVelocity(d * kGigaCardiaProjDashSpeed);
            PickupUtil::PlaySound(m_sound, kGigaCardiaProjSound_Dash);
            break;
        }
        case kState_Pause:
            if (m_pBody) m_pBody->SetVelocity(tbVector3());
            break;
        default: break;
    }
}

void GigaCardiaProj::EnterFlight() {
    m_combat.SetAttackMask(kGigaCardiaProjAttackMask);
    m_combat.SetDefenseMask(kGigaCardiaProjDefenseMask);
    ArmAttack(kAttack);
    switch (m_kind) {
        case kKind_Lantern:
            m_timer = kGigaCardiaProjLanternFirst;
            m_count = 4 + int32(tbRandom::Next() % 3u);
            break;
        case kKind_Spiral: {
            m_start = m_target = GetPosition();
            tbVector3 d = GigaCardiaBoss::AimPoint(GetEnv()) - GetPosition();
            d.z = 0.0f;
            const f32 length = d.Length();
            d = length > 0.0f ? d * (1.0f / length) : tbVector3(1.0f, 0.0f, 0.0f);
            // The spread is across the aim line: d turned a quarter to the left is (-y, x).
            const tbVector3 across(-d.y, d.x, 0.0f);
            m_target += across * SpiralSpread(m_index) - d * SpiralPullBack(m_index);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(1, kGigaCardiaProjFanTime);
            break;
        }
        case kKind_Ring:
            m_start = GetPosition();
            m_radius = 0.0f;
            m_facingSign = GigaCardiaBoss::s_instance && GigaCardiaBoss::s_instance->IsFacingLeft() ? -1.0f : 1.0f;
            break;
        case kKind_FlameLantern:
            m_timer = m_flameDelay;
            m_count = 7 + int32(tbRandom::Next() % 3u);
            break;
        case kKind_Flame:
            if (m_pBody) {
                m_pBody->SetCollisionFilter(0, kGigaCardiaProjFloorMask);
                m_pBody->SetVelocity(tbVector3(0.0f, kGigaCardiaProjFlameFall, 0.0f));
            }
            break;
        case kKind_Wave:
            if (m_pBody) {
                m_pBody->SetCollisionFlags(kGigaCardiaProjWaveFlags, 0);
                m_pBody->SetCollisionFilter(0, kGigaCardiaProjFloorMask);
                m_pBody->m_acceleration = tbVector3(0.0f, kGigaCardiaProjWaveGravity, 0.0f);
                if (m_pBody->GetVelocity().x < 0.0f) FaceLeft();
            }
            break;
        default: break;
    }
}

void GigaCardiaProj::UpdateState() {
    const f32 dt = m_frameTime;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flight: UpdateFlight(dt); break;
        case kState_End:
            if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) Remove();
            break;
        case kState_Dash: {
            const bool last = m_state.GetPreviousState() == kState_Pause;
            if (t >= (last ? kGigaCardiaProjLastDashTime : kGigaCardiaProjDashTime)) {
                if (last) {
                    Remove();
                } else {
                    m_state.SetState(kState_Pause);
                }
            }
            break;
        }
        case kState_Pause:
            if (t >= kGigaCardiaProjPauseTime) m_state.SetState(kState_Dash);
            break;
        default: break;
    }
}

void GigaCardiaProj::UpdateFlight(f32 dt) {
    switch (m_kind) {
        case kKind_Lantern: UpdateLantern(dt); break;
        case kKind_Spiral:
            m_tween.Update(dt);
            SetPosition(m_start + (m_target - m_start) * m_tween.m_value);
            if (m_tween.IsDone()) m_state.SetState(kState_Dash);
            break;
        case kKind_Ring: UpdateRing(dt); break;
        case kKind_FlameLantern: UpdateFlameLantern(dt); break;
        case kKind_Shot:
            if (m_pAnim) m_pAnim->SetAngle(m_pAnim->GetAngle() + kGigaCardiaProjShotSpin * dt);
            break;
        case kKind_Flame:
            if (m_pBody && m_pBody->IsOnGround()) {
                PickupUtil::PlaySound(m_sound, kGigaCardiaProjSound_Splash);
                Release(tbVector3(kGigaCardiaProjWaveGap, 0.0f, 0.0f), tbVector3(kGigaCardiaProjWaveSpeed, 0.0f, 0.0f),
                        kKind_Wave);
                Release(tbVector3(-kGigaCardiaProjWaveGap, 0.0f, 0.0f),
                        tbVector3(-kGigaCardiaProjWaveSpeed, 0.0f, 0.0f), kKind_Wave);
                m_state.SetState(kState_End);
            }
            break;
        default: break;
    }
}

void GigaCardiaProj::UpdateLantern(f32 dt) {
    m_timer -= dt;
    if (m_timer > 0.0f) return;
    --m_count;
    m_timer = kGigaCardiaProjLanternEvery;
    const tbVector3 aim = GigaCardiaBoss::AimPoint(GetEnv()) - GetPosition();
    f32 angle = std::atan2(aim.y, aim.x);
    f32 speed = tbRandom::RangeF(kGigaCardiaProjShotSpeedMin, kGigaCardiaProjShotSpeedMax);
    if (m_count % 2 == 0) {
        // Counted back from the last shot, every second one is faster and off the aim line.
        speed *= kGigaCardiaProjShotBoost;
        const f32 turn = tbRandom::RangeF(kGigaCardiaProjShotTurnMin, kGigaCardiaProjShotTurnMax);
        angle += (tbRandom::Next() & 1u) ? turn : -turn;
    }
    PickupUtil::PlaySound(m_sound, kGigaCardiaProjSound_Shot);
    Release(tbVector3(), tbVector3(std::cos(angle), std::sin(angle), 0.0f) * speed, kKind_Shot);
    if (m_count <= 0) Remove();
}

void GigaCardiaProj::UpdateRing(f32 dt) {
    SetCullMode(kCull_Never);
    const f32 t = m_state.GetTimeInState();
    const f32 angle = f32(m_index) / kGigaCardiaProjRingCount * kGigaCardiaProjTwoPi + kGigaCardiaProjRingTurn * t;
    SetPosition(m_start + tbVector3(std::sin(angle) * m_radius * m_facingSign, std::cos(angle) * m_radius, 0.0f));
    const f32 d = RingDelay(m_mode);
    const f32 pulse = d + kGigaCardiaProjRingPulse;
    if (t < pulse && GigaCardiaBoss::s_instance && GigaCardiaBoss::s_instance->GetHitGrace() > 0) {
        PoofAway();
        return;
    }
    if (m_state.PassedTime(pulse) || m_state.PassedTime(d + kGigaCardiaProjRingSecondSound)) {
        PickupUtil::PlaySound(m_sound, kGigaCardiaProjSound_Ring);
    }
    if (t <= kGigaCardiaProjRingOpenEnd) {
        m_radius += kGigaCardiaProjRingOpenRate * dt;
    } else if (t >= pulse && t < d + kGigaCardiaProjRingSqueezeEnd) {
        m_radius -= kGigaCardiaProjRingSqueezeRate * dt;
    } else if (t >= d + kGigaCardiaProjRingSqueezeEnd && t < d + kGigaCardiaProjRingSwellEnd) {
        m_radius += kGigaCardiaProjRingSwellRate * dt;
    } else if (t >= d + kGigaCardiaProjRingSwellEnd && t < d + kGigaCardiaProjRingFlingEnd) {
        // Through zero: the orb crosses the centre and flies out on the far side.
        m_radius -= kGigaCardiaProjRingFlingRate * dt;
    }
    if (t >= d + kGigaCardiaProjRingGone) {
        Remove();
    } else if (t >= d + kGigaCardiaProjRingFlingEnd) {
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 p = GetPosition();
        if (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) Remove();
    }
}

void GigaCardiaProj::UpdateFlameLantern(f32 dt) {
    m_timer -= dt;
    if (GigaCardiaBoss::IsCancelling()) {
        PoofAway();
        return;
    }
    if (m_timer > 0.0f) return;
    --m_count;
    m_timer = kGigaCardiaProjFlameEvery;
    PickupUtil::PlaySound(m_sound, kGigaCardiaProjSound_Flame);
    Release(tbVector3(), tbVector3(), kKind_Flame);
    if (m_count <= 0) Remove();
}
