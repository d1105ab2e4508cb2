#include "bosses/ReriruVovadeFall.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/BodySwap.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef ReriruVovadeFall::kFallAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};

namespace {

const tbVector3 kReriruVovadeFallOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kReriruVovadeFallCategory = kPhysCategory_Enemy, kReriruVovadeFallMask = kPhysMask_Solid;
enum ReriruVovadeFallSound : int32 { kReriruVovadeFallSound_Land = 155 };

}  // namespace

ReriruVovadeFall::ReriruVovadeFall(tbEnv* env, const tbVector3& position)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_baseOffset(kReriruVovadeFallOffset) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
    m_pAnim = PickupUtil::AddSprite(this, path ? path : kBundle, kReriruVovadeFallOffset);
    m_pAnim->PlaySequence("fall", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(3.0f));
    }
    if (m_pBody) {
        m_pBody->SetFriction(1.0f);
        m_pBody->SetCollisionFilter(kReriruVovadeFallCategory, kReriruVovadeFallMask);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("ReriruVovadeFall: no body (the bundle lacks \"world_collision\"); the figure does not move\n");
    }
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kFallAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    AddComponent(&m_combat, false);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_state.SetState(kState_Hidden, true);
}

ReriruVovadeFall::~ReriruVovadeFall() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

uint32 ReriruVovadeFall::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void ReriruVovadeFall::SetVelocityY(f32 y) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    v.y = y;
    m_pBody->SetVelocity(v);
}

void ReriruVovadeFall::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hidden:
            m_pAnim->SetVisible(false);
            if (m_pBody) {
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
            }
            break;
        case kState_Drop:
            m_pAnim->SetVisible(true);
            SetVelocityY(-40.0f);
            m_tremble.SetMagnitude(kTrembleMagnitude);
            m_tremble.SetDuration(-1.0f);
            break;
        case kState_Stop: SetVelocityY(0.0f); break;
        case kState_Lift:
            if (m_pBody) m_pBody->m_acceleration.y = 40.0f;
            break;
        case kState_Fall:
            m_pAnim->SetVisible(true);
            if (m_pBody) {
                m_pBody->SetVelocity(tbVector3());
                m_pBody->m_acceleration = tbVector3();
            }
            SetVelocityY(-30.0f);
            break;
        case kState_Slow: SetVelocityY(-10.0f); break;
        case kState_Land: PickupUtil::PlaySound(m_sound, kReriruVovadeFallSound_Land); break;
        default: break;
    }
}

void ReriruVovadeFall::UpdateState() {
    m_pAnim->SetOffset(m_baseOffset);
    const int32 state = m_state.GetState();
    if (state == kState_Drop || state == kState_Stop || state == kState_Lift) {
        m_tremble.Update(m_state.GetDeltaTime());
        m_pAnim->SetOffset(m_baseOffset + m_tremble.GetOffset() * kTrembleScale);
    }
    if (state == kState_Lift && m_state.GetTimeInState() > kLiftTime) m_state.SetState(kState_Hidden);
    if ((state == kState_Land || state == kState_Gone) && m_state.GetUpdateCount() >= 1) m_pAnim->SetVisible(false);
}
