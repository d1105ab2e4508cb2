#include "npc/IdleFallBehavior.h"

#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"

IdleFallBehavior::IdleFallBehavior(const Context& context) : NPCBehavior(context) {
    m_useIdle2 = (tbRandom::Next() % 2u) == 1 ? 0 : 1;
    GetNPC()->PlaySequence(Idle(), -1);
    m_idleTimer = kFirstWait + tbRandom::Float(kFirstWaitSpread);
}

void IdleFallBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    // A figure without the fall keeps to its idle.
    if (!anim || !anim->HasSequence("idleFall")) return;
    if (m_idleTimer > 0.0f) m_idleTimer -= dt;
    if (npc->IsPlaying("idleFall")) {
        if (anim->GetLoopsRemaining() != 0) return;
        npc->PlaySequence(Idle(), -1);
        m_idleTimer = tbRandom::Range(kWaitMin, kWaitMax);
        return;
    }
    if (GetNPCComponent()->IsTalking() || m_idleTimer > 0.0f) return;
    m_useIdle2 = m_useIdle2 ? 0 : 1;
    npc->PlaySequence("idleFall", 1, 1.0f, true);
}
