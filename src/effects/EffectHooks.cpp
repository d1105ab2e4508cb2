#include "effects/EffectHooks.h"

EffectHooks& EffectHooks::Get() {
    static EffectHooks s_hooks;
    return s_hooks;
}
