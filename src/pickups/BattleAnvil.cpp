#include "pickups/BattleAnvil.h"

uint32 BattleAnvil::s_made = 0;

BattleAnvil::BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    ++s_made;
}
