#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A computer fighter's note of a move of its own that carried it into a wall and stopped there
/// before it struck anyone: the move is not started again at the same foe across that wall for a
/// while. The brain's notes say where a move strikes on open ground; from the gym's floor beside
/// its gem block, a foe on the step behind the block was in a lunge's reach by them, and each
/// lunge carried the fighter back to the block from wherever the brain went to strike from.
class BattleAIWallStop {
public:
    /// How long a stop is kept, and how far the foe may move from where it stood before the stop
    /// no longer counts.
    static constexpr f32 kMemory = 4.0f;
    static constexpr f32 kSameFoe = 1.0f;

    /// The fighter's move stopped against a wall with its middle at `x`, the foe at `foe`.
    void Note(f32 x, const tbVector3& foe);
    /// The move struck: nothing stops it.
    void Clear() { m_age = -1.0f; }
    void Age(f32 dt);
    /// Whether a fighter at `x` would be carried into the noted wall again on the way to `foe`.
    bool Blocks(f32 x, const tbVector3& foe) const;

private:
    f32 m_x = 0.0f;
    tbVector3 m_foe;
    /// Seconds since the stop, below 0 for none.
    f32 m_age = -1.0f;
};
