#include "npc/LumbenBehavior.h"

#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "npc/HontatBehavior.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"

void LumbenBehavior::FindHontat() {
    tbActor* root = m_context.env ? m_context.env->GetRootActor() : nullptr;
    if (!root) return;
    for (tbListNode* node = root->GetChildren().GetHead(); node; node = node->GetNext()) {
        tbActor* actor = node->Get<tbActor>();
        if (actor && actor->FindComponent<HontatBehavior>()) {
            m_hontat.Set(actor);
            return;
        }
    }
}

void LumbenBehavior::Update(float dt) {
    if (!m_battle) return;
    if (!m_hontat) {
        FindHontat();
        if (!m_hontat) return;
    }
    const auto* hontat = dynamic_cast<const NPCEntity*>(m_hontat.Get());
    const f32 before = m_jokeTime;
    if (hontat && hontat->IsPlaying("idle")) {
        m_jokeTime = 0.0f;
    } else {
        m_jokeTime += dt;
    }
    NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    if (anim && anim->GetLoopsRemaining() == 0) npc->PlaySequence("idle", -1);
    if (before < kReactDelay && m_jokeTime >= kReactDelay) npc->PlaySequence("jokeReact", 1);
}
