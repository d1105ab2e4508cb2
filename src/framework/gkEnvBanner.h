#pragma once

#include "scene/tbComponent.h"

/// The level intro banner as the gameplay screen sees it: a component of the screen that
/// reports when its display time has run out.
class gkEnvBanner : public tbComponent {
public:
    virtual bool IsDone() const = 0;
    /// Keeps the banner from showing.
    virtual void Suppress() = 0;
    /// Lets a banner that waits for the screen (the reaper's intro) run.
    virtual void Release() = 0;
    /// Called each frame while a hero is still entering the level: a held banner waits for
    /// that hero (the reaper sits until the player stands him up) without giving up on him.
    virtual void KeepWaiting() {}
    /// Where the banner stands: from the screen's centre, or from the actor it follows.
    virtual void SetOffset(f32 x, f32 y, f32 z) = 0;
    virtual void SetVisible(bool visible) = 0;
    /// How long the banner shows, in seconds; a banner of fixed length ignores it.
    virtual void SetDuration(f32 seconds) { (void)seconds; }
    /// A steady banner does not blink; one that cannot blink ignores it.
    virtual void SetBlink(bool on) { (void)on; }
};
