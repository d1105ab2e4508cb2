#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbEnv;
class tbSpawnPoint;

/// What a spawn point asks the game's factory for: the screen, the point, its entity type and
/// its placed values.
struct tbEntitySpawn {
    tbEnv* env = nullptr;
    tbSpawnPoint* point = nullptr;
    uint32 type = 0;
    tbVector3 position;
    tbVector3 creation;  ///< the point's creation vector, as placed
    f32 creationFloat = 0.0f;
    uint32 layerIndex = 0;
    int32 reserved = 0;
};

/// The game's side of spawning: turns a spawn point's entity type into an actor. The engine
/// calls it and never adds the actor itself; the game installs its factory at start.
class tbEntityFactory {
public:
    typedef tbActor* (*CreateFn)(const tbEntitySpawn& spawn);

    /// Installs the game's factory (null removes it); the engine never owns the function.
    static void SetCreateFunction(CreateFn fn) { s_create = fn; }
    static CreateFn GetCreateFunction() { return s_create; }
    /// Null without an installed factory or when the factory makes nothing.
    static tbActor* Create(const tbEntitySpawn& spawn);

private:
    static CreateFn s_create;
};
