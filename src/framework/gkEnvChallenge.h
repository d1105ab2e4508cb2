#pragma once

#include "scene/tbComponent.h"

class gkEnvHud;
class gkEnvPlayer;
class tbLevel;
class tbSpawnManager;

/// The challenge run manager as the gameplay screen, the world and the level's objects drive
/// it: a component of the screen.
class gkEnvChallenge : public tbComponent {
public:
    /// Reads the rules of the current state from the level's challenge points (or the level's
    /// own properties) once the level and its spawn points are loaded.
    virtual void LoadRules(tbSpawnManager* spawnManager, tbLevel* level) = 0;
    /// Every player the screen adds passes through here: health, magic, disabled moves and
    /// sub-weapons of the rules.
    virtual void ApplyToPlayer(gkEnvPlayer* player) = 0;
    virtual void SetHUD(gkEnvHud* hud) = 0;
    /// The localized text of the intro banner for the rules' goal.
    virtual const char* GetIntroText() = 0;
    /// The stage was cleared; `celebrate` has the players celebrate.
    virtual void ShowClear(bool celebrate = true) = 0;
    virtual void ShowFailure() = 0;
    virtual int32 GetAttemptCount() const = 0;
    /// Positive once the challenge has recorded where a second player starts (in the session's
    /// player record 1); 0 or less while it has not.
    virtual int32 GetSecondStart() const = 0;
    /// The step the gameplay world runs while it holds the level for the challenge.
    virtual void UpdateHeld(f32 dt) = 0;
    /// The number the challenge hands to the level's boss (how far into its fight it starts);
    /// 0 for none.
    virtual f32 GetBossValue() const { return 0.0f; }
    /// 0 fly-in, 1 standing, 2 the level's ordinary start.
    virtual int32 GetStartKind() const { return 2; }
    virtual bool HasTimeLimit() const { return false; }
    /// The time limit less the clock, at least 0.
    virtual f32 GetTimeRemaining() const { return 0.0f; }
    /// Moves the clock back by `seconds` (a collected clock item).
    virtual void AddTime(f32 seconds) { (void)seconds; }
    /// Level-placed enemies destroyed.
    virtual void AddKills(int32 count) { (void)count; }
    virtual bool CanEnemiesDrop() const { return true; }
    /// A defeated boss stops the clock.
    virtual void StopClock() {}
    /// A player leaves the screen (deleted or handed on): the rules keep no pointer to him.
    virtual void OnPlayerRemoved(gkEnvPlayer* player) { (void)player; }
};
