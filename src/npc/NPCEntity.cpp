#include "npc/NPCEntity.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"

NPCEntity::NPCEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const char* bundle)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
    static bool s_logged = false;
    tbLogOnce(s_logged, "NPCEntity: the figures' own behaviour is not built; they play what scenes ask\n");
    // A placed figure names its look in its point: the bundle, and a sequence it plays on.
    if (!bundle && spawnPoint) bundle = spawnPoint->GetProperty("animResource");
    if (bundle) SetBundle(bundle);
    if (const char* sequence = spawnPoint ? spawnPoint->GetProperty("animSequence") : nullptr)
        PlaySequence(sequence, -1);
}

NPCEntity::~NPCEntity() = default;

void NPCEntity::Update(float dt) {
    tbActor::Update(dt);
    if (m_speedX != 0.0f) MoveByVelocity(tbVector3(m_speedX, 0.0f, 0.0f));
}

void NPCEntity::SetBundle(const char* bundle) {
    if (!bundle) return;
    m_bundle = bundle;
    if (m_anim) {
        m_anim->SetAnimResource(bundle);
        return;
    }
    m_anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kAnimDepth));
}

void NPCEntity::PlaySequence(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim && name) m_anim->PlaySequence(name, loops, speed, restart);
}

bool NPCEntity::IsPlaying(const char* name) const { return m_anim && name && m_anim->IsPlaying(name); }

bool NPCEntity::IsSequenceDone(const char* name) const { return LevelObjectUtil::IsSequenceDone(m_anim, name); }
