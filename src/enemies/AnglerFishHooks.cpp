#include "enemies/AnglerFishHooks.h"

AnglerFishHooks& AnglerFishHooks::Get() {
    static AnglerFishHooks s_hooks;
    return s_hooks;
}
