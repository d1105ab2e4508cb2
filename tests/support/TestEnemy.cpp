#include "TestEnemy.h"

#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "world/tbEnv.h"

TestEnemy::TestEnemy(tbEnv* env, tbSpawnPoint* point, const tbVector3& feet, f32 health, uint32 enemyFlags)
    : EnemyEntity(env, point, feet) {
    SetTypeKey(kTypeKey);
    SetEnemyFlags(enemyFlags);
    auto* world = static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
    if (world) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(feet, tbVector3(kHalf, kHalf, 0.5f)).Gravity(1.0f).Filter(0x10, 0x1));
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_combat.Init(env, nullptr, health, 2, 1);
    InitPhysics();
    m_state.SetState(kState_Idle);
}

void TestEnemy::OnEnterState() {
    if (m_state.GetState() != kState_Idle) EnemyEntity::OnEnterState();
}

void TestEnemy::UpdateState() {
    steps.push_back(m_state.GetDeltaTime());
    if (m_state.GetState() == kState_Idle) {
        ++idleFrames;
        return;
    }
    EnemyEntity::UpdateState();
}
