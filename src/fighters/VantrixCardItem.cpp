#include "fighters/VantrixCardItem.h"

VantrixCardItem::VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target)
    : BattleItemObject(env, owner, position, kEndState), m_combat(this) {
    m_target.Set(target);
    m_combat.SetOwnerEntity(this);
    // The core its hits count through; the card has no attack shape, so it strikes nothing.
    m_combat.Init(env, nullptr, 1.0f, 0, 0);
    AddComponent(&m_combat, false);
}

VantrixCardItem::~VantrixCardItem() { RemoveComponent(&m_combat); }
