#pragma once

#include "core/tbTypes.h"

class BattleManager;

/// How a versus match runs from its line-up to its result, driven by the battle manager each
/// frame: the fight starts when the line-up ends, the mode's end rule is checked while it is
/// fought, the final blow is shown slowed (state 6), the won match is held a moment (state 7),
/// and the game moves on to the tally or, in the story kind, to where the run goes next.
/// docs/versus-match.md describes the rules.
class BattleMatchFlow {
public:
    /// The team or slot keys a match tells apart, and the slots it follows: one per battle slot.
    static constexpr int32 kKeyMax = 8;
    /// The manager's state words this flow sets.
    static constexpr int32 kState_Setup = 0, kState_LineUp = 1, kState_Fighting = 2, kState_SuddenDeath = 3;
    /// The final blow plays slowed for this long (real seconds) at this speed, and the won match
    /// stands this long before the game leaves the arena.
    static constexpr f32 kFinalBlowTime = 1.5f, kFinalBlowSpeed = 0.3f, kWonHoldTime = 3.0f;
    /// The stage defaults by the stage's size class (small, medium, large): minutes and gems.
    static constexpr f32 kDefaultMinutes[3] = {3.0f, 4.0f, 5.0f};
    static constexpr int32 kDefaultGemGoal[3] = {10, 15, 20};
    /// The gem setting's factor codes and what they multiply the stage's goal by.
    static constexpr int32 kGemFactorFirst = 30, kGemFactorLast = 32;
    static constexpr f32 kGemFactors[3] = {0.5f, 1.5f, 2.0f};
    /// A target match with no time of its own runs this long.
    static constexpr f32 kTargetMinutes = 2.0f;
    /// Sudden death has a clock of its own, this long (seconds), shown as the match clock; when
    /// it runs out the tied fighters still standing share a draw, so a sudden death where nobody
    /// reaches anybody still ends.
    static constexpr f32 kSuddenDeathTime = 60.0f;
    /// A treasure match drops a gem this high over the respawner farthest from the fighters this
    /// often while it is fought, unless the arena has gem spawners of its own (an endless
    /// spawner manager, this actor type).
    static constexpr f32 kGemDropInterval = 2.5f, kGemDropRaise = 2.0f;
    static constexpr int32 kGemSpawnerTypeKey = 299;

    /// What ends the match.
    enum Rule : int32 {
        /// Never ends by itself: practice, the developer gyms, a story boss's own stage.
        kRule_None = 0,
        kRule_Survival,
        kRule_Treasure,
        kRule_Targets,
    };

    /// The match's rules from the set-up, for the arena in `gameState`: the rule, the time
    /// limit, the treasure goal and every playing slot's stock (set before the lives are dealt).
    void Begin(BattleManager& manager, int32 gameState);
    void Update(BattleManager& manager, f32 dt);

    Rule GetRule() const { return m_rule; }

    /// The treasure goal of `gemSetting` on a stage of `sizeClass` (-1 an arena outside the
    /// stage table, which plays as a small one).
    static int32 ResolveGemGoal(int32 gemSetting, int32 sizeClass);
    /// The time limit in minutes of `setting` (0 the stage's default, below 0 none) on a stage of
    /// `sizeClass`; 0 means none.
    static f32 ResolveMinutes(f32 setting, int32 sizeClass);

private:
    /// The team or slot key of every slot still in the match and whether it has one to decide:
    /// true with the winning keys when the rule's end has come; `lastStanding` when it came
    /// because the other sides ran out of lives.
    bool FindDecided(const BattleManager& manager, int32* winners, int32* count, bool* lastStanding) const;
    /// The keys leading when time runs out.
    int32 FindLeaders(const BattleManager& manager, int32* leaders) const;
    /// A key's standing when time runs out: gems, the target score, or the lives left.
    int32 GetStanding(const BattleManager& manager, int32 key) const;
    bool IsSlotOut(const BattleManager& manager, int32 slot) const;
    /// Notes the frame on which each slot went out of lives (a slot that is back in the match,
    /// revived or given a life, is in again).
    void NoteOuts(const BattleManager& manager);
    /// Whether key `a` places ahead of key `b` at the end: the better standing, and between equal
    /// standings the side that stayed in the match longer.
    bool PlacesAhead(const int32* standing, const int32* outFrame, int32 a, int32 b) const;
    /// The frame on which the last slot of a key went out; kStillIn while one of them plays on.
    int32 GetKeyOutFrame(const BattleManager& manager, int32 key) const;
    void EnterFinalBlow(BattleManager& manager, const int32* winners, int32 count);
    void EnterSuddenDeath(BattleManager& manager, const int32* leaders, int32 count);
    void EnterWon(BattleManager& manager);
    void Leave(BattleManager& manager);
    void DropGem(BattleManager& manager);
    void SetState(BattleManager& manager, int32 state);

    static constexpr int32 kStillIn = 0x7FFFFFFF;

    Rule m_rule = kRule_None;
    f32 m_stateTime = 0.0f;
    f32 m_gemTimer = 0.0f;
    int32 m_winners[kKeyMax] = {};
    int32 m_winnerCount = 0;
    /// The last standing won: the winners lose it again if they too are out once the final blow
    /// has played (both sides knocked out in one exchange is a draw).
    bool m_wonByStanding = false;
    /// The keys tied when sudden death began.
    int32 m_tied[kKeyMax] = {};
    int32 m_tiedCount = 0;
    /// The frames the flow has run, and the frame on which each slot went out (-1 in the match).
    int32 m_frame = 0;
    int32 m_outFrame[kKeyMax] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool m_left = false;
};
