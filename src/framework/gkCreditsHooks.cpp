#include "framework/gkCreditsHooks.h"

gkCreditsHooks& gkCreditsHooks::Get() {
    static gkCreditsHooks s_hooks;
    return s_hooks;
}
