#include "framework/SessionHooks.h"

SessionHooks& SessionHooks::Get() {
    static SessionHooks s_hooks;
    return s_hooks;
}
