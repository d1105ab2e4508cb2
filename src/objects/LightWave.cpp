#include "objects/LightWave.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kAttackType_Projectile = 2;
constexpr uint64 kWaveAttackFlags = 0x8000;
constexpr AttackDef kWaveAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0,       kAttackType_Projectile,
                                   0.0f, 1.0f,  kWaveAttackFlags,   nullptr, 0.0f};

}  // namespace

LightWave::LightWave(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 angle, int32 playerIndex)
    : tbActor(env, nullptr), m_velocity(velocity) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    GetTransform().SetAngle(angle);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
    m_pAnim->SetAngle(angle);
    m_pAnim->PlaySequence("Default", -1, 1.0f, false);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 0.0f, 0, kAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->SetShapesRotate(true);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttack(kWaveAttack);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetAttackPlayerIndex(playerIndex);
}

void LightWave::Update(float dt) {
    SetPosition(GetPosition() + m_velocity * dt);
    m_lifeLeft -= dt;
    if (m_lifeLeft <= 0.0f) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
