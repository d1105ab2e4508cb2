#include "fighters/VantrixCardItem.h"

bool VantrixCardItem::s_told = false;

VantrixCardItem::VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target)
    : BattleItemObject(env, owner, position, kEndState) {
    m_target.Set(target);
    LogLeastForm(s_told, "VantrixCardItem", "its flight to the target");
}
