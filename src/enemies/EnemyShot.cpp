#include "enemies/EnemyShot.h"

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
