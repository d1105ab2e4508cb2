#include "enemies/WizardDirtHooks.h"

WizardDirtHooks& WizardDirtHooks::Get() {
    static WizardDirtHooks s_hooks;
    return s_hooks;
}
