#pragma once

#include "scene/tbComponent.h"

class gkEnv;
class gkEnvPlayer;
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
    /// The match's per-frame update, run by the gameplay world after the layers.
    virtual void UpdateMatch(f32 dt) = 0;
};
