#pragma once

#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class RunningWave;
class tbActor;

/// The running wave a hero pushes ahead of him while a dash lasts on the ground: it comes
/// 0.1 s into the dash, follows the hero each frame and ends when the dash does.
class MobilityBehaviors {
public:
    static constexpr f32 kWaveDelay = 0.1f;

    void SetOwner(tbActor* owner) { m_owner.Set(owner); }
    /// `active` while the dash runs on ground; `spriteHeight` the sprite's vertical offset.
    void UpdateRunningWave(f32 dt, bool active, f32 spriteHeight);
    /// Moves the wave along with its owner (between rooms, for one).
    void FollowRunningWave(f32 spriteHeight);
    /// The wave plays its ending and is let go.
    void ReleaseWave();

    RunningWave* GetWave() const;
    f32 GetTime() const { return m_time; }

private:
    tbActorRef m_owner;
    tbActorRef m_wave;
    f32 m_time = 0.0f;
};
