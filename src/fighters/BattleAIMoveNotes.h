#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class btPlayer;

/// What a brain has seen of its opponents' own moves, kept per kind of fighter and state: how
/// long the state lasts, which state follows, and when and where its first strike came, the
/// box ahead of the fighter as it stood when the state began. A wind-up whose frames strike
/// nowhere (a lunge's charge, a jump before a slam) is thus known by what followed it the last
/// time, and a move's end by how long it lasted.
class BattleAIMoveNotes {
public:
    struct Note {
        const void* kind = nullptr;
        int32 state = -1;
        /// Seconds the state lasted (-1 before it was seen to end).
        f32 duration = -1.0f;
        /// The state that came before it and the one that followed, the last time.
        int32 from = -1;
        int32 next = -1;
        /// Seconds from entering the state to its first strike (-1 for none seen) and to its
        /// last (the state is over bar its recovery after it), and the box round every strike
        /// of the state (x ahead of the fighter, from where it entered the state).
        f32 strikeAt = -1.0f;
        f32 lastStrike = -1.0f;
        tbVector3 low, high;
    };
    /// A strike to come: seconds from now and its box in the world (time below 0 for none).
    struct Strike {
        f32 time = -1.0f;
        tbVector3 centre, half;
    };

    static constexpr int32 kMaxWatched = 8;

    /// Watches one opponent (by its slot) for one update.
    void Watch(int32 slot, const btPlayer* fighter);
    /// The note of the fighter's kind and state, or null.
    const Note* Find(const btPlayer* fighter, int32 state) const;
    /// The next strike of a fighter in a state with no strike in its own frames, from the
    /// notes of this state and those that followed it; none when nothing is known.
    Strike NextStrike(const btPlayer* fighter) const;
    /// Seconds the fighter stays in states whose strikes are over (0 when it may strike soon
    /// or nothing is known).
    f32 RecoveryLeft(const btPlayer* fighter) const;
    /// The quickest strike seen of the fighter's kind from a move's first state, -1 for none.
    f32 QuickestStrike(const btPlayer* fighter) const;
    /// The box round every strike seen of the fighter's kind, x ahead of it as it began the
    /// striking state; false when none was seen.
    bool GetReach(const btPlayer* fighter, tbVector3* low, tbVector3* high) const;
    void Clear();

private:
    struct Watched {
        int32 state = -1;
        f32 time = 0.0f;
        tbVector3 entry;
        f32 facing = 1.0f;
    };
    Note* FindOrAdd(const void* kind, int32 state);
    const Note* FindKind(const void* kind, int32 state) const;
    /// Seconds from `elapsed` into `state` to the strike of its chain, -1 for none known.
    f32 ChainStrike(const void* kind, int32 state, f32 elapsed, const Note** striking) const;

    std::vector<Note> m_notes;
    Watched m_watched[kMaxWatched];
};
