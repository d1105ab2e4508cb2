#include "maps/LevelMapZova.h"

#include "maps/ZovaMapNodes.h"

const char* LevelMapZova::GetStageNameKey(uint32 maskLow, uint32 maskHigh) { return ZovaMapNodes::GetStageKeyByMask(maskLow, maskHigh); }

bool LevelMapZova::HasStageBoss(int32 gameState) { return ZovaMapNodes::HasPortrait(gameState); }
