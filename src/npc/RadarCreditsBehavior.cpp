#include "npc/RadarCreditsBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "npc/NPCEntity.h"

RadarCreditsBehavior::RadarCreditsBehavior(const Context& context) : NPCBehavior(context) {
    if (g_saveSlot.uPlayerType != kAlchemistCampaign || !(g_saveSlot.uProgressFlags & kAlchemistEnding)) return;
    m_devoveLook = 1;
    if (tbAnimComponent* anim = GetNPC()->GetAnim()) {
        anim->SetAnimResource("NPCs/devoveRadar.anb");
        anim->PlaySequence("idle", -1, 1.0f, true);
    }
}

void RadarCreditsBehavior::SetLocalX(f32 x) {
    tbAnimComponent* anim = GetNPC()->GetAnim();
    tbVector3 offset = anim->GetOffset();
    offset.x = x;
    anim->SetOffset(offset);
}

void RadarCreditsBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = npc->GetAnim();
    if (!anim) return;
    m_clock += dt;
    if (m_clock < kStart) return;
    if (!m_started) {
        m_started = 1;
        npc->PlaySequence(m_devoveLook ? "poseIntro" : "powerUpIntroCharge", m_devoveLook ? 4 : 8);
        return;
    }
    const bool out = anim->GetLoopsRemaining() == 0;
    if (m_devoveLook) {
        if (out && npc->IsPlaying("poseIntro")) npc->PlaySequence("pose", -1);
        return;
    }
    if (npc->IsPlaying("powerUpIntroCharge")) {
        if (out) {
            SetLocalX(0.0f);
            npc->PlaySequence("powerUpTransition", 1);
        } else {
            SetLocalX(anim->GetOffset().x > 0.0f ? -kShiver : kShiver);
        }
    } else if (out && npc->IsPlaying("powerUpTransition")) {
        npc->PlaySequence("powerUpIdle", -1);
    }
}
