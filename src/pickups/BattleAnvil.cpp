#include "pickups/BattleAnvil.h"

bool BattleAnvil::s_told = false;
uint32 BattleAnvil::s_made = 0;

BattleAnvil::BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    ++s_made;
    LogLeastForm(s_told, "BattleAnvil", "its drop on the others");
}
