#include "framework/gkPauseHooks.h"

bool g_holdOnFocusLoss = true;

gkPauseHooks& gkPauseHooks::Get() {
    static gkPauseHooks s_hooks;
    return s_hooks;
}
