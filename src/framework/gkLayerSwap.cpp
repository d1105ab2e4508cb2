#include "framework/gkLayerSwap.h"

#include <cmath>

#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "sound/tbSoundManager.h"
#include "world/tbLayerManager.h"

tbLayerState::VertexCallback g_layerWobbleCallback = nullptr;

namespace {

constexpr f32 kDefaultAmplitudeX = 0.3f;
constexpr f32 kDefaultAmplitudeY = 0.09f;
constexpr f32 kPermanentAmplitudeY = 0.6f;
constexpr f32 kWaveFrequency = 0.2f;
constexpr f32 kSwapPhaseSpeed[2] = {0.8f, 1.6f};
constexpr f32 kPermanentPhaseSpeed[2] = {1.6f, 3.2f};
/// The wobble reaches its full strength two seconds into the swap.
constexpr f32 kStrengthRate = 0.5f;

bool IsUsable(const tbLayerManager* layers) { return layers && layers->IsSetup(); }

}  // namespace

void LayerWobble(f32& x, f32& y, f32& z) {
    (void)z;
    if (!g_currentEnv) return;
    g_currentEnv->GetLayerSwap().Wobble(x, y);
}

gkLayerSwap::gkLayerSwap() : m_amplitude{kDefaultAmplitudeX, kDefaultAmplitudeY} {}

void gkLayerSwap::Start(bool active, bool restart, f32 duration, tbLayerManager* layers) {
    m_duration = duration;
    m_active = active ? 1 : 0;
    if (!restart || m_state == kState_Idle) return;
    if (active) {
        m_blinkTimer = 0.0f;
        m_accumulated = 0.0f;
    }
    m_state = kState_Idle;
    m_mainLayers = 0;
    Apply(true, false, layers);
}

void gkLayerSwap::SetAllCallbacks(tbLayerManager* layers, tbLayerState::VertexCallback fn) {
    if (!IsUsable(layers)) return;
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) layers->SetLayerVertexCallback(int32(i), fn);
}

void gkLayerSwap::Apply(bool showMain, bool wobble, tbLayerManager* layers) {
    g_layerWobbleCallback = wobble ? &LayerWobble : nullptr;
    if (!IsUsable(layers)) return;
    const uint8 mainFlag = showMain ? 1 : 0;
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) {
        layers->SetLayerVisible(int32(i), showMain);
        layers->SetLayerFlag(int32(i), mainFlag);
    }
    for (const char* name : kAlternativeLayers) {
        const int32 index = layers->GetLayerIndex(name);
        if (index < 0) continue;
        if (wobble) {
            layers->SetLayerVertexCallback(index, &LayerWobble);
            layers->SetLayerVisible(index, !showMain);
            layers->SetLayerFlag(index, uint8(1 - mainFlag));
        } else {
            layers->SetLayerVertexCallback(index, nullptr);
        }
    }
    if (!wobble) layers->RequestRebuild();
    layers->Update(0.0f);
}

bool gkLayerSwap::Blink(f32 dt, f32 limit) {
    m_blinkTimer -= dt;
    if (m_blinkTimer > 0.0f) return false;
    m_blinkTimer = kBlinkTime - (dt / limit) * kBlinkShrink;
    m_mainLayers = m_mainLayers ? 0 : 1;
    return true;
}

void gkLayerSwap::Update(f32 dt, tbLayerManager* layers) {
    const f32 limit = g_saveSlot.uPlayerType == kPlayerType_Devove ? kAlchemistSwapTime : kSwapTime;
    if (g_sessionManager.IsFlagSet(kPermanentWobbleFlag)) {
        g_layerWobbleCallback = &LayerWobble;
        SetAllCallbacks(layers, &LayerWobble);
        m_phase[0] += dt * kPermanentPhaseSpeed[0];
        m_phase[1] += dt * kPermanentPhaseSpeed[1];
        m_amplitude[0] = kDefaultAmplitudeX;
        m_amplitude[1] = kPermanentAmplitudeY;
        m_strength = 1.0f;
        if (IsUsable(layers)) layers->RequestRebuild();
        return;
    }

    bool due = false;
    if (m_active) {
        if (m_state == kState_Idle) {
            m_blinkTimer = 0.0f;
            m_accumulated = 0.0f;
            m_state = kState_SwappingIn;
            tbSoundManager::GetInstance().PlayOnFirstScene(kSwapSound);
        }
        if (m_state == kState_SwappingIn) {
            due = Blink(dt, limit);
            m_accumulated += dt;
            if (m_accumulated >= limit) {
                tbSoundManager::GetInstance().PlayOnFirstScene(kSwappedSound);
                m_state = kState_Swapped;
                m_accumulated = 0.0f;
                m_mainLayers = 0;
                due = true;
            }
        } else if (m_state == kState_Swapped) {
            m_accumulated += dt;
            // A duration of 0 keeps the swap until it is stopped.
            if (m_duration > 0.0f) {
                m_duration -= dt;
                if (m_duration <= 0.0f) {
                    m_duration = 0.0f;
                    m_active = 0;
                }
            }
        }
        m_phase[0] += dt * kSwapPhaseSpeed[0];
        m_phase[1] += dt * kSwapPhaseSpeed[1];
        if (IsUsable(layers)) layers->RequestRebuild();
        const f32 strength = m_accumulated * kStrengthRate;
        m_strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    } else {
        if (m_state >= kState_SwappingIn && m_state < kState_SwappingOut) {
            m_blinkTimer = 0.0f;
            m_accumulated = 0.0f;
            m_state = kState_SwappingOut;
            tbSoundManager::GetInstance().PlayOnFirstScene(kSwapSound);
        }
        if (m_state == kState_SwappingOut) {
            due = Blink(dt, limit);
            m_accumulated += dt;
            if (m_accumulated >= limit) {
                tbSoundManager::GetInstance().PlayOnFirstScene(kSwappedSound);
                m_state = kState_Idle;
                m_mainLayers = 1;
                Apply(true, false, layers);
                return;
            }
        }
    }
    if (due) Apply(m_mainLayers != 0, m_active != 0, layers);
}

void gkLayerSwap::Wobble(f32& x, f32& y) const {
    x += std::sin(y * kWaveFrequency + m_phase[0]) * m_strength * m_amplitude[0];
    y += std::sin(m_phase[1] + x * kWaveFrequency) * m_strength * m_amplitude[1];
}
