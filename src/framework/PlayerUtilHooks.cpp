#include "framework/PlayerUtilHooks.h"

PlayerUtilHooks& PlayerUtilHooks::Get() {
    static PlayerUtilHooks s_hooks;
    return s_hooks;
}
