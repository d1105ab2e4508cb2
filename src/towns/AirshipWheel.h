#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// The airship's steering wheel: a sprite from its spawn point's "animResource" that the
/// helmsman turns in step with his own sequences.
class AirshipWheel : public tbActor {
public:
    static constexpr int32 kTypeKey = 397;

    AirshipWheel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~AirshipWheel() override;

    /// Back to "idle", endlessly.
    void Reset();
    /// Null when the spawn point names no bundle.
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbAnimComponent* m_anim = nullptr;
};
