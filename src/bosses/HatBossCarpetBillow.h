#pragma once

#include "core/tbTypes.h"
#include "enemies/Projectile.h"
#include "math/tbVector3.h"

/// A billow that rolls outward along the hat boss's carpet from where he landed. It waits for
/// its rise to lift it before it rolls.
class HatBossCarpetBillow final : public Projectile {
public:
    static constexpr int32 kTypeKey = 403;
    static constexpr f32 kLifetime = 30.0f;

    HatBossCarpetBillow(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    void Update(float dt) override;

    const tbVector3& GetRollVelocity() const { return m_roll; }

private:
    static ProjectileParams Params();

    tbVector3 m_roll;
    bool m_waving = false;
};
