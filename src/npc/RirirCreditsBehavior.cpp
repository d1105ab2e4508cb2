#include "npc/RirirCreditsBehavior.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"

void RirirCreditsBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    if (!anim) return;
    m_clock += dt;
    if (m_clock < kStart) return;
    if (!m_started) {
        m_started = 1;
        npc->PlaySequence("idleStandingToCombat", 1);
    } else if (anim->GetLoopsRemaining() == 0 && npc->IsPlaying("idleStandingToCombat")) {
        npc->PlaySequence("idleCombat", -1);
    }
}
