#include "player/CombatEnv.h"

#include "core/tbAssert.h"

CombatEnv::CombatEnv() {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("CombatEnv: no combat cores take part yet\n");
    }
}

void CombatEnv::UpdateRegistry(f32) {}
