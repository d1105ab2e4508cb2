#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbEnv;
class tbLayerBatch;
class tbSpawnPoint;
struct tbVector3;

/// Keeps the controller lights in the current colour of a background layer whose palette
/// cycles (spawn key "layer", a layer name). A missing layer, a layer without a palette image
/// or an empty cycle is logged, and the light then stays as it is.
class BGPaletteLight : public tbActor {
public:
    static constexpr int32 kLightPriority = 5;

    BGPaletteLight(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position);
    /// Gives the lights their default colour back while a screen still runs.
    ~BGPaletteLight() override;

    void Update(float dt) override;

    /// The step of the cycle a palette position shows: `width` the palette image's pixels,
    /// `length` its cycling colours (0: the whole width), `start` the first cycling column.
    /// -1 for a cycle that spans nothing.
    static int32 StepAt(f32 position, f32 width, f32 length, f32 start);

    int32 GetLayerIndex() const { return m_layerIndex; }
    int32 GetLastStep() const { return m_lastStep; }
    bool IsInert() const { return m_batch == nullptr; }

private:
    int32 m_layerIndex = 0;
    int32 m_lastStep = -1;
    const tbLayerBatch* m_batch = nullptr;
};
