#pragma once

#include "scene/tbActorRef.h"

class tbActor;

/// The wave battle's spawner as the enemies it adopts see it: it keeps the one enemy of its
/// current wave slot, and a defeated enemy hands the slot back. The waves themselves are run by
/// the wave battle (BattleBar).
class BattleBarSpawner {
public:
    void SetEnemy(tbActor* enemy);
    tbActor* GetEnemy() const { return m_enemy.Get(); }
    /// Forgets the enemy: the slot is clear for the next wave.
    void ReleaseEnemy();

private:
    tbActorRef m_enemy;
};
