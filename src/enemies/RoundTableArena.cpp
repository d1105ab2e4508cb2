#include "enemies/RoundTableArena.h"

BossRoundTable* g_bossRoundTable = nullptr;
