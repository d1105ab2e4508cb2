#include "npc/CardGrannyBehavior.h"

#include "framework/CardDataHooks.h"
#include "framework/CardWinReturnFlag.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/CardHouse.h"

CardGrannyBehavior::CardGrannyBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (!m_npc) return;
    const char* champion = CardHouse::GetChampionName(kThirdHouse);
    const CardDataHooks& cards = CardDataHooks::Get();
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    if (champion && cards.isBattleWon && cards.isBattleWon(champion) && point) {
        if (const char* key = point->GetProperty("dialogDefeat")) SetKey(key);
    }
    if (CardWinReturnFlag::IsRaised()) {
        m_npc->PlaySequence("excited", -1);
        m_npc->SetWanderFrozen(true);
    }
}

CardGrannyBehavior::~CardGrannyBehavior() = default;

void CardGrannyBehavior::Update(float dt) {
    (void)dt;
    RegisterListener();
    if (TalkEnded() && m_npc) m_npc->SetWanderRange(kWanderAfterTalk);
}
