#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"

/// The enemy of the enemy tests, standing in for the concrete enemies: a box body of category
/// 0x10 on the level solids, a combat core of the given health on the enemies' side, and an
/// idle state of its own. It keeps a trace of the steps its actor update was given.
class TestEnemy : public EnemyEntity {
public:
    /// A type whose defeat is worth 10 (15 with "FIRE").
    static constexpr int32 kTypeKey = 142;
    static constexpr f32 kHalf = 0.5f;
    enum : int32 { kState_Idle = 0 };

    TestEnemy(tbEnv* env, tbSpawnPoint* point, const tbVector3& feet, f32 health, uint32 enemyFlags = 0);

    void OnEnterState() override;
    void UpdateState() override;

    std::vector<f32> steps;
    int32 idleFrames = 0;

    using EnemyEntity::m_pBody;
    using EnemyEntity::m_pCrushDetector;
    using EnemyEntity::m_pWave;
};
