#include "fighters/VantrixCardItem.h"

bool VantrixCardItem::s_told = false;

VantrixCardItem::VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target)
    : BattleItemObject(env, owner, position, kEndState), m_combat(this) {
    m_target.Set(target);
    m_combat.SetOwnerEntity(this);
    // The shape its hits would come from; it strikes nothing until its flight is built.
    m_combat.Init(env, nullptr, 1.0f, 0, 0);
    AddComponent(&m_combat, false);
    LogLeastForm(s_told, "VantrixCardItem", "its flight to the target");
}

VantrixCardItem::~VantrixCardItem() { RemoveComponent(&m_combat); }
