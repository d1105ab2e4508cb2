#include "fighters/PropellerPack.h"

PropellerPack::PropellerPack(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {}
