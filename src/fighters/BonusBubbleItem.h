#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class btPlayer;

/// The bonus bubble: it holds a knocked-out fighter in the small form until it bursts, and then
/// releases it, revived or not. Its float, its pop by hits and its look are not built yet (logged
/// once); the holding and the release are.
class BonusBubbleItem : public tbActor {
public:
    BonusBubbleItem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// Takes the fighter in: it is held in the bubble state.
    void Trap(btPlayer* fighter);
    /// Lets the held fighter go (a revived one flies on as a fairy) and leaves.
    void Burst(bool revived);
    btPlayer* GetHeld() const;

private:
    static bool s_told;
    tbActorRef m_held;
};
