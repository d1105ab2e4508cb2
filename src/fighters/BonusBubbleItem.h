#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class btPlayer;

/// The bonus bubble: it holds a knocked-out fighter in the small form until it bursts, and then
/// releases it, revived or not. It has no float, no pop by hits and no look of its own: how a
/// bubble moves, what breaks it and how it is drawn are defined nowhere, so whoever made it
/// decides when it bursts.
class BonusBubbleItem : public tbActor {
public:
    BonusBubbleItem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// Takes the fighter in: it is held in the bubble state.
    void Trap(btPlayer* fighter);
    /// Lets the held fighter go (a revived one flies on as a fairy) and leaves.
    void Burst(bool revived);
    btPlayer* GetHeld() const;

private:
    tbActorRef m_held;
};
