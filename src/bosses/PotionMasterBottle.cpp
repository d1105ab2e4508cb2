#include "bosses/PotionMasterBottle.h"

#include "core/tbLogOnce.h"

PotionMasterBottle::PotionMasterBottle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossThrownProp(env, spawnPoint, position, kBundle, kSequence) {
    static bool s_told = false;
    tbLogOnce(s_told, "PotionMasterBottle: the bottle's shattering is not built; it flies and falls out of view\n");
}

void PotionMasterBottle::Launch(f32 vx, f32 vy) { SetVelocity(tbVector3(vx, vy, 0.0f)); }
