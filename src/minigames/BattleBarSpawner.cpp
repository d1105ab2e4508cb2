#include "minigames/BattleBarSpawner.h"

#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "minigames/BattleBarSpawnDef.h"
#include "minigames/BattleSpawnerEntry.h"
#include "world/tbEnv.h"

namespace {
BattleBarSpawner::AdoptFn s_battleBarAdoptHook = nullptr;
}  // namespace

void BattleBarSpawner::SetAdoptHook(AdoptFn hook) { s_battleBarAdoptHook = hook; }

BattleBarSpawner::BattleBarSpawner(tbEnv* env, const tbVector3& position, const BattleBarSpawnDef* record)
    : tbActor(env, nullptr), m_state(this), m_record(record) {
    AddComponent(&m_state, false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_delayLeft = record ? record->delay : 0.0f;
    if (!record) m_remaining = 0;
    if (record && record->countsAsEnemy) {
        if (gkEnv* screen = dynamic_cast<gkEnv*>(env)) {
            screen->IncrementEnemyCount();
            m_counted = true;
        }
    }
    m_state.SetState(kState_Created);
}

BattleBarSpawner::~BattleBarSpawner() {
    // The adopted entity calls back into its spawner as it goes: it must go while the spawner
    // is still whole, not later with the base's children.
    while (tbListNode* node = GetChildren().GetHead()) {
        tbActor* child = node->Get<tbActor>();
        node->Unlink();
        delete child;
    }
    RemoveComponent(&m_state);
    if (m_counted) {
        if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv())) screen->DecrementEnemyCount();
    }
}

void BattleBarSpawner::ClearEntity(tbActor* entity) {
    (void)entity;
    m_entity.Set(nullptr);
}

void BattleBarSpawner::DestroyAll() {
    if (tbActor* entity = m_entity.Get()) entity->SetFlag(kFlag_DestroyPending);
    m_entity.Set(nullptr);
    m_remaining = 0;
    GetChildren().ForEach<tbActor>([](tbActor* child) { child->SetFlag(kFlag_DestroyPending); });
    SetFlag(kFlag_DestroyPending);
}

void BattleBarSpawner::CreateEntity() {
    tbEnv* env = GetEnv();
    // What the adopted enemy reads in its first update, which comes right after this one.
    BattleSpawnerEntry::s_leapIn = m_record->leapIn;
    BattleSpawnerEntry::s_entryMode = m_record->entryMode;
    tbActor* entity =
        env ? EntityFactory::Create(env, nullptr, m_record->entityType, m_record->position, m_record->scale, 0.0f, 0, 0)
            : nullptr;
    --m_remaining;
    if (!entity) return;
    entity->SetCullMode(kCull_Never);
    entity->SetTypeKey(m_record->entityType);
    if (s_battleBarAdoptHook) s_battleBarAdoptHook(*this, *entity);
    AddChild(entity);
    m_entity.Set(entity);
}

void BattleBarSpawner::UpdateState() {
    // Removed with its wave: it creates nothing more before it goes.
    if (IsDestroyPending()) return;
    switch (m_state.GetState()) {
        case kState_Created: m_state.SetState(kState_Waiting); break;
        case kState_Waiting:
            m_delayLeft -= m_state.GetDeltaTime();
            if (m_delayLeft > 0.0f || m_entity.Get()) break;
            if (m_remaining < 1) {
                m_state.SetState(kState_Done);
                break;
            }
            CreateEntity();
            break;
        case kState_Done: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
