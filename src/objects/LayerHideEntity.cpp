#include "objects/LayerHideEntity.h"

#include "math/tbShape.h"
#include "objects/LayerNames.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

LayerHideEntity::LayerHideEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& extents, int32 storedValue)
    : tbActor(env, spawnPoint) {
    (void)extents;
    (void)storedValue;
    SetCullModeFromSpawn();
    SetPosition(position);
    m_count = LayerNames::Read(spawnPoint, LayerNames::GetLayers(env), "LAYER", m_layers, kMaxLayers);
    SetLayersVisible(false);
}

void LayerHideEntity::SetLayersVisible(bool visible) {
    LayerNames::SetVisible(LayerNames::GetLayers(GetEnv()), m_layers, m_count, visible);
}

void LayerHideEntity::Update(float dt) {
    if (tbEnv* env = GetEnv(); env && env->GetGameCamera()) {
        tbShape view;
        env->GetGameCamera()->GetViewBounds(view);
        // y grows upwards: below the view's lower edge, the whole view is above the entity.
        if (GetPosition().y < view.GetMin().y) SetLayersVisible(true);
    }
    tbActor::Update(dt);
}
