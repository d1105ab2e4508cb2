#include "bosses/ReriruVovadeBossBlock.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/BossDeathFlash.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef ReriruVovadeBossBlock::kBlockAttack = {1.0f,    0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0,
                                                       nullptr, 0.0f};

namespace {

const tbVector3 kReriruVovadeBossBlockAnimOffset(-0.8f, -0.8f, 0.0f);
constexpr uint32 kRestCategory = kPhysCategory_Platform | kPhysCategory_NoClimb;
constexpr uint32 kReriruVovadeBossBlockFallMask = kPhysCategory_Level;
constexpr uint32 kReriruVovadeBossBlockAttackMask = 1, kReriruVovadeBossBlockDefenseMask = 4;
constexpr f32 kReriruVovadeBossBlockStepSpeed = -3.2f, kReriruVovadeBossBlockFallSpeed = -1.0f;
constexpr f32 kTrembleMagnitude = 1.0f;
constexpr f32 kItemDrop = 0.8f, kItemLaunch = 12.0f;
constexpr uint32 kLethalHit = 69;
enum ReriruVovadeBossBlockSound : int32 {
    kReriruVovadeBossBlockSound_Tremble = 146,
    kReriruVovadeBossBlockSound_Fall = 380
};

}  // namespace

ReriruVovadeBossBlock::ReriruVovadeBossBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kReriruVovadeBossBlockAnimOffset);
    m_pAnim->PlaySequence("Default", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position, tbVector3(kHalfSize, kHalfSize, 0.0f)).Filter(kRestCategory, 0).Static());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kBlockAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    AddComponent(&m_combat, false);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_home = position;
    m_state.SetState(kState_Rest);
}

ReriruVovadeBossBlock::~ReriruVovadeBossBlock() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ReriruVovadeBossBlock::Update(float dt) {
    // The boss's death flash hides every level layer, and the ceiling is one.
    m_pAnim->SetVisible(m_state.GetState() < kState_Break && !g_bossDeathFlashActive);
    tbActor::Update(dt);
}

void ReriruVovadeBossBlock::Drop(f32 delay) {
    m_delay = delay;
    m_state.SetState(delay > 0.0f ? kState_Wait : kState_Fall);
}

void ReriruVovadeBossBlock::StepDown() { m_state.SetState(kState_StepDown); }

void ReriruVovadeBossBlock::SetBodyVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetLinearVelocity(v);
}

void ReriruVovadeBossBlock::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rest:
            if (m_pBody) m_pBody->SetStatic();
            break;
        case kState_StepDown:
            if (m_pBody) m_pBody->SetDynamic();
            m_home = GetPosition();
            SetBodyVelocity(tbVector3(0.0f, kReriruVovadeBossBlockStepSpeed, 0.0f));
            break;
        case kState_Tremble:
            m_shake.SetMagnitude(kTrembleMagnitude);
            m_shake.SetDuration(kTrembleTime);
            PickupUtil::PlaySound(m_sound, kReriruVovadeBossBlockSound_Tremble);
            if (m_pBody) m_pBody->SetStatic();
            break;
        case kState_Fall:
            m_combat.SetAttackMask(kReriruVovadeBossBlockAttackMask);
            m_combat.SetDefenseMask(kReriruVovadeBossBlockDefenseMask);
            if (m_pBody) {
                m_pBody->SetCollisionFilter(0, kReriruVovadeBossBlockFallMask);
                m_pBody->SetDynamic();
                m_pBody->SetGravityScale(1.0f);
            }
            SetBodyVelocity(tbVector3(0.0f, kReriruVovadeBossBlockFallSpeed, 0.0f));
            if (!m_delayed) PickupUtil::PlaySound(m_sound, kReriruVovadeBossBlockSound_Fall);
            break;
        case kState_Break: {
            m_pAnim->SetVisible(false);
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            tbEnv* env = GetEnv();
            if (!env) break;
            env->AddActor(new AnimEffect(env, GetPosition(), 0, false));
            if (tbRandom::Next() % kItemOdds == 0 && !m_delayed) {
                auto* item = new ItemPickup(env, nullptr, GetPosition() - tbVector3(0.0f, kItemDrop, 0.0f), kItemId);
                item->Launch(tbVector3(0.0f, kItemLaunch, 0.0f));
                env->AddActor(item);
            }
            break;
        }
        case kState_Removed: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void ReriruVovadeBossBlock::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_StepDown:
            if (t > kStepTime) {
                const tbVector3 to = m_home - tbVector3(0.0f, kStep, 0.0f);
                SetPosition(to);
                if (m_pBody) m_pBody->SetPosition(to);
                m_state.SetState(kState_Tremble);
                SetBodyVelocity(tbVector3());
                if (m_pBody) m_pBody->SetStatic();
            }
            break;
        case kState_Tremble:
            m_shake.Update(m_state.GetDeltaTime());
            if (m_shake.GetTimeLeft() <= 0.0f) {
                m_pAnim->SetOffset(kReriruVovadeBossBlockAnimOffset);
                m_state.SetState(kState_Rest);
            } else {
                const tbVector3& o = m_shake.GetOffset();
                m_pAnim->SetOffset(tbVector3(kReriruVovadeBossBlockAnimOffset.x + o.x,
                                             kReriruVovadeBossBlockAnimOffset.y + o.y,
                                             kReriruVovadeBossBlockAnimOffset.z));
            }
            break;
        case kState_Wait:
            m_delayed = true;
            if (t > m_delay) m_state.SetState(kState_Fall);
            break;
        case kState_Break: m_state.SetState(kState_Removed); break;
        default: break;
    }
}

void ReriruVovadeBossBlock::OnCollision(const tbCollisionContact& contact) {
    (void)contact;
    if (m_state.GetState() == kState_Fall && m_state.GetTimeInState() > kFallGrace) m_state.SetState(kState_Break);
}

uint32 ReriruVovadeBossBlock::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return kLethalHit;
}

void ReriruVovadeBossBlock::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kState_Fall && m_state.GetTimeInState() > kFallGrace) m_state.SetState(kState_Break);
}

void ReriruVovadeBossBlock::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() == kState_Fall) m_state.SetState(kState_Break);
}
