#include "bosses/ZidizoDovazuTrundleCog.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

using C = ZidizoDovazuTrundleCog;

const AttackDef C::kGearAttack = {1.0f, 250.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0, nullptr, 0.0f};
const AttackDef C::kBarAttack = {2.0f, 50.0f, {0.5f, 0.5f, 0.0f}, 0, 11, 0.0f, 1.0f, 0, nullptr, 0.0f};
const AttackDef C::kRidingAttack = {2.0f, 50.0f, {0.5f, 0.5f, 0.0f}, 0, 11, 0.0f, 1.0f, 0, nullptr, 0.0f};

namespace {
constexpr f32 kCogDrop = 0.6f, kCogTossX = 14.0f, kCogTossY = 12.0f;
constexpr f32 kCogJitter = 0.1f, kCogShake = 20.0f;
constexpr uint32 kCogRiderCategory = 0x10004;
constexpr int32 kCogDebrisType = 67;
/// Turning into a wheel it throws debris up from behind it.
constexpr f32 kCogDebrisDepth = -2.0f;
const tbVector3 kCogDebrisVelocity(0.0f, 3.0f, 0.0f);
/// Unfolding it steps back and up a little and its gear sits at this offset.
constexpr f32 kCogUnfoldShift = 0.2f;
const tbVector3 kCogGearOffset(0.0f, -0.8f, 1.2f);
/// The idle gear's defense boxes; its ratchet folds away in this long, and a rider's ratchet
/// moves over this long.
constexpr uint32 kCogIdleDefenseMask = 4;
constexpr f32 kCogRatchetFoldTime = 2.0f, kCogRiddenRatchetTime = 0.5f;
/// The effect kind of the wrecked gear's blast.
constexpr int32 kCogBlastEffect = 0;
enum TrundleCogSound : int32 {
    kCogSound_BridgeIn = 170,
    kCogSound_BridgeExtend = 167,
    kCogSound_Spawn = 332,
    kCogSound_Move = 335,
    kCogSound_Wall = 336,
    kCogSound_Crash = 242,
};
}  // namespace

ZidizoDovazuTrundleCog::ZidizoDovazuTrundleCog(tbEnv* env, const tbVector3& position, f32 facing)
    : tbActor(env, nullptr), m_state(this), m_core(this), m_barCore(this), m_lightning(this) {
    if (facing <= 0.0f) FaceLeft();
    const tbVector3 at = position - tbVector3(0.0f, kCogDrop, 0.0f);
    SetPosition(at);
    m_gear = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, -0.6f, 1.2f));
    m_top = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, -0.6f, 1.15f));
    if (m_top) {
        m_top->PlaySequence("top", -1, 1.0f, true);
        m_top->SetVisible(false);
    }
    for (tbAnimComponent*& segment : m_segments) {
        segment = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 2.0f));
        if (!segment) continue;
        segment->PlaySequence("ratchetBarBottom", -1, 0.0f, true);
        segment->SetVisible(false);
    }
    if (m_gear) m_restOffset = m_gear->GetOffset();
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(at, m_gear, "world_collision").Gravity(1.0f));
        if (m_body) {
            m_body->SetCollisionFilter(0, 0);
            m_body->AddCollisionFlags(0x100, 0);
            m_body->SetContactListener(this);
            AttachPhysicsComponent(m_body, true);
        }
        m_riderHalf = tbVector3(1.0f, 1.0f, 1.0f);
        m_rider = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(at, m_riderHalf).Static());
        if (m_rider) {
            m_rider->AddCollisionFlags(0x300000, 0);
            AddComponent(m_rider, true);
        }
    }
    if (!m_body) tbLog("ZidizoDovazuTrundleCog: no body could be made; the gear stands where it was tossed\n");
    m_core.Init(env, m_gear, 5.0f, 0, 1);
    m_core.SetOwnerEntity(this);
    AttackDef gear = kGearAttack;
    gear.m_pAttacker = this;
    m_core.SetAttack(gear);
    AddComponent(&m_core, false);
    m_barCore.Init(env, nullptr, 1.0f, 0, 0);
    m_barCore.SetOwnerEntity(this);
    AttackDef bar = kBarAttack;
    bar.m_pAttacker = this;
    m_barCore.SetAttack(bar);
    AddComponent(&m_barCore, false);
    m_lightning.SetTargets(this, m_gear);
    AddComponent(&m_lightning, false);
    AddComponent(&m_sound, false);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetDuration(-1.0f);
    m_ratchet.m_begin = 0.0f;
    m_ratchet.m_change = 0.0f;
    m_ratchet.Start(kTweenCurve_Linear, 4.0f);
    m_state.SetState(kState_Box, true);
    AddComponent(&m_state, false);
    SetCullMode(kCull_Never);
}

ZidizoDovazuTrundleCog::~ZidizoDovazuTrundleCog() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_barCore);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

int32 ZidizoDovazuTrundleCog::SegmentsFor(f32 height) {
    if (height <= 0.0f) return 0;
    // The bar has seven segments: a higher extension shows them all and no more.
    return std::min(kMaxSegments, int32(std::lround((height + 0.05f) / kSegment)) + 1);
}

uint32 ZidizoDovazuTrundleCog::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void ZidizoDovazuTrundleCog::SetRatchetExtension(f32 target, f32 seconds) {
    m_ratchet.m_begin = m_extension;
    m_ratchet.m_change = target - m_extension;
    m_ratchet.Start(kTweenCurve_Linear, seconds);
    Play(kCogSound_BridgeIn);
    Play(kCogSound_BridgeExtend);
}

tbVector3 ZidizoDovazuTrundleCog::GetRiderPosition() const {
    const tbVector3 jitter = m_gear ? m_gear->GetOffset() - m_restOffset : tbVector3();
    return GetPosition() + tbVector3(0.0f, 2.0f + m_extension, 0.0f) + jitter;
}

void ZidizoDovazuTrundleCog::Play(int32 event) { Explosion::PlayEvent(m_sound, event); }

void ZidizoDovazuTrundleCog::SetBodyFilter(uint32 category, uint32 mask) {
    if (m_body) m_body->SetCollisionFilter(category, mask);
}

void ZidizoDovazuTrundleCog::Poof() {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kBundle, "poof", 0, false);
    if (poof) env->AddActor(poof);
}

void ZidizoDovazuTrundleCog::Jitter(f32 t) {
    if (!m_gear) return;
    m_shake.Update(m_state.GetDeltaTime());
    if (t < 0.3f) {
        m_gear->SetOffset(m_restOffset + m_shake.GetOffset() * kCogJitter);
    } else {
        m_gear->SetOffset(m_restOffset);
    }
}

void ZidizoDovazuTrundleCog::UpdateRatchetBar(f32 dt) {
    const f32 y = m_extension;
    const int32 shown = SegmentsFor(y);
    if (y > 0.0f) {
        if (m_gear) m_gear->PlaySequence("bottom", -1, m_gear->GetSpeed(), false);
        if (m_top) m_top->SetVisible(true);
        m_barCore.SetAttackMask(1);
        if (m_rider) m_rider->SetCollisionFilter(kCogRiderCategory, 0);
    } else {
        if (m_gear) m_gear->PlaySequence("move", -1, m_gear->GetSpeed(), false);
        if (m_top) m_top->SetVisible(false);
        m_barCore.SetAttackMask(0);
        if (m_rider) m_rider->SetCollisionFilter(0, 0);
    }
    const tbVector3 raised = m_restOffset + tbVector3(0.0f, y, 0.0f);
    for (int32 k = 0; k < kMaxSegments; ++k) {
        tbAnimComponent* segment = m_segments[k];
        if (!segment) continue;
        segment->SetVisible(k < shown);
        if (k >= shown) continue;
        if (k < shown - 1) {
            segment->SetFrame(15);
            segment->SetOffset(raised + tbVector3(0.0f, -kSegment * f32(k) - 0.4f, 0.8f));
        } else {
            const int32 frame = int32(y * 10.0f) % 16;
            segment->SetFrame(frame);
            const f32 row = std::round((raised.y - kSegment * f32(k)) * 10.0f) * 0.1f;
            segment->SetOffset(tbVector3(raised.x, row - f32(frame) * 0.1f - 0.4f, raised.z + 0.8f));
        }
    }
    m_shownSegments = shown;
    if (m_top) m_top->SetOffset(raised);
    const tbVector3 half(0.4f, y * 0.5f, 5.0f);
    tbVector3 centre = GetPosition() + m_restOffset + tbVector3(0.4f, y * 0.5f + 1.28f, 5.0f);
    if (IsFacingLeft()) centre.x -= 0.8f;
    m_barCore.GetAttackData().SetOrigin(centre);
    if (!m_rider) return;
    const tbVector3 target = GetPosition() + m_restOffset + tbVector3(0.0f, y * 0.5f + 1.28f, 0.0f);
    // The rider's box is static: it is placed, with or without time in the frame.
    (void)dt;
    m_rider->SetPosition(target);
    if (half.y > 0.0f && (half.x != m_riderHalf.x || half.y != m_riderHalf.y)) {
        m_riderHalf = half;
        m_rider->SetBoxSize(tbVector3(half.x, half.y - 0.002f, half.z));
    }
}

void ZidizoDovazuTrundleCog::OnEnterState() {
    const int32 s = m_state.GetState();
    SetBodyFilter(0, 0);
    switch (s) {
        case kState_Box:
            if (m_gear) m_gear->PlaySequence("box", -1, 1.0f, true);
            if (m_body) m_body->SetVelocity(tbVector3(kCogTossX * FacingSign(), kCogTossY, 0.0f));
            SetBodyFilter(0, kPhysCategory_Level);
            break;
        case kState_Unfold: EnterUnfold(); break;
        case kState_Idle: EnterIdle(m_state.GetPreviousState() == kState_Ridden); break;
        case kState_Ridden:
            if (m_gear) m_gear->PlaySequence("fire", -1, 1.0f, true);
            Play(kCogSound_Move);
            ArmRidingAttack();
            m_ratchet.m_curve = kTweenCurve_InQuad;
            m_ratchet.SetDuration(kCogRiddenRatchetTime);
            m_core.SetDefenseMask(0);
            m_shake.SetMagnitude(kCogShake);
            SetBodyFilter(0, kPhysCategory_Level);
            break;
        case kState_Folding:
            if (m_gear) m_gear->PlaySequence("move", -1, 1.0f, true);
            Play(kCogSound_Move);
            m_shake.SetMagnitude(kCogShake);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_core.SetAttackEnabled(false);
            break;
        case kState_Wheel: EnterWheel(); break;
        case kState_Struck:
            Play(kCogSound_Wall);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_shake.SetMagnitude(kCogShake);
            break;
        case kState_Destroyed: EnterDestroyed(); break;
        default: break;
    }
}

void ZidizoDovazuTrundleCog::ArmRidingAttack() {
    AttackDef riding = kRidingAttack;
    riding.m_pAttacker = this;
    m_core.SetAttack(riding);
    m_core.SetAttackEnabled(true);
}

void ZidizoDovazuTrundleCog::EnterUnfold() {
    if (m_body) m_body->SetVelocity(tbVector3());
    m_core.SetAttackEnabled(false);
    SetPosition(GetPosition() + tbVector3(-kCogUnfoldShift * FacingSign(), kCogUnfoldShift, 0.0f));
    if (m_body) m_body->SetPosition(GetPosition());
    if (m_gear) {
        m_gear->SetOffset(kCogGearOffset);
        m_restOffset = m_gear->GetOffset();
        m_gear->PlaySequence("move", -1, 0.0f, true);
    }
    SetBodyFilter(0, kPhysCategory_Level);
    Poof();
    Play(kCogSound_Spawn);
}

void ZidizoDovazuTrundleCog::EnterIdle(bool fromRidden) {
    if (m_gear) m_gear->PlaySequence("move", -1, 0.0f, true);
    m_core.SetDefenseMask(kCogIdleDefenseMask);
    // Left by its rider it stays passable to the players, but it still stands on the
    // level: a gear with no filter at all would fall out of the world.
    if (fromRidden) {
        SetBodyFilter(0, kPhysCategory_Level);
    } else {
        SetBodyFilter(kPhysCategory_Soft, kPhysMask_Solid);
    }
    SetRatchetExtension(0.0f, kCogRatchetFoldTime);
    m_core.SetAttackEnabled(false);
}

void ZidizoDovazuTrundleCog::EnterWheel() {
    if (m_gear) m_gear->PlaySequence("fire", -1, 1.0f, true);
    if (m_top) {
        m_top->PlaySequence("top", -1, 1.0f, true);
        m_top->SetVisible(true);
        if (m_gear) m_gear->SetOffset(m_top->GetOffset());
    }
    Play(kCogSound_Move);
    ArmRidingAttack();
    m_core.SetDefenseMask(0);
    if (tbEnv* env = GetEnv()) {
        const tbVector3 at = GetPosition() + m_restOffset + tbVector3(0.0f, 0.0f, kCogDebrisDepth);
        env->AddActor(new DebrisEffect(env, at, kCogDebrisVelocity, kCogDebrisType, nullptr));
    }
}

void ZidizoDovazuTrundleCog::EnterDestroyed() {
    Play(kCogSound_Crash);
    m_core.SetMasks(0, 0);
    m_barCore.SetMasks(0, 0);
    if (tbEnv* env = GetEnv()) {
        auto* blast = new (std::nothrow) AnimEffect(env, GetPosition(), kCogBlastEffect, false);
        if (blast) env->AddActor(blast);
    }
    SetFlag(kFlag_DestroyPending);
}

void ZidizoDovazuTrundleCog::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (const ZidizoDovazuBoss* boss = ZidizoDovazuBoss::Get()) {
        if (boss->IsFacingLeft()) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    m_ratchet.Update(dt);
    if (m_state.GetState() == kState_Idle || m_state.GetState() == kState_Ridden) m_extension = m_ratchet.m_value;
    switch (m_state.GetState()) {
        case kState_Box:
            if (m_body && m_body->GetVelocity().y > 0.0f && m_body->IsTouchingCeiling()) {
                tbVector3 v = m_body->GetVelocity();
                v.y = 0.0f;
                m_body->SetVelocity(v);
            }
            if (t >= 0.1f && (!m_body || m_body->IsOnGround())) m_state.SetState(kState_Unfold);
            break;
        case kState_Unfold:
            if (m_body) m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, 0.0f, 0.0f));
            m_state.SetState(kState_Idle);
            break;
        case kState_Idle:
            UpdateRatchetBar(dt);
            if (m_body && m_body->IsOnGround()) {
                m_body->m_acceleration = tbVector3(0.0f, m_body->m_acceleration.y, 0.0f);
                m_body->SetVelocity(tbVector3(0.0f, m_body->GetVelocity().y, 0.0f));
            }
            break;
        case kState_Ridden: {
            Jitter(t);
            UpdateRatchetBar(dt);
            const f32 vx = m_body ? m_body->GetVelocity().x : 0.0f;
            f32 speed = 2.0f * std::min(1.0f, std::max(0.0f, std::fabs(vx) / 20.0f)) + 0.4f;
            if (vx * FacingSign() < 0.0f) speed = -speed;
            for (tbAnimComponent* anim : {m_gear, m_top})
                if (anim) anim->SetSpeed(speed);
            break;
        }
        case kState_Folding:
            Jitter(t);
            if (m_state.PassedTime(0.3f)) {
                Poof();
                Play(kCogSound_Spawn);
            }
            if (t >= 0.4f) {
                if (m_gear) m_gear->SetOffset(m_restOffset);
                m_state.SetState(kState_Wheel);
            }
            break;
        case kState_Struck:
            Jitter(t);
            if (t >= 0.9f) {
                if (m_gear) m_gear->SetOffset(m_restOffset);
                m_state.SetState(kState_Destroyed);
            }
            break;
        default: break;
    }
}
