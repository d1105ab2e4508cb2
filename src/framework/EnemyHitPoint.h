#pragma once

#include "math/tbVector3.h"

/// Where an enemy was last struck by a player: the enemies write it, the fairy companion reads
/// it, and every new gameplay screen puts it back to zero.
extern tbVector3 g_lastEnemyHitPoint;
