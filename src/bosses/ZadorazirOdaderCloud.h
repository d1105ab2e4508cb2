#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// A cloud that streams past the camera: it rises with the wamsel's scenery while his fight
/// falls through the sky, and sinks past the view in the versus story's outro. It has no
/// collision and cannot be hit.
class ZadorazirOdaderCloud : public tbActor {
public:
    static constexpr int32 kTypeKey = 213;
    /// The outro's sinking speed before the cloud's own factor.
    static constexpr f32 kOutroSinkSpeed = 30.0f;

    ZadorazirOdaderCloud(tbEnv* env, const tbVector3& position);

    void Update(float dt) override;

    f32 GetSpeedFactor() const { return m_speedFactor; }
    /// Clouds quicker than the scenery are drawn in front of it.
    bool IsInFront() const { return m_speedFactor > 1.0f; }

private:
    tbAnimComponent* m_anim = nullptr;
    bool m_rises = true;
    f32 m_speedFactor = 1.0f;
};
