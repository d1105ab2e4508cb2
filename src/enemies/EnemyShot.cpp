#include "enemies/EnemyShot.h"

#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"

EnemyShot::EnemyShot(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint), m_combat(this) {}

EnemyShot::~EnemyShot() { RemoveComponent(&m_combat); }

void EnemyShot::AddSound() {
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

void EnemyShot::ArmAttack(const AttackDef& attack) {
    AttackDef armed = attack;
    armed.m_pAttacker = this;
    m_combat.SetAttack(armed);
}

void EnemyShot::SetUpCombat(tbEnv* env, uint32 defenseMask, uint32 attackMask, const AttackDef* attack) {
    m_combat.Init(env, m_pAnim, 1.0f, defenseMask, attackMask);
    m_combat.SetOwnerEntity(this);
    if (attack) ArmAttack(*attack);
    AddComponent(&m_combat, false);
}

tbPhysicsCharacterBox2D* EnemyShot::AddFlyingBody(tbEnv* env, const tbVector3& bottom, const tbVector3& half,
                                                  uint32 mask, uint32 priority) {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    tbPhysicsCharacterBox2D* body =
        world ? tbPhysicsUtils::CreateCharacterBody(world, this,
                                                    tbCharacterBodyDef(bottom, half).Priority(priority).PlaceBody())
              : nullptr;
    if (!body) {
        tbLog("EnemyShot: shot type %d has no physics world; it cannot fly\n", GetTypeKey());
        return nullptr;
    }
    body->SetCollisionFilter(0, mask);
    AttachPhysicsComponent(body, true);
    return body;
}
