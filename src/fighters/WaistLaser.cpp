#include "fighters/WaistLaser.h"

bool WaistLaser::s_told = false;

WaistLaser::WaistLaser(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    LogLeastForm(s_told, "WaistLaser", "its beam");
}
