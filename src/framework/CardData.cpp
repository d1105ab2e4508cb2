#include "framework/CardData.h"

#include "framework/SaveData.h"

uint32 CardData::CountCollected(const SaveData& record) {
    uint32 count = 0;
    for (int32 entry : record.rCardsCollected) {
        if (entry != 0) ++count;
    }
    return count;
}
