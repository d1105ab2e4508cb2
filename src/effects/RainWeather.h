#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;
class tbSpawnPoint;

/// A level's weather switch: "clouds" darkens the sky layer "BG" through its palette swaps
/// once the camera has risen above the object, "rain" shows the six rain layers one by one
/// once the camera has passed it, "clearrain" hides them all. It only changes the visibility
/// and palette swaps of layers that come with the level.
class RainWeather : public tbActor, public tbStateListener {
public:
    static constexpr int32 kEntityType = 316;
    static constexpr int32 kRainLayerCount = 6;

    enum State : int32 {
        kState_Idle = 0,
        kState_CloudsWaiting = 2,
        kState_CloudsDarkening = 3,
        kState_RainWaiting = 4,
        kState_RainBuilding = 5,
        kState_RainFull = 6,
        kState_RainCleared = 7,
    };

    RainWeather(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& extents);
    ~RainWeather() override = default;

    void OnEnterState() override;
    void UpdateState() override;

    /// Shows "BG" with the palette swap.
    void SetBGSwap(int32 swap);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetStep() const { return m_step; }

private:
    /// The level's layer of the name, or -1 (logged once per layer for this object).
    int32 FindLayer(int32 slot);
    void ShowLayer(int32 slot, bool visible);

    tbStateComponent m_state;
    int32 m_step = 0;
    f32 m_stepTimer = 0.0f;
    uint32 m_missingLogged = 0;
};
