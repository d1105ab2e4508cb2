#include "framework/SaveHooks.h"

SaveHooks& SaveHooks::Get() {
    static SaveHooks s_hooks;
    return s_hooks;
}
