#pragma once

#include "core/tbTypes.h"

/// Counts a computer fighter's parry counters in a row that harmed nobody: against a foe that
/// presses on from just past the counter's reach, each counter is met by the next blow and
/// parried again, for ever unless the fighter breaks the run (the shield fighter jumps at a foe
/// tossing from beyond his counter's reach, the alchemist girl lets a swing come).
class BattleAICounterRun {
public:
    /// The run after which a fighter breaks it: in 40 level-9 matches of the alchemist girl
    /// against a tapper of her kind the longest such run was 5, where one match ran out with
    /// nearly 300.
    static constexpr int32 kLong = 8;

    /// A counter begins, with the fighter's and its foe's health as they are now.
    void Note(f32 mine, f32 theirs);
    /// Whether the run is long and nobody has been struck since its last counter.
    bool IsLong(f32 mine, f32 theirs) const;
    int32 GetCount() const { return m_count; }
    void Reset() { m_count = 0; }

private:
    int32 m_count = 0;
    f32 m_mine = -1.0f, m_theirs = -1.0f;
};
