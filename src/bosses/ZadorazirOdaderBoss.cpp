#include "bosses/ZadorazirOdaderBoss.h"

#include "core/tbLogOnce.h"

ZadorazirOdaderBoss::ZadorazirOdaderBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
    static bool s_told = false;
    tbLogOnce(s_told, "ZadorazirOdaderBoss: the sky galleon's fight is not built; he stands still\n");
}

ZadorazirOdaderBoss::~ZadorazirOdaderBoss() = default;
