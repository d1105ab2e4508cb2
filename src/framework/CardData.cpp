#include "framework/CardData.h"

#include "framework/SaveData.h"

uint32 CardData::CountCollected(const SaveData& record) { return record.CountCollectedCards(); }
