#include "framework/CardDataHooks.h"

CardDataHooks& CardDataHooks::Get() {
    static CardDataHooks s_hooks;
    return s_hooks;
}
