#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// A prop a boss throws or launches: its sprite flies with the velocity it is given, falls under
/// gravity and is gone once it drops below the view or after a while. What it does on landing
/// belongs to each prop.
class BossThrownProp : public tbActor {
public:
    static constexpr f32 kGravity = 64.0f;
    /// A prop that never leaves the view still goes after this long.
    static constexpr f32 kLifetime = 6.0f;

    /// A sprite from the bundle playing `sequence` endlessly at `position`; `spawnPoint` may be null.
    BossThrownProp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const char* bundle,
                   const char* sequence);

    void Update(float dt) override;

    void SetVelocity(const tbVector3& velocity) { m_velocity = velocity; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    f32 GetAge() const { return m_age; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_velocity;
    f32 m_age = 0.0f;
};
