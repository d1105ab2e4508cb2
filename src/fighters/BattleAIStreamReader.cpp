#include "fighters/BattleAIStreamReader.h"

#include <algorithm>

void BattleAIStreamReader::Watch(const Sight& sight, f32 dt) {
    if (sight.slot != m_slot || sight.starts < m_starts) {
        Clear();
        m_slot = sight.slot;
        m_starts = sight.starts;
    }
    m_clock += dt;
    const f32 freeBefore = m_free;
    const bool again = sight.inMove && sight.state == m_state && sight.timeInState < m_timeInState;
    m_free = sight.freeFor;
    m_state = sight.state;
    m_timeInState = sight.timeInState;
    if (sight.starts == m_starts && !again) return;
    m_starts = sight.starts;
    ++m_number;
    // Newest last: the oldest drops off once the table is full.
    if (m_seen > kGaps) {
        std::copy(m_last + 1, m_last + kGaps + 1, m_last);
        m_seen = kGaps;
    }
    m_last[m_seen].time = m_clock;
    m_last[m_seen].state = sight.state;
    m_last[m_seen].freeBefore = freeBefore;
    ++m_seen;
}

bool BattleAIStreamReader::IsRhythmic() const {
    if (m_seen <= kGaps) return false;
    f32 shortest = m_last[1].time - m_last[0].time, longest = shortest;
    for (int32 i = 1; i <= kGaps; ++i) {
        const f32 gap = m_last[i].time - m_last[i - 1].time;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    if (longest - shortest > kRhythmSlack || longest > kLongestGap) return false;
    // A stream that has stopped (the opponent struck, or walking off) is over.
    return m_clock - m_last[kGaps].time <= longest + kRhythmSlack;
}

bool BattleAIStreamReader::IsEager() const {
    if (m_seen <= kGaps || m_free > kEagerFree) return false;
    int32 moves[kGaps + 1];
    int32 kinds = 0;
    for (const Start& s : m_last) {
        if (s.freeBefore > kEagerFree) return false;
        if (std::find(moves, moves + kinds, s.state) == moves + kinds) moves[kinds++] = s.state;
    }
    return kinds <= kEagerMoves;
}

f32 BattleAIStreamReader::GetGap() const {
    if (m_seen < 2) return 0.0f;
    return (m_last[m_seen - 1].time - m_last[0].time) / f32(m_seen - 1);
}

f32 BattleAIStreamReader::NextStartIn() const {
    if (m_seen < 2) return 0.0f;
    return std::max(0.0f, m_last[m_seen - 1].time + GetGap() - m_clock);
}

void BattleAIStreamReader::Clear() { *this = BattleAIStreamReader(); }
