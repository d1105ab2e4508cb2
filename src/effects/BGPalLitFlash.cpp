#include "effects/BGPalLitFlash.h"

#include "core/tbAssert.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kLevelOne = 0.3f, kLevelTwo = 0.6f;

}  // namespace

BGPalLitFlash::BGPalLitFlash(tbEnv* env) : m_pEnv(env) {}

int32 BGPalLitFlash::AddLayer(const char* name) {
    tbLayerManager* layers = m_pEnv ? m_pEnv->GetLayerManager(0) : nullptr;
    const int32 index = (layers && name) ? layers->GetLayerIndex(name) : -1;
    if (index < 0) {
        tbLog("BGPalLitFlash: no layer \"%s\" to light\n", name ? name : "");
        return -1;
    }
    if (m_layerCount >= kMaxLayers) {
        tbLog("BGPalLitFlash: \"%s\" is past the %d layers a flash lights\n", name, kMaxLayers);
        return -1;
    }
    m_layers[m_layerCount] = index;
    m_levels[m_layerCount] = 0;
    ++m_layerCount;
    return index;
}

int32 BGPalLitFlash::AddSwap(int32 swap) {
    if (m_swapCount >= kMaxSwaps) {
        tbLog("BGPalLitFlash: swap %d is past the %d levels a flash holds\n", swap, kMaxSwaps);
        return -1;
    }
    m_swaps[m_swapCount] = swap;
    return m_swapCount++;
}

void BGPalLitFlash::Show(int32 layer, int32 level) {
    m_levels[layer] = level;
    tbLayerManager* layers = m_pEnv ? m_pEnv->GetLayerManager(0) : nullptr;
    if (layers) layers->SetLayerPaletteSwap(m_layers[layer], uint32(m_swaps[level]));
}

void BGPalLitFlash::SetLevelAll(int32 level) {
    if (level < 0 || level >= kMaxSwaps) return;
    for (int32 i = 0; i < m_layerCount; ++i) Show(i, level);
}

void BGPalLitFlash::Raise(int32 layer, f32 strength) {
    const int32 level = strength >= kLevelTwo ? 2 : (strength >= kLevelOne ? 1 : 0);
    if (m_levels[layer] < level) Show(layer, level);
}

void BGPalLitFlash::Update(float dt) {
    if (!m_enabled) return;
    SetLevelAll(0);
    const f32 r = m_riseTime, h = m_holdTime;
    const f32 n = f32(m_layerCount);
    // The ramp of layer i; a zero ramp counts as already at the top.
    auto share = [r, n](f32 elapsed, int32 i) {
        const f32 ramp = n > 0.0f ? r * f32(i + 1) / n : 0.0f;
        return ramp > 0.0f ? elapsed / ramp : 1.0f;
    };
    for (size_t f = 0; f < m_flashes.size();) {
        f32& t = m_flashes[f];
        t += dt;
        if (t > 2.0f * r + h) {
            m_flashes.erase(m_flashes.begin() + std::ptrdiff_t(f));
            continue;
        }
        for (int32 i = 0; i < m_layerCount; ++i) {
            if (t > r + h) {
                Raise(i, 1.0f - share(t - r - h, i));
            } else if (t > r) {
                Raise(i, 1.0f);
            } else {
                Raise(i, share(t, i));
            }
        }
        ++f;
    }
}
