#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

/// The short-lived actor a hero leaves when it comes back from the death tally: once 0.4 s
/// have passed it makes up to two of the level's checkpoints flash, and goes.
class BagRetrievalBeacon : public tbActor {
public:
    static constexpr f32 kDelay = 0.4f;
    static constexpr int32 kCheckpointType = 25;
    static constexpr uint32 kMaxFlashes = 2;

    explicit BagRetrievalBeacon(tbEnv* env);

    void Update(float dt) override;

    f32 GetTime() const { return m_time; }
    /// The checkpoints asked to flash (the flash itself belongs to the checkpoints).
    uint32 GetFlashCount() const { return m_flashed; }

private:
    f32 m_time = 0.0f;
    uint32 m_flashed = 0;
};
