#pragma once

#include "core/tbTypes.h"

/// Reads an opponent who attacks in a stream: one whose moves begin at a steady rhythm (the
/// same time between starts, again and again). A person hammering one button does that; a
/// computer, whose thinks come at random times, seldom does. The distance the moves start from
/// is no part of it: a person tapping as they walk in starts from ever nearer, and one whose
/// tap carries them (a dash, a lunge) from wherever it left them. Once read,
/// the stream says when the next move is due, so the brain can strike in the gap before it and
/// parry it as it comes rather than react to each one.
class BattleAIStreamReader {
public:
    /// Starts that must keep the rhythm, and how far apart their gaps may lie (seconds).
    static constexpr int32 kGaps = 3;
    static constexpr f32 kRhythmSlack = 0.02f;
    /// A rhythm slower than this is no stream: there is time to react to each move.
    static constexpr f32 kLongestGap = 0.9f;

    /// One update of `dt` seconds watching the opponent in `slot`: `starts` is how many moves
    /// it has begun from a free state so far. A new slot (or a count that went back) starts the
    /// reading over.
    void Watch(int32 slot, int32 starts, f32 dt);
    /// Whether the watched opponent attacks in a stream now: its last starts kept the rhythm
    /// and the next is not yet overdue.
    bool IsSteady() const;
    /// The rhythm's gap between starts (the mean of the last ones; 0 before any).
    f32 GetGap() const;
    /// Seconds until the next start is due (0 once it is due).
    f32 NextStartIn() const;
    /// The opponent's count of starts as last seen: a new number each time a move begins, so an
    /// answer can be drawn once a gap.
    int32 GetStartNumber() const { return m_starts; }
    int32 GetSlot() const { return m_slot; }
    void Clear();

private:
    int32 m_slot = -1;
    int32 m_starts = 0;
    f32 m_clock = 0.0f;
    /// The times of the last starts, newest last.
    f32 m_times[kGaps + 1] = {};
    int32 m_seen = 0;
};
