#pragma once

#include <deque>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

/// The wave battle driver: it runs its waves one after the other. A wave waits its start
/// delay, then every listed enemy is created through the entity factory once its own delay has
/// passed; the wave is complete as soon as the battle's living enemies are at or below its
/// threshold (a counted enemy counts from the wave's start on). After the last wave, once no
/// enemy of the battle lives, the completion callback runs once and the battle removes itself.
class BattleBar : public tbActor {
public:
    struct Spawn {
        int32 entityType = 0;
        tbVector3 position;
        tbVector3 direction = tbVector3(1.0f, 1.0f, 1.0f);
        f32 delay = 0.0f;
        bool counted = false;
    };
    struct Wave {
        f32 startDelay = 0.0f;
        int32 threshold = 0;
        std::vector<Spawn> spawns;
    };
    typedef void (*FinishedFn)(void* argument);

    BattleBar(tbEnv* env, const tbVector3& position);
    ~BattleBar() override;

    void Update(float dt) override;

    void SetWaves(std::vector<Wave> waves) { m_waves = std::move(waves); }
    void SetCompletionCallback(FinishedFn callback, void* argument) {
        m_callback = callback;
        m_argument = argument;
    }
    /// Stops all spawning at once and ends the battle without its callback.
    void StopWaves();

    int32 GetCurrentWave() const { return m_wave; }
    /// Living enemies of the battle, with the counted ones still waiting to appear.
    int32 GetLivingCount() const;
    bool IsStopped() const { return m_stopped; }

private:
    struct Pending {
        Spawn spawn;
        f32 wait = 0.0f;
    };
    void StartWave();

    std::vector<Wave> m_waves;
    std::deque<Pending> m_pending;
    std::deque<tbActorRef> m_spawned;
    int32 m_wave = -1;
    f32 m_waveTimer = 0.0f;
    bool m_waveStarted = false;
    bool m_stopped = false;
    bool m_finished = false;
    FinishedFn m_callback = nullptr;
    void* m_argument = nullptr;
};
