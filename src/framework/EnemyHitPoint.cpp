#include "framework/EnemyHitPoint.h"

tbVector3 g_lastEnemyHitPoint;
