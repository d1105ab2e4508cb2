#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// Hanging decor of the giant mirror's hall, a chain or banner in the background: it sways
/// slowly and swings fast for a moment whenever a fighter brushes it.
class GigaMirrorHangingBG : public AnimTile, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 462;
    static constexpr f32 kSwayRate = 0.5f, kSwingRate = 4.0f, kSwingTime = 0.3f;

    GigaMirrorHangingBG(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                        int32 layerIndex);
    ~GigaMirrorHangingBG() override;

    f32 GetTouchTime() const { return m_touchTime; }
    /// The animation's rate now.
    f32 GetRate() const { return m_rate; }

    // tbStateListener.
    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

private:
    tbStateComponent m_state;
    f32 m_touchTime = 0.0f;
    f32 m_rate = kSwayRate;
};
