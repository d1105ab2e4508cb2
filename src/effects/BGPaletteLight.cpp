#include "effects/BGPaletteLight.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kPositionSteps = 256.0f;

}  // namespace

BGPaletteLight::BGPaletteLight(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position)
    : tbActor(env, spawnRecord) {
    (void)position;
    SetCullMode(kCull_OnAreaChange);
    if (!spawnRecord) return;
    const char* name = spawnRecord->GetProperty("layer");
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    m_layerIndex = (layers && name) ? layers->GetLayerIndex(name) : -1;
    if (m_layerIndex < 0) {
        tbLog("BGPaletteLight: no layer \"%s\"; the light keeps its colour\n", name ? name : "");
        m_layerIndex = 0;
        return;
    }
    const tbLayerBatch* batch = layers->GetLayerFirstBatch(m_layerIndex);
    const tbTexture* palette = batch ? batch->m_palette : nullptr;
    if (!palette || palette->GetWidth() <= 0 || !palette->GetData()) {
        tbLog("BGPaletteLight: layer \"%s\" has no palette image; the light keeps its colour\n", name);
        return;
    }
    if (StepAt(0.0f, f32(palette->GetWidth()), palette->GetPaletteLength(), batch->m_cycleStart) < 0) {
        tbLog("BGPaletteLight: the palette cycle of layer \"%s\" is empty; the light keeps its colour\n", name);
        return;
    }
    m_batch = batch;
}

BGPaletteLight::~BGPaletteLight() {
    if (g_currentEnv) ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kLightPriority);
}

int32 BGPaletteLight::StepAt(f32 position, f32 width, f32 length, f32 start) {
    if (!(width > 0.0f)) return -1;
    const f32 cycled = length != 0.0f ? length : width;
    const f32 share = cycled / width - start / width;
    const f32 colours = cycled - start;
    if (!(share > 0.0f) || !(colours >= 1.0f)) return -1;
    const f32 g = std::floor(kPositionSteps * position) / kPositionSteps;
    if (position >= 0.0f) {
        const f32 m = std::floor(g / share);
        return int32((g - share * m) / share * colours);
    }
    const f32 back = std::fabs(g);
    const f32 m = std::floor(back / share);
    const int32 k = int32((back - share * m) / share * colours);
    return int32((colours - 1.0f) - f32(k));
}

void BGPaletteLight::Update(float dt) {
    if (m_batch) {
        const tbTexture* palette = m_batch->m_palette;
        const int32 step =
            StepAt(m_batch->m_cycleTime, f32(palette->GetWidth()), palette->GetPaletteLength(), m_batch->m_cycleStart);
        const int32 column = int32(m_batch->m_cycleStart) + step;
        if (step >= 0 && step != m_lastStep && column < palette->GetWidth()) {
            const uint32 colour = PaletteManager::GetTextureColor(palette, column) | 0xff000000u;
            ControllerLight::SetColorAll(colour, kLightPriority);
            m_lastStep = step;
        }
    }
    tbActor::Update(dt);
}
