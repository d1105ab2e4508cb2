#include "enemies/EnemyEssence.h"

#include "math/tbVector3.h"

EnemyEssence::Maker EnemyEssence::s_maker = nullptr;

tbActor* EnemyEssence::Make(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                            int32 sourceType) {
    return s_maker ? s_maker(env, spawnPoint, position, owner, sourceType) : nullptr;
}
