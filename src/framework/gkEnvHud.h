#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class gkEnvChallenge;
class gkEnvPlayer;

/// What the gameplay screen asks of a player's HUD; the screen owns one per player slot.
class gkEnvHud {
public:
    virtual ~gkEnvHud() = default;

    virtual void Update(f32 dt) = 0;
    /// Re-reads its player's values into the display.
    virtual void Refresh() = 0;
    /// The actor whose values it shows (the vehicle levels swap the hero for the vehicle).
    virtual void SetTarget(gkEnvPlayer* player) = 0;
    virtual void StartRunTimer(f32 seconds) = 0;
    virtual void SetChallengeManager(gkEnvChallenge* manager) = 0;
    virtual void EnterDemoDisplay() = 0;
    /// One prompt at a time; a HUD without prompts has none open.
    virtual bool HasPromptOpen() const { return false; }
    /// A frozen HUD keeps showing the values it last read from its player.
    virtual void SetFrozen(bool frozen) { (void)frozen; }
    /// The two display flags a scene sets over the HUD: the first hides its read-outs (the
    /// pause menu and the prompts stay), the second freezes them.
    virtual void SetDisplayFlags(bool hidden, bool frozen) {
        (void)hidden;
        SetFrozen(frozen);
    }
    /// Moves every read-out by `shift` from where it was built (a zero shift puts them back).
    virtual void SetShift(const tbVector3& shift) { (void)shift; }
    /// Opens item information prompt `prompt` after `delay` seconds.
    virtual void ShowItemInfoPrompt(int32 prompt, f32 delay) {
        (void)prompt;
        (void)delay;
    }
};
