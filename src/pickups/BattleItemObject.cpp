#include "pickups/BattleItemObject.h"

#include "core/tbLogOnce.h"

BattleItemObject::BattleItemObject(tbEnv* env, tbActor* owner, const tbVector3& position, int32 endState)
    : tbActor(env, nullptr), m_endState(endState) {
    m_owner.Set(owner);
    SetPosition(position);
}

void BattleItemObject::SendState(int32 state) {
    m_sentState = state;
    if (state == m_endState && m_endState != kNoEndState) Destroy();
}

void BattleItemObject::LogLeastForm(bool& told, const char* name, const char* missing) {
    tbLogOnce(told, "%s: %s is left out, as no rule gives it; it sits at its spot until it is sent away\n", name, missing);
}
