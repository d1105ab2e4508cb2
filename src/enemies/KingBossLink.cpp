#include "enemies/KingBossLink.h"

EnemyEntity* g_kingBoss = nullptr;
