#pragma once

#include "bosses/BossThrownProp.h"

/// A lava shot of the sunfel boss, thrown with a velocity. It flies and falls out of the view;
/// its burn and its splash are not built.
class SunfelRuzezeLavaProjectile : public BossThrownProp {
public:
    static constexpr const char* kBundle = "enemies/sunfelRuzeze.anb";
    static constexpr const char* kSequence = "lavaShot";

    SunfelRuzezeLavaProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                               tbSpawnPoint* spawnPoint);
};
