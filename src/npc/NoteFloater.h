#pragma once

#include "core/tbTypes.h"

class NPCEntity;

/// The notes a performing NPC floats from its "note_point" while its song plays: one every
/// 16/60 s, with a longer rest after every fourth, drifting back over its shoulder (forward
/// while "music2" plays). Also steps its dance through "music1" to "music<n>" as each runs out.
struct NoteFloater {
    static constexpr f32 kGap = 16.0f / 60.0f;
    static constexpr f32 kLongGap = 64.0f / 60.0f;
    static constexpr int32 kDanceLoops = 8;

    /// A new song: the first note comes after one short gap.
    void Restart() {
        m_timer = kGap;
        m_count = 0;
    }
    /// Counts down by `dt` and floats a note of `palette` when the gap ran out.
    void Update(NPCEntity& npc, f32 dt, int32 palette);
    /// Plays a random one of "music1" to "music<danceCount>" (restarted) and restarts the notes.
    void StartDance(NPCEntity& npc, int32 danceCount);
    /// The dance that ran out of loops moves on to the next, the last back to the first.
    static void StepDance(NPCEntity& npc, int32 danceCount);

    f32 m_timer = 0.0f;
    uint8 m_count = 0;
};
