#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbLayerManager;

/// Hides its layers when it is made and reveals them for good once the whole camera view has
/// passed above it: a foreground that disappears when the camera goes down a shaft, seen from
/// the other side. Draws nothing, collides with nothing.
class LayerHideEntity : public tbActor {
public:
    static constexpr int32 kMaxLayers = 10;

    /// Layers are named by "LAYER1" to "LAYER10", read up to the first missing key.
    LayerHideEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                    int32 storedValue);

    void Update(float dt) override;

    int32 GetLayerCount() const { return m_count; }
    /// Below 0 for a name the level does not have.
    int32 GetLayer(int32 entry) const { return (entry >= 0 && entry < m_count) ? m_layers[entry] : -1; }

private:
    void SetLayersVisible(bool visible);

    int32 m_layers[kMaxLayers] = {};
    int32 m_count = 0;
};
