#include "fighters/GigaOrb.h"

bool GigaOrb::s_told = false;

GigaOrb::GigaOrb(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    LogLeastForm(s_told, "GigaOrb", "its flight and blast");
}
