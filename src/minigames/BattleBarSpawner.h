#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

struct BattleBarSpawnDef;

/// One entity of a battle wave: after its own delay it creates the entity through the entity
/// factory, adopts it as a child and stays until it has died. A record that counts as an enemy
/// holds one unit of the screen's enemy count for the spawner's whole life, its delay included.
class BattleBarSpawner : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Created = 0,
        kState_Waiting = 1,
        kState_Done = 2,
    };
    /// Links an adopted entity back to its spawner; the enemy area installs it.
    typedef void (*AdoptFn)(BattleBarSpawner& spawner, tbActor& entity);
    static void SetAdoptHook(AdoptFn hook);

    BattleBarSpawner(tbEnv* env, const tbVector3& position, const BattleBarSpawnDef* record);
    ~BattleBarSpawner() override;

    // tbStateListener.
    void UpdateState() override;

    /// Forgets the current entity: an adopted enemy calls it as it dies or is destroyed. The
    /// argument is not read.
    void ClearEntity(tbActor* entity);
    /// Removes the current entity, every child and the spawner itself.
    void DestroyAll();

    tbActor* GetEntity() const { return m_entity.Get(); }
    const BattleBarSpawnDef* GetRecord() const { return m_record; }
    f32 GetDelayLeft() const { return m_delayLeft; }
    int32 GetRemaining() const { return m_remaining; }
    int32 GetState() const { return m_state.GetState(); }

private:
    void CreateEntity();

    tbStateComponent m_state;
    tbActorRef m_entity;
    f32 m_delayLeft = 0.0f;
    const BattleBarSpawnDef* m_record = nullptr;
    int32 m_remaining = 1;
    bool m_counted = false;
};
