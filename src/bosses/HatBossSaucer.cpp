#include "bosses/HatBossSaucer.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef HatBossSaucer::kSaucerAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 1.5f, 0, nullptr, 0.0f};

namespace {

constexpr int32 kSaucerSound_Break = 239, kSaucerSound_Shatter = 172;
constexpr int32 kSaucerPoofEffect = 0;
constexpr f32 kSaucerDepth = 0.7f;
constexpr uint32 kSaucerHitFlags = 65;

}  // namespace

HatBossSaucer::HatBossSaucer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool saucer)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_isSaucer(saucer), m_velocity(velocity) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kSaucerDepth));
    if (m_anim) m_anim->PlaySequence(saucer ? "teaSaucer" : "teaCup", -1, 1.0f, false);
    if (!saucer) {
        m_acceleration = tbVector3(0.0f, kCupGravity, 0.0f);
        // A cup turns its open side against its flight.
        if (velocity.x > 0.0f) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetMasks(0, 0);
    m_combat.SetShapesRotate(true);
    m_combat.SetFollowFacing(false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    // The fight's arena is the camera's override; without a camera or a room it has no edges.
    m_arena = tbShape(position, 1000.0f, 1000.0f, 1.0f);
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, position, false);
    }
    m_state.SetState(kState_Flying);
}

HatBossSaucer::~HatBossSaucer() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void HatBossSaucer::Update(float dt) {
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
    if (GetState() == kState_Flying && m_state.GetPendingState() != kState_Broken) {
        const tbVector3& p = GetPosition();
        if (p.y <= m_arena.GetMin().y + kFloorMargin || p.x <= m_arena.GetMin().x + kSideMargin ||
            p.x >= m_arena.GetMax().x - kSideMargin) {
            m_state.SetState(kState_Broken);
        }
    }
    tbActor::Update(dt);
}

uint32 HatBossSaucer::GetHitFlags(const AttackData&) { return GetState() == kState_Broken ? 0u : kSaucerHitFlags; }

void HatBossSaucer::OnAttackLanded(CombatCore*, uint32) {
    m_state.SetState(kState_Broken);
}

void HatBossSaucer::OnKilled(const AttackData&) {
    m_state.SetState(kState_Broken);
}

void HatBossSaucer::OnEnterState() {
    if (GetState() == kState_Flying) {
        m_combat.SetMasks(4, 1);
        AttackDef attack = kSaucerAttack;
        attack.m_pAttacker = this;
        m_combat.SetAttack(attack);
        return;
    }
    if (GetState() != kState_Broken) return;
    m_combat.SetMasks(0, 0);
    LevelObjectUtil::PlaySound(m_sound, kSaucerSound_Break);
    LevelObjectUtil::PlaySound(m_sound, kSaucerSound_Shatter);
    if (tbEnv* env = GetEnv()) {
        if (auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kSaucerPoofEffect, false)) env->AddActor(poof);
    }
    SetFlag(kFlag_DestroyPending);
}
