#pragma once

#include "scene/tbComponent.h"

class gkEnvHud;
class gkEnvPlayer;
class tbLevel;
class tbSpawnManager;

/// The challenge run manager as the gameplay screen and world drive it: a component of the
/// screen.
class gkEnvChallenge : public tbComponent {
public:
    virtual void SetupLevel(tbSpawnManager* spawnManager, tbLevel* level) = 0;
    virtual void AddPlayer(gkEnvPlayer* player) = 0;
    virtual void SetHUD(gkEnvHud* hud) = 0;
    /// The challenge's title for the intro banner.
    virtual const char* GetTitleText() const = 0;
    /// The stage was cleared.
    virtual void ShowClear() = 0;
    virtual void Fail() = 0;
    virtual int32 GetAttemptCount() const = 0;
    /// Positive once the challenge has recorded where a second player starts (in the session's
    /// player record 1); 0 or less while it has not.
    virtual int32 GetSecondStart() const = 0;
    /// The step the gameplay world runs while it holds the level for the challenge.
    virtual void UpdateHeld(f32 dt) = 0;
    /// The number the challenge hands to the level's boss (how far into its fight it starts);
    /// 0 for none.
    virtual f32 GetBossValue() const { return 0.0f; }
};
