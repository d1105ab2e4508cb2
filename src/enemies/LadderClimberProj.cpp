#include "enemies/LadderClimberProj.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kLadderClimberProjBundle = "enemies/ladderClimber.anb";
constexpr f32 kLadderClimberProjSpriteZ = -0.75f;
constexpr int32 kCullRoom = tbActor::kCull_OnAreaChange;
constexpr f32 kLadderClimberProjBelowViewMargin = 3.0f, kLadderClimberProjGoneTime = 0.02f;
constexpr int32 kHammerType = 2;
/// Attacks the hammer lets pass: thrusts and charges go through it.
constexpr int32 kPassingTypes[] = {4, 40, 28, 34, 35};

}  // namespace

LadderClimberProj::LadderClimberProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity), m_acceleration(0.0f, kGravity, 0.0f) {
    m_pAnim = PickupUtil::AddSprite(this, kLadderClimberProjBundle, tbVector3(0.0f, 0.0f, kLadderClimberProjSpriteZ));
    m_pAnim->PlaySequence("hammer", -1, 1.0f);
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    SetPosition(position);
    SetCullMode(kCullRoom);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_combat, false);
    AddSound();
    AddComponent(&m_state, false);
    m_state.SetState(kHammerState_Flying);
}

LadderClimberProj::~LadderClimberProj() { RemoveComponent(&m_state); }

uint32 LadderClimberProj::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kHammerState_Gone) return 0;
    const int32 type = attack.GetType();
    for (int32 passing : kPassingTypes) {
        if (type == passing) return 0;
    }
    return 1;
}

void LadderClimberProj::OnDamaged(const AttackData& attack) {
    if (attack.GetType() == kHammerType) m_state.SetState(kHammerState_Gone);
}

void LadderClimberProj::OnKilled(const AttackData& attack) {
    if (attack.GetType() == kHammerType) m_state.SetState(kHammerState_Gone);
}

void LadderClimberProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kHammerState_Gone);
}

void LadderClimberProj::OnEnterState() {
    if (m_state.GetState() == kHammerState_Flying) {
        m_combat.SetMasks(4, 1);
        ArmAttack(kHammerAttack);
    } else {
        m_pAnim->SetVisible(false);
        m_combat.SetMasks(0, 0);
    }
}

void LadderClimberProj::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    m_velocity.y = std::max(m_velocity.y, kMaxFallSpeed);
    FaceDirection(m_velocity.x);
    if (m_state.GetState() == kHammerState_Flying) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y, kLadderClimberProjBelowViewMargin, 1.0f, false)) {
            m_state.SetState(kHammerState_Gone);
        }
    } else if (m_state.GetTimeInState() > kLadderClimberProjGoneTime) {
        SetFlag(kFlag_DestroyPending);
    }
}
