#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAICounterRun.h"

class btPlayer;
class BattleAIBrain;

/// A computer fighter under a foe swinging at the end of a ledge above it jumps up into each
/// swing: the parry catches it, the counter strikes nothing up there, and the fighter falls back
/// to jump again. After a run of such counters it walks out from under the ledge, and the foe,
/// walking after it, comes down off the ledge's end (the spade knight, the tospel).
class BattleAILedgeWalkOut {
public:
    /// Notes the fighter's counters and, while a walk out is under way or due, presses it on the
    /// fighter's pad (true for the updates it presses).
    bool Update(btPlayer& self, const btPlayer* foe, f32 dt);

private:
    /// Whether the run of counters is long and the foe stands above, out of the counter's reach.
    bool IsRunUnder(const btPlayer& self, const btPlayer& foe);
    /// Starts the walk toward the ledge's nearer end (false where none may go).
    bool Start(btPlayer& self, const BattleAIBrain& brain, const btPlayer& foe, f32 dt);

    BattleAICounterRun m_counterRun;
    int32 m_seenState = -1;
    /// The walk's time left, where it ends and its side (+1 right).
    f32 m_hold = 0.0f, m_to = 0.0f;
    int32 m_side = 0;
};
