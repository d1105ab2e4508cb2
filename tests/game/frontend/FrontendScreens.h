#pragma once

#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

/// The screen of the menu world the game flow runs now, as the type the test expects (null when
/// the state has another screen).
template <typename T>
T* CurrentScreen() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbWorld* world = node->Get<tbWorld>();
    const tbListNode* env = world->GetEnvs().GetHead();
    return env ? dynamic_cast<T*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}
