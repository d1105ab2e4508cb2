#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

struct BattleBarSpawnDef;
struct BattleBarWaveDef;

/// One wave of a wave battle: after its start delay it places all of its entities at once, one
/// spawner each, and it is finished as soon as the screen's enemy count is at most its
/// threshold. It stays, finished, until the last of its spawners has gone.
class BattleBarWave : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Created = 0,
        kState_Waiting = 1,
        kState_Finished = 2,
        kState_Over = 3,
    };

    /// Without a record the wave makes an empty one of its own.
    BattleBarWave(tbEnv* env, const tbVector3& position, const BattleBarWaveDef* record);
    ~BattleBarWave() override;

    // tbStateListener.
    void UpdateState() override;

    bool IsFinished() const;
    /// Removes every spawner of the wave, with its entity; nothing more is placed.
    void DestroySpawners();

    int32 GetState() const { return m_state.GetState(); }
    const BattleBarWaveDef* GetRecord() const { return m_record; }
    bool OwnsRecord() const { return m_ownsRecord != 0; }
    f32 GetDelayLeft() const { return m_delayLeft; }
    int32 GetNextEntry() const { return m_nextEntry; }

private:
    void PlaceSpawners();

    tbStateComponent m_state;
    uint8 m_ownsRecord = 0;
    f32 m_delayLeft = 0.0f;
    const BattleBarWaveDef* m_record = nullptr;
    const BattleBarSpawnDef* const* m_spawns = nullptr;
    int32 m_nextEntry = 0;
};
