#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbEnv;
class tbSpawnPoint;

/// The game's side of spawning: turns a spawn point's entity type into an actor. The engine
/// calls it and never adds the actor itself; the game installs its factory at start.
class tbEntityFactory {
public:
    typedef tbActor* (*CreateFn)(tbEnv* env, tbSpawnPoint* point, uint32 type, const tbVector3& position,
                                 const tbVector3& creation, f32 creationFloat, uint32 layerIndex, int32 reserved);

    /// Installs the game's factory (null removes it); the engine never owns the function.
    static void SetCreateFunction(CreateFn fn) { s_create = fn; }
    static CreateFn GetCreateFunction() { return s_create; }
    /// Null without an installed factory or when the factory makes nothing.
    static tbActor* Create(tbEnv* env, tbSpawnPoint* point, uint32 type, const tbVector3& position,
                           const tbVector3& creation, f32 creationFloat, uint32 layerIndex, int32 reserved);

private:
    static CreateFn s_create;
};
