#include "npc/NPCWalkBehavior.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

NPCWalkBehavior::NPCWalkBehavior(tbActor* owner, NPCComponent* npc, tbAnimComponent* anim, tbEnv*, const char*)
    : m_walker(owner), m_npc(npc), m_anim(anim) {}

void NPCWalkBehavior::Update(float) {
    if (!m_walker) return;
    const bool talking = m_npc && m_npc->IsTalking();
    if (talking) {
        if (m_walking && m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
        m_walking = false;
        return;
    }
    if (!m_walking && m_anim) m_anim->PlaySequence(m_walkSequence, -1, 1.0f, false);
    m_walking = true;
    m_walker->MoveByVelocity(tbVector3(m_walker->ApplyFacing(m_walkSpeed), 0.0f, 0.0f));
}
