#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "fighters/BattleAIMovementConfig.h"

class BattleAIAttacks;

/// The fighter's own travelling moves (movement kinds 4 to 9) as its computer brain carries them
/// out. Each of the fighter's movement records names the move that performs it: with its first
/// flag, a row of the fighter's attack table by number, else a fighter state that a row of the
/// table performs; the brain presses that row. A record that names neither (a move the fighter
/// plays only from its own hooks) is not carried out. Of a record's values, the first is how far
/// the move carries the fighter across and the second how far up (below 0 down).
class BattleAITravelMoves {
public:
    static constexpr int32 kFirstKind = 4;
    static constexpr int32 kLastKind = 9;
    /// Kind 4 carries the fighter across, kind 5 up (a climb), kind 6 down onto what is below;
    /// the others go by their values: up with a rise, down with a drop (a rise below 0), else
    /// across.
    static constexpr int32 kAcrossKind = 4;
    static constexpr int32 kClimbKind = 5;
    static constexpr int32 kDownKind = 6;
    enum Way : int32 { kWay_None, kWay_Across, kWay_Climb, kWay_Down };

    struct Move {
        int32 kind = 0;
        int32 row = -1;
        f32 across = 0.0f;
        f32 rise = 0.0f;
    };

    /// Reads `records` against the rows of `attacks`; the moves that cannot be carried out are
    /// dropped.
    void Build(const std::vector<BattleAIMovementConfig>& records, const BattleAIAttacks& attacks);
    const std::vector<Move>& GetMoves() const { return m_moves; }
    /// Which way a move takes the fighter (none for one that goes nowhere by its values).
    static Way WayOf(const Move& m) {
        if (m.kind == kAcrossKind) return m.across > 0.0f ? kWay_Across : kWay_None;
        if (m.kind == kClimbKind) return m.rise > 0.0f ? kWay_Climb : kWay_None;
        if (m.kind == kDownKind || m.rise < 0.0f) return kWay_Down;
        if (m.rise > 0.0f) return kWay_Climb;
        return m.across > 0.0f ? kWay_Across : kWay_None;
    }
    /// The first move of `kind` (null for none).
    const Move* Find(int32 kind) const;
    /// The move that climbs best toward a ledge `dx` across (either way) and `dy` above (below 0
    /// when below) whose kind is among `kinds` and whose row `usable` passes; null for none.
    template <typename Usable>
    const Move* FindClimb(f32 dx, f32 dy, const int32* kinds, int32 kindCount, Usable usable) const {
        const Move* best = nullptr;
        for (const Move& m : m_moves) {
            if (WayOf(m) != kWay_Climb || m.rise < dy || !usable(m) || !Lists(kinds, kindCount, m.kind)) continue;
            // One that reaches across far enough, else the one that reaches farthest.
            const bool reaches = m.across + kClimbSlack >= dx;
            const bool bestReaches = best && best->across + kClimbSlack >= dx;
            if (!best || (reaches && !bestReaches) || (reaches == bestReaches && m.rise > best->rise)) best = &m;
        }
        return best;
    }
    /// A climbing move counts as reaching a ledge this much farther across than its own carry.
    static constexpr f32 kClimbSlack = 2.0f;

private:
    static bool Lists(const int32* kinds, int32 count, int32 kind) {
        for (int32 i = 0; i < count; ++i) {
            if (kinds[i] == kind) return true;
        }
        return false;
    }
    std::vector<Move> m_moves;
};
