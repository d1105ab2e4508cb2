#include "pickups/BattleItemObject.h"

BattleItemObject::BattleItemObject(tbEnv* env, tbActor* owner, const tbVector3& position, int32 endState)
    : tbActor(env, nullptr), m_endState(endState) {
    m_owner.Set(owner);
    SetPosition(position);
}

void BattleItemObject::SendState(int32 state) {
    m_sentState = state;
    if (state == m_endState && m_endState != kNoEndState) Destroy();
}
