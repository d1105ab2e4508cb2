#include "fighters/WaistLaser.h"

WaistLaser::WaistLaser(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {}
