#include "frontend/SoundTestQueue.h"

#include "core/tbTypes.h"
#include "math/tbRandom.h"

namespace {

constexpr const char* kModeKeys[] = {"soundTest_LoopSingle",     "soundTest_PlaySingle", "soundTest_PlayAllInOrder",
                                     "soundTest_PlayAllShuffle", "soundTest_RepeatAll",  "soundTest_RepeatAllShuffled"};
static_assert(TB_ARRAY_SIZE(kModeKeys) == SoundTestQueue::kModeCount, "a key per play mode");

}  // namespace

const char* SoundTestQueue::GetModeKey(int32 mode) {
    return (mode >= 0 && mode < kModeCount) ? kModeKeys[mode] : nullptr;
}

void SoundTestQueue::Start(int32 mode, int32 index, int32 count) {
    m_mode = (mode >= 0 && mode < kModeCount) ? mode : kMode_LoopSingle;
    m_count = count < 0 ? 0 : (count > kMaxSongs ? kMaxSongs : count);
    m_current = m_firstPlayed = index;
    m_position = 0;
    m_listEnded = false;
    if (IsShuffleMode(m_mode)) Shuffle();
}

void SoundTestQueue::Restart() {
    m_current = m_firstPlayed;
    m_position = 0;
    m_listEnded = false;
    if (IsShuffleMode(m_mode)) Shuffle();
}

int32 SoundTestQueue::GetOrder(int32 position) const {
    return (position >= 0 && position < m_count) ? m_order[position] : -1;
}

bool SoundTestQueue::HasNext() const {
    if (m_count <= 0) return false;
    switch (m_mode) {
        case kMode_PlayAllInOrder: return (m_current + 1) % m_count != m_firstPlayed;
        case kMode_PlayAllShuffle: return m_position + 1 < m_count;
        case kMode_RepeatAll:
        case kMode_RepeatAllShuffled: return true;
        default: return false;
    }
}

void SoundTestQueue::Next() {
    if (m_count <= 0) {
        m_listEnded = true;
        return;
    }
    switch (m_mode) {
        case kMode_PlayAllInOrder: {
            const int32 next = (m_current + 1) % m_count;
            if (next == m_firstPlayed) {
                m_listEnded = true;
            } else {
                m_current = next;
            }
            break;
        }
        case kMode_PlayAllShuffle:
            if (m_position + 1 < m_count) {
                m_current = m_order[++m_position];
            } else {
                m_listEnded = true;
            }
            break;
        case kMode_RepeatAll: m_current = (m_current + 1) % m_count; break;
        case kMode_RepeatAllShuffled:
            if (m_position + 1 < m_count) {
                m_current = m_order[++m_position];
            } else {
                // A new round: a random song first, then the rest reshuffled behind it.
                m_current = int32(tbRandom::Next() % uint32(m_count));
                Shuffle();
            }
            break;
        default: m_listEnded = true; break;
    }
}

void SoundTestQueue::Shuffle() {
    m_position = 0;
    if (m_count <= 0) return;
    for (int32 i = 0; i < m_count; ++i) m_order[i] = i;
    for (int32 i = 0; i < 2 * m_count; ++i) {
        const int32 a = int32(tbRandom::Next() % uint32(m_count));
        const int32 b = int32(tbRandom::Next() % uint32(m_count));
        if (a == b) continue;
        const int32 swap = m_order[a];
        m_order[a] = m_order[b];
        m_order[b] = swap;
    }
    for (int32 i = 0; i < m_count; ++i) {
        if (m_order[i] != m_current) continue;
        m_order[i] = m_order[0];
        m_order[0] = m_current;
        break;
    }
}
