#include "menus/CardMenuHooks.h"

CardMenuHooks& CardMenuHooks::Get() {
    static CardMenuHooks s_hooks;
    return s_hooks;
}
