#include "objects/HitAnimTile.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "sound/tbSoundComponent.h"

HitAnimTile::HitAnimTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                         int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    AddComponent(&m_state, false);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kHealth, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.SetState(kState_Idle);
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
}

HitAnimTile::~HitAnimTile() { RemoveComponent(&m_state); }

void HitAnimTile::OnEnterState() {
    if (!m_pAnim) return;
    if (m_state.GetState() == kState_Hit) {
        m_pAnim->PlaySequence("hit", 1, 1.0f, true);
    } else {
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void HitAnimTile::UpdateState() {
    if (m_state.GetState() != kState_Hit) return;
    // A bundle without "hit" has nothing to wait for.
    if (!m_pAnim || !m_pAnim->IsPlaying("hit") || m_pAnim->HasFinished("hit")) m_state.SetState(kState_Idle);
}

uint32 HitAnimTile::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return kHitAnswer;
}

void HitAnimTile::PrepareHit(AttackData& attack) {
    // With its one point of health the first hit of a whole point would otherwise kill the
    // core, and every later hit would be reported as a kill instead of a hit.
    attack.SetDamage(0.0f);
}

void HitAnimTile::OnDamaged(const AttackData& attack) {
    (void)attack;
    // Forced, so that a second hit while "hit" plays starts it again.
    m_state.SetState(kState_Hit, true);
}
