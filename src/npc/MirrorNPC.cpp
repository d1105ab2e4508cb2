#include "npc/MirrorNPC.h"

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"

MirrorNPC::MirrorNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position, tbVector3(1.0f, 1.0f, 1.0f), 0, kBundle) {
    SetTypeKey(kTypeKey);
    PlaySequence("idle", -1);
}

MirrorNPC::~MirrorNPC() = default;

tbActorRef& MirrorNPC::SharedAcolyte() {
    static tbActorRef s_acolyte;
    return s_acolyte;
}

void MirrorNPC::Break() {
    m_broken = true;
    if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
}

void MirrorNPC::Restore() {
    m_broken = false;
    if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(true);
    PlayerUtil::SetInputEnabledAllActive(true);
    tbActorRef& shared = SharedAcolyte();
    if (shared.Get()) {
        m_acolyte.Set(shared.Get());
        shared.Set(nullptr);
    }
}
