#include "fighters/btFighterHooks.h"

btFighterHooks& btFighterHooks::Get() {
    static btFighterHooks s_hooks;
    return s_hooks;
}
