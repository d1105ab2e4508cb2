#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BattleBarWave;
struct BattleBarWaveDef;

/// The wave battle driver: it plays its owner's table of waves one after the other and, once
/// the last wave has ended and every wave, spawner and entity of the battle is gone, calls its
/// owner back once and removes itself. It draws nothing. The owner fills in the callback and
/// the table right after construction, then adds the driver to the screen.
class BattleBar : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Created = 0,
        kState_Starting = 1,
        kState_Wave = 2,
        kState_WindDown = 3,
        kState_Done = 4,
    };
    typedef void (*CompletionFn)(void* argument);

    BattleBar(tbEnv* env, const tbVector3& position);
    ~BattleBar() override;

    /// A driver flagged for removal runs nothing more: an owner that goes before its battle
    /// clears the callback and flags the driver, and its records are never read again.
    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Called once, when the battle is over; null for none.
    void SetCompletionCallback(CompletionFn callback, void* argument) {
        m_callback = callback;
        m_argument = argument;
    }
    /// The null-terminated table of waves in playing order. With `owned` the driver frees the
    /// array (delete[]) when it goes, never the records.
    void SetWaves(const BattleBarWaveDef* const* waves, bool owned);
    /// Removes every spawner and entity of the running waves at once; the callback still comes,
    /// once, after the waves have ended.
    void Abort();

    int32 GetState() const { return m_state.GetState(); }
    int32 GetWaveIndex() const { return m_waveIndex; }
    /// The wave that runs now, null before the first and once it is gone.
    BattleBarWave* GetCurrentWave() const;
    const BattleBarWaveDef* const* GetWaves() const { return m_waves; }

private:
    tbStateComponent m_state;
    CompletionFn m_callback = nullptr;
    void* m_argument = nullptr;
    tbActorRef m_currentWave;
    const BattleBarWaveDef* const* m_waves = nullptr;
    uint8 m_ownsWaves = 0;
    int32 m_waveIndex = 0;
};
