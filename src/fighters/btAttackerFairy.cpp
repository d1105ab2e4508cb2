#include "fighters/btAttackerFairy.h"

bool btAttackerFairy::s_told = false;

btAttackerFairy::btAttackerFairy(tbEnv* env, tbActor* owner, const tbVector3& position, int32 kind, f32 facing)
    : BattleItemObject(env, owner, position, kEndState), m_kind(kind), m_facing(facing) {
    LogLeastForm(s_told, "btAttackerFairy", "its flight and attacks");
}
