#pragma once

#include "core/tbTypes.h"

class CombatCore;
class tbActor;
class tbAnimComponent;
class tbEnv;
struct AttackDef;
struct tbVector3;

/// What the effects take from the areas above them: the pickups, bombs, projectiles and heroes
/// that explosions, deaths and clouds hand out or touch. The game installs them at start; a
/// hook left null is skipped (the caller says so once in the log).
struct EffectHooks {
    /// The player's own attack set-up on a core its explosion strikes with; false when the
    /// screen has no player of that index.
    bool (*modifyCombatCore)(tbEnv* env, int32 playerIndex, CombatCore* core) = nullptr;
    /// Money scattered as gems at a point, with the gems' flags.
    void (*dropMoney)(tbEnv* env, const tbVector3& position, uint32 amount, uint32 flags) = nullptr;
    /// A health orb of a variant.
    void (*spawnHealthOrb)(tbEnv* env, const tbVector3& position, int32 variant) = nullptr;
    /// An item pickup of an item type launched with a velocity.
    void (*launchItem)(tbEnv* env, const tbVector3& position, int32 itemType, const tbVector3& velocity) = nullptr;
    /// The king campaign's heart, thrown out of a defeated enemy.
    void (*dropKingHeart)(tbEnv* env, const tbVector3& position) = nullptr;
    /// A lit bomb without a player, launched with a velocity.
    void (*launchLitBomb)(tbEnv* env, const tbVector3& position, const tbVector3& velocity) = nullptr;
    /// A chain bomb's small projectile: the screen, start point, velocity, attack mask, lifetime,
    /// attack, attack id, player index, z offset and depth bias added to its sprite, rotation
    /// and whether it stays out of a wrapping screen's copy. Null when none could be made.
    tbActor* (*spawnChainProjectile)(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                     uint32 attackMask, f32 lifetime, const AttackDef& attack, int32 attackId,
                                     int32 playerIndex, f32 zOffset, f32 depthBias, f32 rotation) = nullptr;
    /// The screen's first player, when it is the alchemist, standing in a box (centre and half
    /// extents): its smoke cover is refreshed. False when no such player stands there.
    bool (*refreshSmokeCover)(tbEnv* env, const tbVector3& centre, const tbVector3& halfSize) = nullptr;
    /// A belt's surface speed when the actor is a conveyor belt; false otherwise.
    bool (*getConveyorSpeed)(const tbActor* actor, f32* speed) = nullptr;

    /// The floor mirror's reflection of a debris piece, its copy of the sprite re-skinned with a
    /// bundle and a palette number; added to the piece as an owned component.
    void (*addFloorReflection)(tbActor* piece, tbAnimComponent* sprite, tbActor* mirror, const char* bundle,
                               int32 palette) = nullptr;
    /// One oxygen bubble (a burst bubble when asked) added to the screen; a depth of 0 or more
    /// sets its sprite's z, a negative one keeps the bubble's own.
    void (*spawnOxygenBubble)(tbEnv* env, const tbVector3& position, bool burst, f32 depth) = nullptr;
    /// A fish of a catch kind (0 to 15) facing along `facing`, popped out of a wreck with a
    /// velocity to rise to `riseTo`; nothing for a kind without a catch row (said in the log).
    void (*popOutFish)(tbEnv* env, const tbVector3& position, f32 facing, int32 kind, const tbVector3& velocity,
                       f32 riseTo) = nullptr;
    static EffectHooks& Get();
};
