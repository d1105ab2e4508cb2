#include "framework/gkMenuPlayerHooks.h"

gkMenuPlayerHooks& gkMenuPlayerHooks::Get() {
    static gkMenuPlayerHooks s_hooks;
    return s_hooks;
}
