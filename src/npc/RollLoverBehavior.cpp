#include "npc/RollLoverBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "heroes/DoroDoduzu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"

RollLoverBehavior::RollLoverBehavior(const Context& context) : ShipCrewBehavior(context) {
    SetKey("rollHelper_intro_01");
    m_state.SetState(0);
}

RollLoverBehavior::~RollLoverBehavior() = default;

void RollLoverBehavior::Play(const char* name) {
    if (m_anim && !m_anim->IsPlaying(name)) m_anim->PlaySequence(name, -1, 1.0f, true);
}

void RollLoverBehavior::Update(float dt) {
    RegisterListener();
    if (TalkEnded() && m_talked) SetKey("rollHelper_01");
    m_state.Update(dt);
    m_sound.Update(dt);
}

void RollLoverBehavior::UpdateState() {
    if (!m_npc) return;
    if (m_npcComponent && m_npcComponent->m_talking) {
        Play("idle");
        m_cheerTimer = 0.0f;
        m_talked = true;
        return;
    }
    auto* king = dynamic_cast<DoroDoduzu*>(PlayerUtil::GetPlayerActiveEntity(0));
    if (king && king->GetRollHitMarker() >= 1) {
        Play("celebrate");
        m_cheerTimer = kCheerSeconds;
        return;
    }
    if (m_cheerTimer > 0.0f) {
        m_cheerTimer -= m_state.GetDeltaTime();
        Play("celebrate");
        return;
    }
    if (king && king->GetPosition().y - m_npc->GetPosition().y < kWatchHeight &&
        (king->TryStartSamuraiSlash(1) || king->TryStartSamuraiSlash(-1))) {
        if (!m_npc->IsFacingActor(*king)) m_npc->FlipFacing();
        Play("watching");
        return;
    }
    Play("idle");
}
