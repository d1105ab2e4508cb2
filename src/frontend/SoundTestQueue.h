#pragma once

#include "core/tbTypes.h"

/// What the sound test plays after a song: the play mode, the song playing, the one the run
/// began with and, in the shuffled modes, the play order. It knows the list only by its
/// length; random draws come from the engine's stream.
class SoundTestQueue {
public:
    enum Mode : int32 {
        kMode_LoopSingle = 0,
        kMode_PlaySingle = 1,
        kMode_PlayAllInOrder = 2,
        kMode_PlayAllShuffle = 3,
        kMode_RepeatAll = 4,
        kMode_RepeatAllShuffled = 5,
        kModeCount = 6,
    };
    static constexpr int32 kMaxSongs = 2048;

    /// The string key naming `mode` (null outside 0..5).
    static const char* GetModeKey(int32 mode);
    static bool IsShuffleMode(int32 mode) { return mode == kMode_PlayAllShuffle || mode == kMode_RepeatAllShuffled; }

    /// Begins a run of `mode` at song `index` of a list of `count` songs.
    void Start(int32 mode, int32 index, int32 count);
    /// Back to the run's first song (order position 0, reshuffled in the shuffle modes).
    void Restart();
    /// Whether the mode plays another song after the current one.
    bool HasNext() const;
    /// Moves to the next song; at the end of an ordered run the list ends instead.
    void Next();
    /// Shuffles the order: 2 x count random swaps, then the current song to the front.
    void Shuffle();

    int32 GetMode() const { return m_mode; }
    int32 GetCurrent() const { return m_current; }
    int32 GetFirstPlayed() const { return m_firstPlayed; }
    int32 GetCount() const { return m_count; }
    int32 GetPosition() const { return m_position; }
    int32 GetOrder(int32 position) const;
    bool HasListEnded() const { return m_listEnded; }
    void ClearListEnded() { m_listEnded = false; }

private:
    int32 m_order[kMaxSongs] = {};
    int32 m_count = 0;
    int32 m_position = 0;
    int32 m_mode = kMode_LoopSingle;
    int32 m_current = 1;
    int32 m_firstPlayed = 1;
    bool m_listEnded = false;
};
