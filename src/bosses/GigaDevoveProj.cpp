#include "bosses/GigaDevoveProj.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaDevoveProj::kAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};

namespace {
constexpr uint32 kGigaDevoveProjDefense = 4, kGigaDevoveProjAttackMask = 5;
constexpr int32 kGigaDevoveProjPogoAttack = 4, kGigaDevoveProjBodyAttack = 1;
}  // namespace

GigaDevoveProj::GigaDevoveProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                               const tbVector3& acceleration)
    : GigaDevoveProj(env, position, velocity, acceleration, {kBundle, "bubble", -0.75f}) {}

GigaDevoveProj::GigaDevoveProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                               const tbVector3& acceleration, const Look& look)
    : EnemyShot(env, nullptr), m_state(this), m_lightning(this), m_velocity(velocity), m_acceleration(acceleration) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    if (velocity.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Fly);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, look.bundle, tbVector3(0.0f, 0.0f, look.depth));
    if (m_pAnim) m_pAnim->PlaySequence(look.sequence, -1, 1.0f, true);
    AddSound();
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    if (m_pAnim) {
        m_lightning.SetTargets(this, m_pAnim);
        AddComponent(&m_lightning, false);
    }
}

GigaDevoveProj::~GigaDevoveProj() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_state);
}

uint32 GigaDevoveProj::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Gone) return 0;
    const int32 type = attack.GetType();
    return (type == kGigaDevoveProjPogoAttack || type == kGigaDevoveProjBodyAttack) ? 0u : 1u;
}

void GigaDevoveProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            m_combat.SetMasks(kGigaDevoveProjDefense, kGigaDevoveProjAttackMask);
            ArmAttack(kAttack);
            break;
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void GigaDevoveProj::UpdateState() {
    if (m_state.GetState() != kState_Fly) return;
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(Limit(GetPosition() + m_velocity * dt));
    m_velocity = m_velocity + half;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kOffScreenMargin, false)) m_state.SetState(kState_Gone);
}
