#include "enemies/LizardManSword.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef LizardManSword::kLizardSwordAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1000,
                                                      nullptr, 0.0f};

namespace {

constexpr tbVector3 kLizardManSwordHalfSize(1.2f, 1.2f, 0.0f);
constexpr tbVector3 kLizardManSwordSpriteOffset(0.0f, 0.0f, -5.0f);
constexpr uint32 kLizardManSwordDefenseMask = 0, kLizardManSwordAttackMask = 13;
constexpr int32 kFirstFrame = 3;

}  // namespace

LizardManSword::LizardManSword(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& direction,
                               int32 paletteIndex)
    : tbActor(env, nullptr), m_state(this), m_combatCore(nullptr) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kSwordState_Thrown);
    AddComponent(&m_state, false);
    SetPosition(position - tbVector3(0.0f, kBodyDrop, 0.0f));
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kLizardManSwordSpriteOffset);
    m_pAnim->PlaySequence("swordSpin", -1, 1.0f, true);
    if (paletteIndex > -1 && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(paletteIndex, true));
    }
    m_pAnim->SetFrame(kFirstFrame);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position - tbVector3(0.0f, kBodyDrop + kLizardManSwordHalfSize.y, 0.0f),
                         kLizardManSwordHalfSize)
                .Gravity(1.0f));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetVelocityX(direction.x * kThrowSpeed);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("LizardManSword: no physics world; the sword cannot fly\n");
    }
    m_combatCore.Init(env, m_pAnim, 1.0f, kLizardManSwordDefenseMask, kLizardManSwordAttackMask);
    m_combatCore.SetOwnerEntity(this);
    // The push follows the way the sword moves, set every update, not the way it faces.
    m_combatCore.SetFollowFacing(false);
    AttackDef attack = kLizardSwordAttack;
    attack.m_pAttacker = this;
    m_combatCore.SetAttack(attack);
    AddComponent(&m_combatCore, false);
    SetCullMode(kCull_OnAreaChange);
    m_owner.Set(owner);
    m_direction = direction;
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

LizardManSword::~LizardManSword() {
    RemoveComponent(&m_combatCore);
    RemoveComponent(&m_state);
}

uint32 LizardManSword::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

tbVector3 LizardManSword::GetVelocity() const { return m_pBody ? m_pBody->GetLinearVelocity() : tbVector3(); }

void LizardManSword::SetVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetLinearVelocity(velocity);
}

void LizardManSword::Release() {
    m_state.SetState(kSwordState_Dropped);
    SetCullMode(kCull_OutsideActive);
    m_owner.Set(nullptr);
}

void LizardManSword::OnEnterState() {
    if (m_state.GetState() == kSwordState_Thrown) {
        m_pAnim->PlaySequence("swordSpin", -1, 1.0f);
        m_returnHold = kReturnHold;
    }
}

void LizardManSword::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kSwordState_Thrown: {
            if (t >= kCruiseTime) {
                const f32 dt = m_state.GetDeltaTime();
                f32 vx = std::clamp(GetVelocity().x - ApplyFacing(kTurnRate) * dt, -kThrowSpeed, kThrowSpeed);
                const bool back = IsFacingRight() ? vx < 0.0f : vx > 0.0f;
                if (back && m_returnHold > 0.0f) {
                    vx = 0.0f;
                    m_returnHold -= dt;
                }
                tbVector3 v = GetVelocity();
                v.x = vx;
                SetVelocity(v);
                m_combatCore.GetAttackData().SetKnockbackDir(tbVector3(vx >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f));
            }
            if (t > kThrownLimit) m_state.SetState(kSwordState_Dropped);
            break;
        }
        case kSwordState_Dropped: {
            if (!m_owner.Get()) {
                const f32 s = kDropSpeed + kDropSpeedUp * m_state.GetProgress(kDropRampTime, 0.0f);
                SetVelocity(tbVector3(-m_direction.x * s, 0.0f, 0.0f));
            } else {
                SetVelocity(tbVector3());
            }
            if (t > kDropCullAfter) SetCullMode(kCull_OutsideActive);
            break;
        }
        default: break;
    }
}
