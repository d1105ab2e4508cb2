#include "objects/SecretPFDirt.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "scene/tbSpawnPoint.h"

namespace {
constexpr uint32 kSecretPFDirtPersistGoneForVisit = 1;
}

SecretPFDirt::SecretPFDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 typeId)
    : tbActor(env, spawnPoint) {
    static bool s_told = false;
    tbLogOnce(s_told, "SecretPFDirt: dirt walls keep their flags but clear no tiles yet\n");
    SetTypeKey(typeId == kBlockTypeKey ? kBlockTypeKey : kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
}

void SecretPFDirt::OnKilled(const AttackData& attack) {
    (void)attack;
    BreakOpen();
}

void SecretPFDirt::BreakOpen() {
    if (m_broken) return;
    m_broken = true;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(kSecretPFDirtPersistGoneForVisit);
    SetFlag(kFlag_DestroyPending);
}
