#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class gkEnv;
class gkEnvPlayer;
class tbActor;
class tbLevel;
class tbSpawnManager;

/// The versus match manager as the gameplay screen and world drive it; its component part is
/// a component of the screen.
class gkEnvBattle : public tbComponent {
public:
    virtual void OnPlayerAdded(gkEnvPlayer* player) = 0;
    virtual void OnPlayerRemoved(gkEnvPlayer* player) = 0;
    virtual void SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) = 0;
    /// The match's no-hazards setting.
    virtual bool IsNoHazards() const = 0;
    /// A versus toggle flipped this switch number; the fighters' navigation hears of it.
    virtual void ReportSwitch(int32 number) { (void)number; }
    /// The match's per-frame update, run by the gameplay world after the layers.
    virtual void UpdateMatch(f32 dt) = 0;
    /// With a negative slot the sudden-death flag; with a slot index, true once the match is
    /// decided while that slot's result entry is clear (it won nothing).
    virtual bool IsSlotInactive(int32 slot) const {
        (void)slot;
        return false;
    }
    /// The match's state word.
    virtual int32 GetBattleState() const { return 0; }
    /// The fight-on flag: set while a round is being fought.
    virtual bool IsFightOn() const { return false; }
    /// The match's result flag (a round has been decided).
    virtual bool HasResult() const { return false; }
    /// The decided round's result entry of a slot (0 to 7), positive for a rewarded slot.
    virtual int32 GetSlotResult(int32 slot) const {
        (void)slot;
        return 0;
    }
    /// The state in which the match shows a decided round, slowed.
    static constexpr int32 kState_Result = 6;
    /// The state of a won match.
    static constexpr int32 kState_Won = 7;
    /// In the result state with the result flag set.
    bool IsShowingResult() const { return GetBattleState() == kState_Result && HasResult(); }
    /// The stage's own events run in this match (a card house's crowd).
    virtual bool AreStageEventsOn() const { return true; }
    /// The set-up's switch that keeps a stage's level enemies in the match; while it is off, a
    /// level enemy placed on a versus stage takes itself away as it is made.
    virtual bool KeepsLevelEnemies() const { return false; }
    /// The flag byte of the stage's background manager.
    virtual bool IsBackgroundFlagSet() const { return false; }
    /// The battle's final-phase flag (false while the game is paused).
    virtual bool IsFinalPhase() const { return false; }
    /// False once the match has ended; pickups still lying about are then collected at once.
    virtual bool IsMatchRunning() const { return true; }
    /// The match respawns fallen fighters quickly: a shorter wait and a faster drop back in.
    virtual bool IsQuickRespawn() const { return false; }
    /// A fighter drops back into the arena, protected for `seconds`, and has landed.
    virtual void OnFighterDropped(gkEnvPlayer* player, f32 seconds) {
        (void)player;
        (void)seconds;
    }
    virtual void OnFighterLanded(gkEnvPlayer* player) { (void)player; }
    /// A slot plays on a stock of lives and `deaths` knock-outs have used it up: its fighter is
    /// out of the match.
    virtual bool IsOutOfLives(int32 slot, int32 deaths) const {
        (void)slot;
        (void)deaths;
        return false;
    }
    /// A team-mate from whom the slot could take a life (-1 none); with `keepsOne` only a
    /// team-mate that still has a life after giving one.
    virtual int32 FindStealTarget(int32 slot, bool keepsOne) const {
        (void)slot;
        (void)keepsOne;
        return -1;
    }
    /// One life moves from the team-mate `from` to the slot; false when it cannot.
    virtual bool TakeLife(int32 slot, int32 from) {
        (void)slot;
        (void)from;
        return false;
    }
    /// The battle ranking's flags of a slot: it leads the others by the mode's margin, or lies
    /// last by it.
    virtual bool IsSlotLeading(int32 slot) const {
        (void)slot;
        return false;
    }
    virtual bool IsSlotTrailing(int32 slot) const {
        (void)slot;
        return false;
    }
    /// What the endless spawners ask of the battle. Whether an entity of the type may appear
    /// at the place now.
    virtual bool CanSpawnAt(int32 type, const tbVector3& position) const {
        (void)type;
        (void)position;
        return true;
    }
    /// How close the leader is to the treasure goal with `gems` more: 0 far, 1 or more when
    /// those gems would decide the match.
    virtual f32 GetGemCloseness(int32 gems) const {
        (void)gems;
        return 0.0f;
    }
    /// The treasure goal of the match; 0 when the rule counts no treasure.
    virtual int32 GetTreasureGoal() const { return 0; }
    /// Match rule (0 treasure, 1 survival, 2 roulette, 3 practice) and battle kind (0
    /// multiplayer, 1 practice, 2 targets, 3 story); -1 when unknown.
    virtual int32 GetMatchRule() const { return -1; }
    virtual int32 GetBattleKind() const { return -1; }
    /// The match's potion switch, drawn at its start.
    virtual bool ArePotionsOn() const { return true; }
    /// Whether the match has started (both of its running flags are set).
    virtual bool HasMatchStarted() const { return true; }
    /// A crushing layer built in a versus arena joins the battle.
    virtual void RegisterCrushingLayer(tbActor* layer) { (void)layer; }
    /// The speed at which the battle stage scrolls (x sideways, y upward); zero on a stage that
    /// holds still.
    virtual tbVector3 GetStageScrollVelocity() const { return tbVector3(); }
};
