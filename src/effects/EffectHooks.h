#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CombatCore;
class tbActor;
class tbAnimComponent;
class tbEnv;
struct AttackDef;

/// What the effects take from the areas above them: the pickups, bombs, projectiles and heroes
/// that explosions, deaths and clouds hand out or touch. The game installs them at start; a
/// hook left null is skipped (the caller says so once in the log).
struct EffectHooks {
    /// A chain bomb's small projectile: where it starts and how fast it flies, what it strikes and
    /// for how long, the attack it strikes with (which outlives the call) and for whom, and how
    /// its sprite sits: a z offset and a depth bias added to the sprite's, and a rotation.
    struct ChainShot {
        tbVector3 position;
        tbVector3 velocity;
        uint32 attackMask = 0;
        f32 lifetime = 0.0f;
        const AttackDef* attack = nullptr;
        int32 attackId = 0;
        int32 playerIndex = 0;
        f32 zOffset = 0.0f;
        f32 depthBias = 0.0f;
        f32 rotation = 0.0f;
    };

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
    /// A chain bomb's small projectile: the screen and the shot's values. Null when none could be
    /// made.
    tbActor* (*spawnChainProjectile)(tbEnv* env, const ChainShot& shot) = nullptr;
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
