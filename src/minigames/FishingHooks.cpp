#include "minigames/FishingHooks.h"

FishingHooks& FishingHooks::Get() {
    static FishingHooks s_hooks;
    return s_hooks;
}
