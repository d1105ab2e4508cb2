#include "pickups/PickupHooks.h"

PickupHooks& PickupHooks::Get() {
    static PickupHooks s_hooks;
    return s_hooks;
}
