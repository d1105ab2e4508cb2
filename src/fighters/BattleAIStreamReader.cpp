#include "fighters/BattleAIStreamReader.h"

#include <algorithm>

void BattleAIStreamReader::Watch(int32 slot, int32 starts, f32 dt) {
    if (slot != m_slot || starts < m_starts) {
        Clear();
        m_slot = slot;
        m_starts = starts;
    }
    m_clock += dt;
    if (starts == m_starts) return;
    m_starts = starts;
    // Newest last: the oldest drops off once the table is full.
    if (m_seen > kGaps) {
        std::copy(m_times + 1, m_times + kGaps + 1, m_times);
        m_seen = kGaps;
    }
    m_times[m_seen] = m_clock;
    ++m_seen;
}

bool BattleAIStreamReader::IsSteady() const {
    if (m_seen <= kGaps) return false;
    f32 shortest = m_times[1] - m_times[0], longest = shortest;
    for (int32 i = 1; i <= kGaps; ++i) {
        const f32 gap = m_times[i] - m_times[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    if (longest - shortest > kRhythmSlack || longest > kLongestGap) return false;
    // A stream that has stopped (the opponent struck, or walking off) is over.
    return m_clock - m_times[kGaps] <= longest + kRhythmSlack;
}

f32 BattleAIStreamReader::GetGap() const {
    if (m_seen < 2) return 0.0f;
    return (m_times[m_seen - 1] - m_times[0]) / f32(m_seen - 1);
}

f32 BattleAIStreamReader::NextStartIn() const {
    if (m_seen < 2) return 0.0f;
    return std::max(0.0f, m_times[m_seen - 1] + GetGap() - m_clock);
}

void BattleAIStreamReader::Clear() { *this = BattleAIStreamReader(); }
