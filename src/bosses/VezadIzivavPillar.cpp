#include "bosses/VezadIzivavPillar.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VezadIzivavSpike.h"
#include "combat/AttackShape.h"
#include "effects/AnimEffect.h"
#include "effects/BossDeathFlash.h"
#include "enemies/DireWolf.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef VezadIzivavPillar::kPillarAttack = {1.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 1, 1.0f, 1.0f, 0,
                                                    nullptr, 0.0f};

namespace {

constexpr f32 kKelbunPillarPillarHalfWidth = 1.68f;
constexpr uint32 kKelbunPillarPillarCategory = 4, kKelbunPillarPillarMask = 1;
constexpr uint32 kKelbunPillarPillarDefense = 4;
constexpr f32 kKelbunPillarPillarFallSpeed = -10.0f;
constexpr f32 kKelbunPillarDepenetrationInset = 0.01f;
constexpr f32 kKelbunPillarPillarShake = 6.0f, kKelbunPillarPillarShakeTime = 0.3f;
constexpr f32 kPillarTrembleMagnitude = 40.0f, kPillarTrembleTime = 0.6f, kPillarTrembleScale = 0.08f;
constexpr f32 kKelbunPillarPillarSettle = 0.5f;
constexpr int32 kKelbunPillarPoofRow = 3;
constexpr f32 kKelbunPillarPoofDepth = -1.5f;
const tbVector3 kKelbunPillarAttackBoxHalf(1.28f, 1.6f, 0.0f);

enum PillarSound : int32 {
    kPillarSound_Missile = 425,  // "EFFECT_ZIDIZODOVAZU_MISSILE_BIG"
    kPillarSound_Boulder = 138,  // "EFFECT_BOULDER_LAND"
    kPillarSound_Stomp = 772,    // "DEVEDID_SFX_SHELTUSK_PRECHARGE_STOMP"
    kPillarSound_Medium = 200,   // "EFFECT_EXPLODE_MEDIUM"
    kPillarSound_Small = 199,    // "EFFECT_EXPLODE_SMALL"
};

void PillarShake(tbEnv* env) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr)
        camera->AddShake(kKelbunPillarPillarShake, kKelbunPillarPillarShakeTime);
}

}  // namespace

VezadIzivavPillar::VezadIzivavPillar(tbEnv* env, const tbVector3& at, int32 height, int32 column, bool special)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_column(column) {
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Falling);
    SetPosition(at);
    m_half = tbVector3(kKelbunPillarPillarHalfWidth, HalfHeightFor(height), 0.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(tbVector3(at.x, at.y - m_half.y, at.z), m_half).PlaceBody());
    }
    if (m_body) {
        m_body->SetCollisionFilter(kKelbunPillarPillarCategory, kKelbunPillarPillarMask);
        m_body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_body, true);
        // A hair inside the body, so a character merely touching its side is left alone.
        m_depenetration.SetPhysics(m_body);
        m_depenetration.m_grow = tbVector3(-kKelbunPillarDepenetrationInset, -kKelbunPillarDepenetrationInset, 0.0f);
        AddComponent(&m_depenetration, false);
        m_depenetration.SetEnabled(true);
    }
    m_combat.Init(env, nullptr, 1.0f, kKelbunPillarPillarDefense, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetMasks(kKelbunPillarPillarDefense, 0);
    AttackDef attack = kPillarAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    if (AttackShape* shape = m_combat.GetAttackShape())
        shape->SetBox(new tbShape(GetPosition(), kKelbunPillarAttackBoxHalf.x, kKelbunPillarAttackBoxHalf.y,
                                  kKelbunPillarAttackBoxHalf.z),
                      0);
    AddComponent(&m_combat, false);
    const int32 count = (height < 0 ? 0 : height) + 2;
    for (int32 i = 0; i < count; ++i) {
        tbAnimComponent* segment = PickupUtil::AddSprite(this, kBundle, tbVector3());
        if (!segment) continue;
        segment->SetFollowTarget(nullptr, 0);
        segment->PlaySequence(i == 0 ? "bot" : (i == count - 1 ? "top" : "mid"), -1, 1.0f, true);
        m_segments.push_back(segment);
    }
    if (special && env) {
        auto* wolf = new (std::nothrow)
            DireWolf(env, nullptr, tbVector3(at.x, at.y + m_half.y, at.z), tbVector3(1.0f, 1.0f, 1.0f));
        if (wolf) {
            wolf->GetStateComponent().SetState(DireWolf::kWolfState_Wait);
            if (VezadIzivavBoss* boss = g_vezadIzivavBoss) wolf->SetFollowBoss(boss);
            wolf->SetCullMode(kCull_Never);
            env->AddActor(wolf);
            m_wolf.Set(wolf);
        }
    }
    PlaceParts();
}

VezadIzivavPillar::~VezadIzivavPillar() {
    // Whatever still names this pillar lets go of it.
    if (VezadIzivavBoss* boss = g_vezadIzivavBoss) boss->ForgetPillar(this);
    m_depenetration.SetEnabled(false);
    if (m_body) RemoveComponent(&m_depenetration);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void VezadIzivavPillar::GetBounds(tbShape& out) const {
    out.SetCenter(GetPosition());
    out.SetHalfExtents(m_half);
}

void VezadIzivavPillar::PlaceParts() {
    const tbVector3 p = GetPosition();
    const bool hidden = g_bossDeathFlashActive || m_state.GetState() == kState_Shattered;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        tbAnimComponent* s = m_segments[i];
        s->SetVisible(!hidden);
        s->SetPosition(tbVector3(p.x + m_offset.x, p.y - m_half.y + m_offset.y + kSegmentStep * f32(i), p.z));
        s->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    }
    if (AttackShape* shape = m_combat.GetAttackShape()) {
        if (tbShape* box = shape->GetBox(0)) {
            box->SetCenter(tbVector3(p.x + m_offset.x, p.y - m_half.y + m_offset.y - 0.8f, p.z + m_offset.z));
        }
    }
}

void VezadIzivavPillar::OnEnterState() {
    tbEnv* env = GetEnv();
    switch (m_state.GetState()) {
        case kState_Falling:
            m_combat.SetAttackMask(1);
            if (m_body) m_body->SetVelocity(tbVector3(0.0f, kKelbunPillarPillarFallSpeed, 0.0f));
            break;
        case kState_Landed: {
            PillarShake(env);
            m_tremble.SetMagnitude(kPillarTrembleMagnitude);
            m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
            m_tremble.SetDuration(kPillarTrembleTime);
            m_combat.SetAttackMask(0);
            m_depenetration.SetEnabled(false);
            for (int32 e : {kPillarSound_Missile, kPillarSound_Boulder, kPillarSound_Stomp})
                PickupUtil::PlaySound(m_sound, e);
            VezadIzivavBoss* boss = g_vezadIzivavBoss;
            if (boss && !boss->GetCombat().IsDead()) {
                for (int32 c = m_column; c <= m_column + 1; ++c) {
                    if (c < 1 || c > VezadIzivavBoss::kCellCount - 1) continue;
                    if (VezadIzivavSpike* cell = boss->GetCell(c)) cell->SetCoveredBy(this);
                }
            }
            break;
        }
        case kState_Standing: m_offset = tbVector3(); break;
        case kState_Shattered: {
            if (m_body) m_body->SetCollisionFilter(0, 0);
            PickupUtil::PlaySound(m_sound, kPillarSound_Medium);
            PickupUtil::PlaySound(m_sound, kPillarSound_Small);
            PillarShake(env);
            for (tbAnimComponent* s : m_segments) s->SetVisible(false);
            const tbVector3 p = GetPosition();
            for (size_t i = 0; env && i <= m_segments.size(); ++i) {
                const tbVector3 at(p.x + m_offset.x, p.y - m_half.y + m_offset.y + kSegmentStep * f32(i), p.z);
                for (f32 dx : {-0.8f, 0.8f}) {
                    auto* poof = new AnimEffect(env, at + tbVector3(dx, 0.8f, 0.0f), kKelbunPillarPoofRow, false);
                    poof->SetDepth(kKelbunPillarPoofDepth);
                    env->AddActor(poof);
                }
            }
            if (VezadIzivavBoss* boss = g_vezadIzivavBoss) {
                for (int32 c = 0; c < VezadIzivavBoss::kCellCount; ++c) {
                    VezadIzivavSpike* cell = boss->GetCell(c);
                    if (cell && cell->GetCoveringPillar() == this) cell->ReleaseFromPillar();
                }
            }
            SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}

void VezadIzivavPillar::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Falling:
            if (m_body) {
                m_body->SetVelocity(tbVector3(0.0f, kKelbunPillarPillarFallSpeed, 0.0f));
                if (m_body->IsOnGround()) m_state.SetState(kState_Landed);
            }
            break;
        case kState_Landed: {
            if (m_body) m_body->SetVelocity(tbVector3());
            m_tremble.Update(m_state.GetDeltaTime());
            const tbVector3 o = m_tremble.GetOffset();
            m_offset = tbVector3(o.x, o.y, 0.0f) * kPillarTrembleScale;
            if (m_state.GetTimeInState() > kKelbunPillarPillarSettle) {
                m_offset = tbVector3();
                m_state.SetState(kState_Standing);
            }
            break;
        }
        case kState_Standing:
            if (m_body) m_body->SetVelocity(tbVector3());
            break;
        default: break;
    }
    PlaceParts();
}
