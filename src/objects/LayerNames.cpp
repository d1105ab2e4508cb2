#include "objects/LayerNames.h"

#include <cstdio>

#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace LayerNames {

tbLayerManager* GetLayers(tbEnv* env) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

int32 Read(const tbSpawnPoint* point, const tbLayerManager* layers, const char* keyPrefix, int32* out, int32 max) {
    if (!point) return 0;
    int32 count = 0;
    while (count < max) {
        char key[32];
        std::snprintf(key, sizeof(key), "%s%d", keyPrefix, int(count + 1));
        const char* name = point->GetProperty(key);
        if (!name) break;
        out[count++] = layers ? layers->GetLayerIndex(name) : -1;
    }
    return count;
}

void SetVisible(tbLayerManager* layers, const int32* indices, int32 count, bool visible) {
    if (!layers) return;
    for (int32 i = 0; i < count; ++i) {
        if (indices[i] >= 0 && uint32(indices[i]) < layers->GetLayerCount())
            layers->SetLayerVisible(indices[i], visible);
    }
}

}  // namespace LayerNames
