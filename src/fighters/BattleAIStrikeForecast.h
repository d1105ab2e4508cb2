#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class btPlayer;
class tbAnimComponent;
class CombatCore;

/// When an opponent's own move will strike, read ahead in the frames of the sequence it plays,
/// as a player reads a swing from its wind-up: each frame's attack boxes are the rectangle nodes
/// its combat core builds them from. A sequence's boxes are read once and kept (a brain keeps
/// one forecast, for the opponents of one match).
class BattleAIStrikeForecast {
public:
    /// The attack box slots read per frame.
    static constexpr int32 kMaxBoxes = 2;

    /// Seconds from now to the first frame, within `horizon`, whose attack box meets the box
    /// (`centre`, `half`), the attacker moving on at its body's velocity; below 0 for none.
    f32 TimeToStrike(const btPlayer* attacker, const tbVector3& centre, const tbVector3& half, f32 horizon);
    /// Whether the attacker's sequence has attack frames at all (a move whose strike is not in
    /// its frames, a dash of the whole body, is read another way), and whether any lie ahead
    /// within `horizon` (none: the move is over bar its recovery).
    bool HasStrikeFrames(const btPlayer* attacker);
    bool HasStrikeAhead(const btPlayer* attacker, f32 horizon);
    /// Seconds until a sequence played once ends (`horizon` for one that loops or ends later).
    f32 TimeToEnd(const btPlayer* attacker, f32 horizon);
    void Clear() { m_sequences.clear(); }

private:
    struct FrameBoxes {
        f32 duration = 0.0f;
        int32 count = 0;
        /// In the sprite's own units (unturned, unscaled).
        tbVector3 centre[kMaxBoxes];
        tbVector3 half[kMaxBoxes];
    };
    struct Sequence {
        const void* bundle = nullptr;
        uint32 hash = 0;
        bool strikes = false;
        std::vector<FrameBoxes> frames;
    };
    const Sequence* Find(const tbAnimComponent* anim, const CombatCore& core);
    /// Walks the frames from the current one for `horizon` seconds; `visit` gets each frame's
    /// boxes and the seconds until it shows, and ends the walk by returning true.
    template <typename Visit>
    static bool Walk(const tbAnimComponent* anim, const Sequence& sequence, f32 horizon, Visit visit);

    std::vector<Sequence> m_sequences;
};
