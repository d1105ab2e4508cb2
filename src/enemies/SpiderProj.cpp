#include "enemies/SpiderProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "math/tbMathUtil.h"
#include "enemies/Spider.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef SpiderProj::kDripAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {

constexpr f32 kSpiderProjDepth = -0.6f;
constexpr f32 kSpiderProjViewMargin = 3.0f;
/// How close to the level a struck-back drip counts as meeting it.
constexpr f32 kSpiderProjTouch = 0.2f;
constexpr uint32 kSpiderProjReflectFlag = 0x80000;
constexpr int32 kSpiderProjReflectType = 5;
constexpr uint32 kAnswerReflect = 257, kAnswerHit = 1;

}  // namespace

uint32 SpiderProj::HitAnswer(int32 type, int32 state, f32 timeInState) {
    if (type == 28 || type == 34 || type == 35) return 0;
    if (state == kDrip_Gone || type == 4 || type == 40) return 0;
    if (type == kSpiderProjReflectType && state != kDrip_Reflected && timeInState > kReflectDelay) {
        return kAnswerReflect;
    }
    return kAnswerHit;
}

f32 SpiderProj::RotationFor(const tbVector3& velocity) {
    const bool right = velocity.x >= 0.0f, up = velocity.y >= 0.0f;
    if (right) return up ? 0.0f : -kPi * 0.5f;
    return up ? kPi * 0.5f : -kPi;
}

SpiderProj::SpiderProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity) {
    AddComponent(&m_state, false);
    m_state.SetState(kDrip_Falling);
    m_pAnim = PickupUtil::AddSprite(this, Spider::kBundle, tbVector3(0.0f, 0.0f, kSpiderProjDepth));
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(Spider::kPalette, true));
    }
    m_pAnim->PlaySequence("drip", -1, 1.0f, true);
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_combat, false);
    AddSound();
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
}

SpiderProj::~SpiderProj() { RemoveComponent(&m_state); }

uint32 SpiderProj::GetHitFlags(const AttackData& attack) {
    return HitAnswer(attack.GetType(), m_state.GetState(), m_state.GetTimeInState());
}

void SpiderProj::OnKilled(const AttackData& attack) {
    if (attack.GetType() != kSpiderProjReflectType || m_state.GetState() == kDrip_Reflected ||
        m_state.GetTimeInState() <= kReflectDelay) {
        return;
    }
    AttackData& own = m_combat.GetAttackData();
    own.AddFlags(kSpiderProjReflectFlag);
    const f32 knock = attack.GetKnockbackDir().x;
    if (knock != 0.0f) m_velocity.x = std::copysign(std::fabs(m_velocity.x), knock);
    m_velocity.y = -m_velocity.y;
    if (attack.IsFromPlayer()) own.SetPlayerIndex(attack.GetPlayerIndex());
    m_combat.SetHealth(1.0f);
    m_state.SetState(kDrip_Reflected);
}

void SpiderProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kDrip_Gone);
}

void SpiderProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kDrip_Falling:
            ArmAttack(kDripAttack);
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(4);
            break;
        case kDrip_Reflected:
            m_combat.SetAttackMask(2);
            m_combat.SetDefenseMask(0);
            break;
        case kDrip_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

bool SpiderProj::IsTouchingSomething() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(GetPosition(), kSpiderProjTouch, kSpiderProjTouch, kSpiderProjTouch),
                                      kPhysMask_Solid, 0, false, 0);
}

void SpiderProj::UpdateState() {
    const f32 dt = GetDeltaTime();
    m_velocity.y += kGravity * dt;
    SetPosition(GetPosition() + m_velocity * dt);
    if (m_pAnim) m_pAnim->SetAngle(RotationFor(m_velocity));
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kDrip_Falling: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kSpiderProjViewMargin, false)) {
                m_state.SetState(kDrip_Gone);
            }
            break;
        }
        case kDrip_Reflected:
            if (IsTouchingSomething()) m_state.SetState(kDrip_Gone);
            break;
        default: break;
    }
}
