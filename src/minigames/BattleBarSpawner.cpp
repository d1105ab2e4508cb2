#include "minigames/BattleBarSpawner.h"

void BattleBarSpawner::SetEnemy(tbActor* enemy) { m_enemy.Set(enemy); }

void BattleBarSpawner::ReleaseEnemy() { m_enemy.Set(nullptr); }
