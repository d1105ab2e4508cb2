#pragma once

#include "core/tbTypes.h"

/// The manager of the versus target-practice mode as the rest of the game sees it: effects
/// ask whether it runs (`g_targetPracticeManager` is set while it does), and targets score
/// through it for the player who broke them.
class gkEnvTargetPractice {
public:
    static constexpr int32 kMaxPlayers = 8;
    /// What every target's own score is multiplied by.
    static constexpr int32 kTargetScore = 50;

    virtual ~gkEnvTargetPractice() = default;

    /// The factor a target's score is multiplied by now (1 at the start of a match).
    int32 GetScoreFactor() const { return m_scoreFactor; }
    void SetScoreFactor(int32 factor) { m_scoreFactor = factor; }
    /// A broken target's worth now: the target score times the current factor.
    int32 GetTargetWorth() const { return kTargetScore * m_scoreFactor; }
    /// Adds to the player's match score; a player index outside the match's slots scores nothing.
    void AddScore(int32 playerIndex, int32 points);
    int32 GetScore(int32 playerIndex) const;
    /// How many times the player scored: the targets it broke.
    int32 GetTargetsHit(int32 playerIndex) const;
    /// A spawn warning runs: the match holds its own target spawns for this long.
    static constexpr f32 kWarningHold = 6.0f;
    void HoldForWarning() { m_holdTime = kWarningHold; }
    f32 GetHoldTime() const { return m_holdTime; }

private:
    f32 m_holdTime = 0.0f;
    int32 m_scoreFactor = 1;
    int32 m_scores[kMaxPlayers] = {};
    int32 m_targetsHit[kMaxPlayers] = {};
};

/// Set by the target-practice manager while that mode runs, null otherwise.
extern gkEnvTargetPractice* g_targetPracticeManager;
