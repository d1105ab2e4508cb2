#pragma once

#include "core/tbTypes.h"

/// How skilled a computer brain is in each of the things it does: 0 gives a beginner's figures
/// and 1 the best, and a level may sit below 0 where it is slower still. The levels differ in
/// each by a column of their own, since some make a level much stronger than others do (its
/// reaction time most of all, and a lesser caution rather than a greater one).
struct BattleAISkills {
    /// How quickly it thinks again and sees a threat or an opening.
    f32 reaction = 0.0f;
    /// How soon it sees an opponent go off the arena and makes for the ledge it must come back
    /// by, between two thinks; 0 for a brain that does not guard the ledge at all.
    f32 guard = 0.0f;
    /// How near its travel comes to the point it aims for.
    f32 aim = 0.0f;
    /// How often it parries a threat it sees coming.
    f32 parry = 0.0f;
    /// How little noise there is in its choice of target and row.
    f32 choice = 0.0f;
    /// How cautious it is: how much it weighs whether a row lands before the target can answer,
    /// and how seldom it swings at a near miss.
    f32 caution = 0.0f;
    /// How often it keeps outside a free opponent's reach or fights up close.
    f32 stance = 0.0f;
    /// How often it takes an opening.
    f32 openings = 0.0f;
    /// How short its pause between two rows, and how often it jumps a low shot.
    f32 pace = 0.0f;
    /// Everything else: the rows' own skill gates, the items, the reach checks.
    f32 general = 0.0f;
    /// How well it reads the first exchange with an opponent: whether its parries against a
    /// move are judged by how far off the move was started.
    f32 exchange = 0.0f;
    /// How well it reads an opponent attacking in a stream (moves begun at a steady rhythm, or
    /// again as soon as it is free): the share of the stream's gaps it strikes in and of its moves
    /// it parries; 0 for a brain that does not read one.
    f32 stream = 0.0f;

    /// The skills of computer level `level` (1 to 9; clamped).
    static const BattleAISkills& ForLevel(int32 level);
};
