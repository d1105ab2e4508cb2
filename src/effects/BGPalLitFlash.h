#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbEnv;

/// Lights a set of background layers by switching each between palette swaps in a wave that
/// runs over the layers and back: a flash rises for the rise time (the first layer added
/// fastest), holds every layer at the top level, and falls again. Overlapping flashes take the
/// highest level per layer. Set up: enable, add the layers, add the swaps of levels 0, 1 and 2,
/// reset the levels, add it to the owner, then trigger at each flash.
class BGPalLitFlash : public tbComponent {
public:
    static constexpr int32 kMaxLayers = 10;
    static constexpr int32 kMaxSwaps = 10;
    static constexpr int32 kTopLevel = 2;

    explicit BGPalLitFlash(tbEnv* env);

    void SetEnabled(bool on) { m_enabled = on; }
    /// The layer's index, or -1 (logged, nothing added) for a missing layer or an 11th one.
    int32 AddLayer(const char* name);
    /// The level it set, or -1 (logged) for an 11th swap.
    int32 AddSwap(int32 swap);
    void SetRiseTime(f32 seconds) { m_riseTime = seconds; }
    void SetHoldTime(f32 seconds) { m_holdTime = seconds; }
    void SetLevelAll(int32 level);
    void ResetLevels() { SetLevelAll(0); }
    void Trigger() { m_flashes.push_back(0.0f); }
    void Update(float dt) override;

    int32 GetLayerCount() const { return m_layerCount; }
    int32 GetLevel(int32 layer) const { return (layer >= 0 && layer < m_layerCount) ? m_levels[layer] : 0; }
    int32 GetFlashCount() const { return int32(m_flashes.size()); }

private:
    void Raise(int32 layer, f32 strength);
    void Show(int32 layer, int32 level);

    tbEnv* m_pEnv = nullptr;
    int32 m_layerCount = 0;
    int32 m_swapCount = 0;
    /// Each flash's time since it was triggered.
    std::vector<f32> m_flashes;
    int32 m_layers[kMaxLayers] = {};
    int32 m_levels[kMaxLayers] = {};
    int32 m_swaps[kMaxSwaps] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    f32 m_riseTime = 0.4f;
    f32 m_holdTime = 0.1f;
    bool m_enabled = false;
};
