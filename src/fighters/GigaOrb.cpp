#include "fighters/GigaOrb.h"

GigaOrb::GigaOrb(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {}
