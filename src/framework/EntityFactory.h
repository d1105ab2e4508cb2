#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class EntityCreateArgs;
class gkEnvPlayer;
class tbActor;
class tbEnv;
class tbSpawnPoint;
struct EntityRequest;
struct EntityTypeRow;

/// Turns a level's entity type id into a newly built object. The type table says which class
/// an id builds and with which arguments; each class is built by a creator that the code of
/// that class registers under the class's name. The caller owns the new object and adds it to
/// its screen (only a co-op second hero is added here).
class EntityFactory {
public:
    static constexpr int32 kHeroTypeCount = 4;
    /// Type key of an object that a managed endless spawner stands in for.
    static constexpr int32 kRedirectTypeKey = 300;
    /// Type key of the co-op second hero.
    static constexpr int32 kSecondHeroTypeKey = 1;
    /// The second co-op hero starts this far left of the first.
    static constexpr f32 kSecondHeroOffset = 2.0f;
    /// In the states that start co-op heroes apart, the first stands this far right.
    static constexpr f32 kCoopStartShift = 1.6f;

    using CreateFn = tbActor* (*)(const EntityCreateArgs& args);
    /// (screen, spawn point, position, extents, player index); the hero as the player the
    /// screen keeps, whose actor is the hero itself.
    using HeroCreateFn = gkEnvPlayer* (*)(tbEnv* env, tbSpawnPoint* point, const tbVector3& position,
                                          const tbVector3& extents, int32 playerIndex);

    /// What the factory needs from the gameplay screen. Install sets the ones the current
    /// gameplay screen answers; unset entries answer as a stage screen that keeps no players.
    struct ScreenHooks {
        /// The screen's mode (0 stage ... 6 cinematic).
        int32 (*getMode)(tbEnv* env) = nullptr;
        void (*setCoop)(tbEnv* env) = nullptr;
        /// The challenge's recorded second start; 0 or less when there is none.
        int32 (*getChallengeSecondStart)(tbEnv* env) = nullptr;
        /// Registers a hero with the screen; `force` for a hero the screen did not see built.
        void (*registerPlayer)(tbEnv* env, gkEnvPlayer* player, bool force) = nullptr;
    };

    /// Registers the engine classes, asks the current gameplay screen through the screen hooks
    /// and installs Create as the engine's entity factory.
    static void Install();
    static void SetScreenHooks(const ScreenHooks& hooks);

    /// The creator of every row of the class. False (logged) for a name no row builds.
    static bool RegisterClass(const char* className, CreateFn fn);
    /// "GorvinRuzeze", "RidizoZedove", "DaveravEruzar" or "DoroDoduzu". False (logged) for
    /// another name.
    static bool RegisterHero(const char* className, HeroCreateFn fn);
    static bool IsClassRegistered(const char* className);
    /// Forgets every creator and which ids were reported missing.
    static void ClearRegistry();

    /// Null for ids outside 1..468, ids without a class, classes not registered yet (logged
    /// once per id) and failed allocations. `noRedirect` 1 builds the row even for a spawn
    /// point managed by an endless spawner.
    static tbActor* Create(tbEnv* env, tbSpawnPoint* point, int32 typeId, tbVector3 position, tbVector3 extents,
                           f32 rotation, int32 storedValue, int32 noRedirect);
    /// Hero type 1 the alchemist, 2 the reaper, 3 the king, any other the first hero. The type
    /// id, rotation and stored value are not used.
    static gkEnvPlayer* CreatePlayer(int32 heroType, int32 playerIndex, tbEnv* env, tbSpawnPoint* point, int32 typeId,
                                     const tbVector3& position, const tbVector3& extents, f32 rotation,
                                     int32 storedValue);

    /// The row of an id, null outside 1..468.
    static const EntityTypeRow* GetRow(int32 typeId);
    /// An item pickup of any item id, made at run time (a gift, a catch); null while the item
    /// class is not registered.
    static tbActor* CreateItemPickup(tbEnv* env, tbSpawnPoint* point, int32 itemId, const tbVector3& position);

private:
    static gkEnvPlayer* CreateHero(int32 heroType, int32 playerIndex, const EntityRequest& request);
    static tbActor* CreatePlayers(const EntityRequest& request);
    static tbActor* Build(const EntityTypeRow& row, const EntityRequest& request);
};
