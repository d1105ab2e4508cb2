#include "pickups/BattleAnvil.h"

bool BattleAnvil::s_told = false;

BattleAnvil::BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    LogLeastForm(s_told, "BattleAnvil", "its drop on the others");
}
