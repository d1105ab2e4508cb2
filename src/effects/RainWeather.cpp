#include "effects/RainWeather.h"

#include "core/tbAssert.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

// Slot 0 is the sky; slots 1..6 the rain layers from the farthest ("BGSpaceRain6") in.
constexpr const char* kLayerNames[] = {"BG",           "BGSpaceRain6", "BGSpaceRain5", "BGSpaceRain4",
                                       "BGSpaceRain3", "BGSpaceRain2", "BGSpaceRain1"};
constexpr int32 kSkySlot = 0;
constexpr int32 kDarkestSwap = 7;
constexpr f32 kCloudStep = 6.25f;
constexpr f32 kRainStep = 2.0f;
constexpr int32 kLastRainStep = 5;
// How far past the object the camera is when all the rain shows.
constexpr f32 kFullRainDistance = 160.0f;

}  // namespace

RainWeather::RainWeather(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& extents)
    : tbActor(env, spawnRecord), m_state(this) {
    (void)extents;
    SetTypeKey(kEntityType);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle);
    if (!spawnRecord) return;
    if (spawnRecord->HasProperty("clouds"))
        m_state.SetState(kState_CloudsWaiting);
    else if (spawnRecord->HasProperty("rain"))
        m_state.SetState(kState_RainWaiting);
    else if (spawnRecord->HasProperty("clearrain"))
        m_state.SetState(kState_RainCleared);
}

int32 RainWeather::FindLayer(int32 slot) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(kLayerNames[slot]) : -1;
    if (index < 0 && !(m_missingLogged & (1u << slot))) {
        m_missingLogged |= 1u << slot;
        tbLog("RainWeather: the level has no layer \"%s\"; the weather leaves it out\n", kLayerNames[slot]);
    }
    return index;
}

void RainWeather::ShowLayer(int32 slot, bool visible) {
    const int32 index = FindLayer(slot);
    if (index >= 0) GetEnv()->GetLayerManager(0)->SetLayerVisible(index, visible);
}

void RainWeather::SetBGSwap(int32 swap) {
    const int32 index = FindLayer(kSkySlot);
    if (index < 0) return;
    tbLayerManager* layers = GetEnv()->GetLayerManager(0);
    layers->SetLayerVisible(index, true);
    layers->SetLayerPaletteSwap(index, (uint32)swap);
}

void RainWeather::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_CloudsDarkening:
        case kState_RainBuilding:
            m_stepTimer = 0.0f;
            m_step = 0;
            break;
        case kState_RainWaiting: SetBGSwap(kDarkestSwap); break;
        case kState_RainFull:
            for (int32 slot = 1; slot <= kRainLayerCount; ++slot) ShowLayer(slot, true);
            break;
        case kState_RainCleared:
            ShowLayer(kSkySlot, false);
            for (int32 slot = kRainLayerCount; slot >= 1; --slot) ShowLayer(slot, false);
            break;
        default: break;
    }
}

void RainWeather::UpdateState() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3& eye = camera->GetPosition();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_CloudsWaiting: {
            if (GetPosition().y >= eye.y) break;
            const int32 sky = FindLayer(kSkySlot);
            if (sky >= 0 && GetEnv()->GetLayerManager(0)->GetLayerPaletteSwap(sky) < 1)
                m_state.SetState(kState_CloudsDarkening);
            break;
        }
        case kState_CloudsDarkening:
            m_stepTimer -= dt;
            if (m_stepTimer <= 0.0f) {
                m_stepTimer = kCloudStep;
                if (++m_step > kDarkestSwap) m_step = kDarkestSwap;
                SetBGSwap(m_step);
            }
            break;
        case kState_RainWaiting:
            if (GetPosition().x < eye.x) m_state.SetState(kState_RainBuilding);
            break;
        case kState_RainBuilding:
            if (GetPosition().x + kFullRainDistance < eye.x) m_state.SetState(kState_RainFull);
            m_stepTimer -= dt;
            if (m_stepTimer <= 0.0f) {
                m_stepTimer = kRainStep;
                if (++m_step > kLastRainStep) m_step = kLastRainStep;
                ShowLayer(1 + m_step, true);
            }
            break;
        default: break;
    }
}
