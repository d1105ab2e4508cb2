#include "heroes/ScenePlaces.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace ScenePlaces {

tbVector3 Marker(tbEnv* env, const char* owner, const char* name, bool* logged) {
    gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->FindMarker(name)) return spawns->GetMarkerPosition(name);
    tbLogOnce(*logged, "%s: the level has no marker \"%s\"; the scene point stays at its offset\n", owner, name);
    return tbVector3();
}

int32 Layer(tbEnv* env, const char* owner, const char* name, bool* logged) {
    const tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0) tbLogOnce(*logged, "%s: the level has no layer \"%s\"; no layer offset or depth\n", owner, name);
    return index;
}

}  // namespace ScenePlaces
