#include "npc/CardGiverBehavior.h"

#include "framework/CardDataHooks.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kCardGiverGiven = 1.0f;

}  // namespace

CardGiverBehavior::CardGiverBehavior(const Context& context) : ShipCrewBehavior(context) {
    tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    const CardDataHooks& cards = CardDataHooks::Get();
    const char* card = point ? point->GetProperty("card") : nullptr;
    const int32 index = card && cards.findCard ? cards.findCard(card) : 0;
    if (point && index > 0 && g_saveSlot.HasCard(uint32(index))) point->SetKeptValue(0, kCardGiverGiven);
    ChooseKey();
}

CardGiverBehavior::~CardGiverBehavior() = default;

f32 CardGiverBehavior::Value() const {
    const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    return point ? point->GetKeptValue(0) : 0.0f;
}

const char* CardGiverBehavior::GetKey() const {
    const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    if (!point) return nullptr;
    return point->GetProperty(Value() == kCardGiverGiven ? "dialogPost" : "dialog");
}

void CardGiverBehavior::ChooseKey() {
    if (const char* key = GetKey()) SetKey(key);
}

void CardGiverBehavior::Update(float dt) {
    (void)dt;
    RegisterListener();
    if (!TalkEnded()) return;
    if (tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr) point->SetKeptValue(0, kCardGiverGiven);
    ChooseKey();
}
