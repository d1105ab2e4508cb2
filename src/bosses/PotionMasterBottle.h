#pragma once

#include "bosses/BossThrownProp.h"

/// A potion bottle the potion master launches. It flies off and falls out of the view; its
/// shattering and its brew are not built.
class PotionMasterBottle : public BossThrownProp {
public:
    static constexpr const char* kBundle = "enemies/potionMaster.anb";
    static constexpr const char* kSequence = "potion";

    PotionMasterBottle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void Launch(f32 vx, f32 vy);
};
