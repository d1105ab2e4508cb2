#pragma once

#include "core/tbTypes.h"

/// Reads an opponent who attacks in a stream. A person hammering one button does so in either
/// of two ways: its moves begin at a steady rhythm (the same time between starts, again and
/// again), or, where each move lasts longer than the taps come, it begins the same move or two
/// again each time it is free, within a tap of being free. A computer, whose thinks come at
/// random times and which mixes its moves up, seldom does either. The distance the moves start
/// from is no part of it: a person tapping as they walk in starts from ever nearer, and one whose
/// tap carries them (a dash, a lunge) from wherever it left them. Once read, the stream says when
/// the next move is due (the rhythm's next beat, or as soon as the opponent is free), so the
/// brain can strike in the gap before it and parry it as it comes rather than react to each one.
class BattleAIStreamReader {
public:
    /// Starts that must keep to the stream, and how far apart a rhythm's gaps may lie (seconds).
    static constexpr int32 kGaps = 3;
    static constexpr f32 kRhythmSlack = 0.02f;
    /// A rhythm slower than this is no stream: there is time to react to each move.
    static constexpr f32 kLongestGap = 0.9f;
    /// An eager opponent begins each move within this of being free, and no more than this many
    /// different moves among the starts read.
    static constexpr f32 kEagerFree = 0.25f;
    static constexpr int32 kEagerMoves = 2;

    /// What a brain sees of the opponent it reads in one update.
    struct Sight {
        /// Its slot (a new one starts the reading over).
        int32 slot = -1;
        /// How many moves it has begun from a free state so far (a count that went back starts
        /// the reading over).
        int32 starts = 0;
        /// The state it is in, how long it has been in it, and whether that is a move of its own.
        int32 state = -1;
        f32 timeInState = 0.0f;
        bool inMove = false;
        /// How long it has been free to act (0 in a move).
        f32 freeFor = 0.0f;
    };
    /// One update of `dt` seconds. A move begun again before it is over (its state entered
    /// anew, a tap that restarts the swing) is a start of its own as well.
    void Watch(const Sight& sight, f32 dt);
    /// Whether the watched opponent attacks in a stream now: its last starts kept to one and
    /// the next is not yet overdue.
    bool IsSteady() const { return IsRhythmic() || IsEager(); }
    /// A stream at a steady rhythm: the time of its next start is known.
    bool IsRhythmic() const;
    /// A stream of the same moves begun as soon as the opponent is free.
    bool IsEager() const;
    /// The rhythm's gap between starts (the mean of the last ones; 0 before any).
    f32 GetGap() const;
    /// Seconds until the rhythm's next start is due (0 once it is due).
    f32 NextStartIn() const;
    /// How many starts the reading has seen: a new number each time a move begins, so an
    /// answer can be drawn once a gap.
    int32 GetStartNumber() const { return m_number; }
    int32 GetSlot() const { return m_slot; }
    void Clear();

private:
    int32 m_slot = -1;
    int32 m_starts = 0;
    int32 m_number = 0;
    f32 m_clock = 0.0f;
    /// How long the opponent had been free at the last update, and its state and time in it then.
    f32 m_free = 0.0f;
    int32 m_state = -1;
    f32 m_timeInState = 0.0f;
    /// The last starts, newest last: when, in which state, and after how long free.
    struct Start {
        f32 time = 0.0f;
        int32 state = -1;
        f32 freeBefore = 0.0f;
    };
    Start m_last[kGaps + 1];
    int32 m_seen = 0;
};
