#include "versus/BattleBGManager.h"

#include "core/tbAssert.h"

BattleBGManager::BattleBGManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("BattleBGManager: the stage background is not built yet; only its flag is kept\n");
    }
    SetTypeKey(kTypeKey);
    SetCullMode(0);
    SetPosition(position);
}
