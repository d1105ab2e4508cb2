#pragma once

#include "core/tbTypes.h"

/// The pause of the pacing walkers (the sumo knight, the fimpalt, the slime clone): after a
/// settling time the walker waits, by its mode, for the target to come close (mode 0), to
/// stand far off in front of it (mode 1) or for free ground ahead (mode 2), and gives up after
/// a while. Each walker gives its own distances.
struct PauseModeRule {
    enum Mode : int32 { kMode_Near = 0, kMode_Far = 1, kMode_Ground = 2 };
    enum Verdict : int32 { kVerdict_Wait = 0, kVerdict_Resume, kVerdict_GiveUp };

    f32 settleTime = 0.5f;
    f32 giveUpTime = 3.33334f;
    /// Mode 0 resumes with |dy| and |dx| at most these.
    f32 nearDy = 1.6f, nearDx = 3.8f;
    /// Mode 1 resumes facing the target with |dx| above farDx and |dy| at most farDy.
    f32 farDx = 5.0f, farDy = 3.2f;
    /// Whether the give-up time also ends mode 2.
    bool giveUpInGroundMode = false;

    /// What the walker does now, `time` seconds into the pause, with the absolute distances to
    /// its target, whether it faces the target and whether its ground test (mode 2) passes.
    Verdict Decide(int32 mode, f32 time, f32 absDx, f32 absDy, bool facingTarget, bool groundFree) const;
};
