#include "framework/HeroTypeHooks.h"

HeroTypeHooks& HeroTypeHooks::Get() {
    static HeroTypeHooks s_hooks;
    return s_hooks;
}
