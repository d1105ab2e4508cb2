#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// Lets one tile layer bob up and down on a sine wave, for floating scenery. Only the layer's y
/// offset is written, so another mover may shift its x.
class LayerMotionEntity : public tbActor {
public:
    /// Units above and below the layer's offset at construction.
    static constexpr f32 kAmplitude = 0.4f;
    /// Radians a second: a period of 8/3 s, starting upwards.
    static constexpr f32 kAngularSpeed = 0.5f * 3.14159265f * 1.5f;

    /// The layer is named by the spawn point's "layer" key; without one, or with a name the
    /// level lacks, the entity logs and removes itself.
    LayerMotionEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void Update(float dt) override;

    int32 GetLayerIndex() const { return m_layer; }
    f32 GetElapsed() const { return m_elapsed; }
    const tbVector3& GetBaseOffset() const { return m_baseOffset; }

private:
    int32 m_layer = -1;
    f32 m_elapsed = 0.0f;
    tbVector3 m_baseOffset;
};
