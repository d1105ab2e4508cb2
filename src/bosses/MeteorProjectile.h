#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// A meteor that the rival knight calls down. Its own look and strike are not built: it falls
/// with a drift along its direction, harmless, and breaks when it meets the level below it,
/// when it has fallen out of the camera's bounds, or when told to.
class MeteorProjectile final : public tbActor {
public:
    static constexpr int32 kTypeKey = 155;
    static constexpr f32 kFallSpeed = 14.0f, kFastFallSpeed = 24.0f, kDrift = 2.0f;
    /// A meteor that meets nothing breaks after this long.
    static constexpr f32 kMaxLifetime = 8.0f;

    MeteorProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction,
                     bool fast);

    void Update(float dt) override;
    void Break();

    const tbVector3& GetVelocity() const { return m_velocity; }
    bool IsFast() const { return m_fast; }
    bool IsBroken() const { return m_broken; }

private:
    tbVector3 m_velocity;
    f32 m_time = 0.0f;
    bool m_fast;
    bool m_broken = false;
};
