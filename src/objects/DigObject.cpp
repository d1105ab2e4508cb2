#include "objects/DigObject.h"

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/RirozudoPickup.h"
#include "sound/tbSoundComponent.h"

DigObject::DigObject(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint) {}

DigObject::~DigObject() = default;

void DigObject::SetupDig(tbEnv* env, const char* bundle, const tbVector3& offset, f32 health, bool lightning) {
    m_pAnim = LevelObjectUtil::AddSprite(this, bundle, offset);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, health, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (lightning) {
        m_lightning = new LightningFlashComponent(this);
        m_lightning->SetTargets(this, m_pAnim, nullptr);
        AddComponent(m_lightning, true);
    }
}

int32 DigObject::GetStage() const {
    const f32 lost = m_combat->GetMaxHealth() - m_combat->GetHealth();
    const int32 last = int32(m_combat->GetMaxHealth()) - 1;
    const int32 stage = lost > 0.0f ? int32(uint32(lost)) : 0;
    return stage < last ? stage : (last > 0 ? last : 0);
}

f32 DigObject::GetHealth() const { return m_combat->GetHealth(); }

bool DigObject::IsWaterAt(f32 halfSize) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    return world &&
           world->QueryShape(tbShape(GetPosition(), halfSize, halfSize, halfSize), kWaterCategory, 0, false, 0);
}

bool DigObject::IsDigDue(f32 dt) const {
    return m_combat->IsInvulnerable() && m_combat->GetInvulnerableTime() - dt <= 0.0f;
}

void DigObject::ShowStageFrame() {
    if (!m_pAnim->IsPlaying(kShrink)) {
        m_idleTimer = 0.0f;
        m_pAnim->PlaySequence(kShrink, -1, 0.0f, false);
    }
    m_pAnim->SetFrame(GetStage());
}

void DigObject::CutProtection() {
    if (m_combat->GetInvulnerableTime() > 0.0f) m_combat->SetInvulnerableTime(kQuickDig);
}

void DigObject::PlaySound(int32 event) { LevelObjectUtil::PlaySound(m_sound, event); }

void DigObject::DropDigMoney(uint32 amount, const tbVector3& at, uint32 gemFlags) {
    m_moneyDropped += amount;
    RirozudoPickup::DropMoney(GetEnv(), GemDropDef(at, amount).Side(m_hitDirX).Flags(gemFlags));
}
