#include "bosses/SunfelRuzezeLavaProjectile.h"

#include "core/tbLogOnce.h"

SunfelRuzezeLavaProjectile::SunfelRuzezeLavaProjectile(tbEnv* env, const tbVector3& position,
                                                       const tbVector3& velocity, tbSpawnPoint* spawnPoint)
    : BossThrownProp(env, spawnPoint, position, kBundle, kSequence) {
    static bool s_told = false;
    tbLogOnce(s_told, "SunfelRuzezeLavaProjectile: the lava shot's burn is not built; it flies and falls out of view\n");
    SetVelocity(velocity);
}
