#pragma once

#include "core/tbTypes.h"
#include "framework/gkTimerSource.h"

/// The clock of a timed run that a level's NPC starts and the HUD shows: its limit, the time
/// run so far and whether it runs. The session keeps it, so that it outlives every HUD and
/// NPC that reads or drives it, and carries the time of a run across a restart of its level.
class gkChallengeClock : public gkTimerSource {
public:
    bool IsTimerRunning() const override { return m_running; }
    f32 GetTimerElapsed() const override { return m_challengeTime; }
    void Reset() {
        m_challengeTimeLimit = 0.0f;
        m_challengeTime = 0.0f;
        m_running = false;
    }

    f32 m_challengeTimeLimit = 0.0f;
    f32 m_challengeTime = 0.0f;
    bool m_running = false;
};
