#include "fighters/PropellerPack.h"

bool PropellerPack::s_told = false;

PropellerPack::PropellerPack(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    LogLeastForm(s_told, "PropellerPack", "its lift and spin");
}
