#include "bosses/HatBossHorse.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"

const AttackDef HatBossHorse::kHorseAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1400, nullptr, 0.0f};

namespace {

constexpr uint16 kHorsePalette = 95;
constexpr int32 kHorseSound_Gallop = 696;
constexpr f32 kHorseTwoPi = 6.2831853f;

}  // namespace

HatBossHorse::HatBossHorse(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& direction)
    : EnemyEntity(env, nullptr, position), m_direction(direction), m_homePosition(position) {
    SetCullMode(kCull_Never);
    SetPalette(kHorsePalette);
    m_state.SetState(kState_Ridden);
    MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 0.1f));
    if (m_pAnim) {
        m_pAnim->PlaySequence("horseIdle", -1, 1.0f, true);
        // Ridden, it is drawn where the rider is.
        if (owner) m_pAnim->SetFollowTarget(&owner->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    }
    m_combat.Init(env, m_pAnim, kHealth, 2, 13);
    AttackDef attack = kHorseAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetShapesRotate(true);
    m_owner.Set(owner);
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

void HatBossHorse::Update(float dt) {
    // A rider that went without dismounting leaves the sprite nothing to follow.
    if (!m_owner.Get()) FollowSelf();
    EnemyEntity::Update(dt);
}

void HatBossHorse::FollowSelf() {
    if (m_pAnim && m_pAnim->GetFollowTarget() != &GetTransform()) {
        m_pAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    }
}

void HatBossHorse::Dismount() {
    m_state.SetState(kState_RunOff);
    FollowSelf();
    const tbActor* owner = m_owner.Get();
    if (owner && owner->IsFacingLeft()) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

uint32 HatBossHorse::GetHitFlags(const AttackData&) { return kHitFlags; }

void HatBossHorse::ShareTimeout(const AttackData& attack) {
    if (auto* rider = dynamic_cast<EnemyEntity*>(m_owner.Get()))
        rider->GetCombat().AddDamageTimeout(attack.GetTimeoutEntry(), 0.0f);
}

void HatBossHorse::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    ShareTimeout(attack);
}

void HatBossHorse::OnKilled(const AttackData& attack) {
    m_state.SetState(kState_RunOff);
    m_combat.SetDead(true);
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    ShareTimeout(attack);
}

void HatBossHorse::OnEnterState() {
    if (GetState() != kState_RunOff) return;
    if (m_pAnim) m_pAnim->PlaySequence("horseMove", -1, 1.0f, false);
    FollowSelf();
    if (IsDead()) LevelObjectUtil::ShakeCamera(GetEnv(), 7.0f, 0.4f);
    if (const tbActor* owner = m_owner.Get()) SetPosition(owner->GetPosition());
    m_homePosition = GetPosition();
}

void HatBossHorse::UpdateState() {
    if (GetState() != kState_RunOff) return;
    const f32 t = m_state.GetTimeInState();
    MoveByVelocity(tbVector3(ApplyFacing(kRunSpeed), 0.0f, 0.0f));
    tbVector3 p = GetPosition();
    p.y = m_homePosition.y + kBob * std::sin(kHorseTwoPi * t);
    SetPosition(p);
    if (IsDead()) {
        if (m_playDeathSound) {
            m_playDeathSound = false;
            PlaySound(kHorseSound_Gallop);
        }
        if (m_pAnim) m_pAnim->ToggleVisible();
    }
    if (t >= kRunOffTime) SetFlag(kFlag_DestroyPending);
}
