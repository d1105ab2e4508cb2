#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// A cloud of the sky galleon's flight: it drifts down past the view and goes once it has
/// fallen out of sight. Its look is not built: it drifts unseen and says so once in the log.
class ZadorazirOdaderCloud : public tbActor {
public:
    static constexpr f32 kDriftSpeed = -19.2f;
    static constexpr f32 kLifetime = 4.0f;

    ZadorazirOdaderCloud(tbEnv* env, const tbVector3& position);

    void Update(float dt) override;

private:
    f32 m_life = kLifetime;
};
