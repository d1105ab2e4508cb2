#include "framework/DialogueHooks.h"

DialogueHooks& DialogueHooks::Get() {
    static DialogueHooks s_hooks;
    return s_hooks;
}
