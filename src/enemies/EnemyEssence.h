#pragma once

#include "core/tbTypes.h"

class EnemyEntity;
class tbActor;
class tbEnv;
class tbSpawnPoint;
struct tbVector3;

/// The essence a boss carries in the alchemist campaign, as the enemy base sees it: made dormant
/// with its boss, set off when the boss dies, collected at the end of its release. The orb
/// itself belongs to the heroes, who install its maker at start.
class EnemyEssence {
public:
    /// Makes a dormant orb for `owner` of the boss type `sourceType`; the caller adds it.
    using Maker = tbActor* (*)(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                               int32 sourceType);

    virtual ~EnemyEssence() = default;

    /// The boss has died: the release starts after `delay` seconds.
    virtual void TriggerRelease(f32 delay) = 0;
    virtual bool IsReleaseTriggered() const = 0;
    /// The hero holds the orb: the boss's death may end.
    virtual bool IsCollected() const = 0;

    static void InstallMaker(Maker maker) { s_maker = maker; }
    static bool HasMaker() { return s_maker != nullptr; }
    /// Null when no maker is installed or it made nothing.
    static tbActor* Make(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                         int32 sourceType);

private:
    static Maker s_maker;
};
