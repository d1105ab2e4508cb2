#include "framework/gkLevelHooks.h"

gkLevelHooks& gkLevelHooks::Get() {
    static gkLevelHooks s_hooks;
    return s_hooks;
}
