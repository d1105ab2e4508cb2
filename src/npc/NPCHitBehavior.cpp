#include "npc/NPCHitBehavior.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"

NPCHitBehavior::NPCHitBehavior(NPCEntity* npc, NPCComponent* component, tbSpawnPoint* spawnPoint, tbEnv* screen,
                               tbAnimComponent* sprite, bool needsTalk)
    : m_owner(npc), m_npc(npc), m_passerby(nullptr), m_onKnockedAway(nullptr), m_component(component), m_screen(screen),
      m_sprite(sprite), m_spawnPoint(spawnPoint), m_combat(this), m_needsTalk(needsTalk) {
    InitCombat();
}

NPCHitBehavior::NPCHitBehavior(tbActor* passerby, NPCComponent* component, tbEnv* screen, tbAnimComponent* sprite,
                               bool needsTalk, KnockedAwayFn onKnockedAway)
    : m_owner(passerby), m_npc(nullptr), m_passerby(passerby), m_onKnockedAway(onKnockedAway), m_component(component),
      m_screen(screen), m_sprite(sprite), m_spawnPoint(nullptr), m_combat(this), m_needsTalk(needsTalk) {
    InitCombat();
}

NPCHitBehavior::~NPCHitBehavior() = default;

void NPCHitBehavior::InitCombat() {
    m_combat.Init(m_screen, m_sprite, 1.0f, kDefenseMask, 0);
    m_combat.SetOwnerEntity(m_owner);
}

uint32 NPCHitBehavior::GetHitFlags(const AttackData& attack) {
    // The sprites here draw flat, so no player stands at another stereo depth.
    if (m_needsTalk || m_combat.IsDead()) return 0;
    if (m_component && (m_component->m_talking || m_component->m_busy)) return 0;
    const int32 type = attack.GetType();
    return (type == kAttack_Strike || type == kAttack_Throw || type == kAttack_Charge) ? 1u : 0u;
}

void NPCHitBehavior::OnKilled(const AttackData& attack) {
    m_velocityX = 4.0f + f32(tbRandom::Next() % 12u);
    m_velocityY = 18.0f + f32(tbRandom::Next() % 12u);
    m_velocityX *= attack.GetKnockbackDir().x;
    m_knockTween.Start(kKnockCurve, kKnockSeconds);
    if (m_owner) m_owner->FaceDirection(-m_velocityX);
    m_combat.SetDead(true);
    if (m_component) {
        m_component->m_interactEnabled = false;
        m_component->m_postAnimPlaying = true;
    }
    if (m_npc) {
        m_npc->SetWanderFrozen(true);
        if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) body->SetCollisionFilter(0, 0);
        m_stereoDepth = m_npc->GetStereoDepth();
    }
    if (m_passerby && m_onKnockedAway) m_onKnockedAway(m_passerby);
    if (m_spawnPoint) {
        m_spawnPoint->SetPersistMode(kGonePersistMode);
        m_spawnPoint->MarkRemoved();
    }
}

void NPCHitBehavior::Update(float dt) {
    if (m_needsTalk && m_component && m_component->m_talking) m_needsTalk = false;
    m_combat.Update(dt);
    if (!m_combat.IsDead()) return;
    if (m_sprite) {
        m_sprite->PlaySequence("getHit", -1, 1.0f, false);
        tbVector3 offset = m_sprite->GetOffset();
        offset.z = kFlightDepth;
        m_sprite->SetOffset(offset);
    }
    if (m_velocityY >= kMaxFallSpeed) m_velocityY -= kGravity * dt;
    m_knockTween.Update(dt);
    if (!m_owner) return;
    if (m_stereoDepth >= kStereoDepthFloor) m_stereoDepth -= kStereoDepthRate * dt;
    if (m_npc) m_npc->SetStereoDepth(m_stereoDepth);
    const tbVector3 velocity((1.25f - m_knockTween.m_value) * m_velocityX, m_velocityY, 0.0f);
    tbPhysicsComponentBox2D* body = m_npc ? m_npc->GetPhysics() : nullptr;
    if (body) {
        tbPhysicsUtils::SetBodyVelocity(body, velocity);
    } else {
        m_owner->MoveByVelocity(velocity);
    }
}
