#pragma once

#include "core/tbTypes.h"
#include "versus/BattleSettings.h"

class gkEnv;

/// What each roulette rule does to a match. A rule changes the set-up when it is drawn (stock,
/// clock, items, gems, hazards) and, while its match runs, the match itself through the session's
/// modifier flags, the arena's pace and the fighters' displays. Everything it changed goes back
/// when the rule is cleared or the match ends. The rule table of docs/versus-items.md lists them.
class BattleRouletteEffects {
public:
    /// A rule's changes to the set-up record: -1 (or an empty mask) leaves a field alone.
    struct SetupChange {
        int32 stock = -1;
        /// Minutes; 0 leaves the clock alone, -1 unlimited.
        f32 timeLimit = 0.0f;
        int32 suddenDeath = -1;
        int32 gems = -1;
        /// The battle item rows the rule keeps in play (bit = row); 0 leaves the items alone.
        uint32 itemRows = 0;
        bool noItems = false;
        bool noHazards = false;
    };
    /// A rule's changes to its running match.
    struct MatchChange {
        /// A session modifier flag set while the match runs (-1 none).
        int32 sessionFlag = -1;
        /// The arena's pace (1 as it is).
        f32 pace = 1.0f;
        bool hideDisplays = false;
        bool quickRespawn = false;
    };
    /// Every rule's row, record 0 (no rule) changing nothing; a rule outside the table is record 0.
    static const SetupChange& GetSetupChange(int32 rule);
    static const MatchChange& GetMatchChange(int32 rule);
    /// The game mode a rule's match is decided by: treasure (gems) or survival (stocks).
    static int32 GetDecidingMode(int32 rule);

    /// The set-up takes the rule's changes, after those of the rule before it went back.
    static void ApplySetup(int32 rule);
    /// Puts back what the last applied rule changed and nobody changed since.
    static void RestoreSetup();
    /// The options as they would be with that put back (and the hazard option through
    /// `hazards`), for what must not keep a rule's changes, such as the save.
    static BattleSettings::Options WithoutRule(const BattleSettings::Options& options, int32* hazards);

    /// The match of `rule` starts on `env`: the modifier flag goes up, the displays hide.
    void Start(gkEnv* env, int32 rule);
    /// Keeps the arena's pace while nothing else slows or freezes it.
    void Update(gkEnv* env);
    /// The match is over: the flag, the pace and the displays as they were.
    void End(gkEnv* env);
    int32 GetRule() const { return m_rule; }
    bool HidesDisplays() const { return GetMatchChange(m_rule).hideDisplays; }

    /// The session modifier flags the rules use.
    static constexpr int32 kFlag_Giant = 185, kFlag_WildKnockback = 173, kFlag_Wind = 250, kFlag_DropAllGems = 251,
                           kFlag_HeavyDamage = 73;

private:
    int32 m_rule = 0;
    bool m_flagWasSet = false;
    bool m_displayWasOn = true;
    bool m_paceSet = false;
};
