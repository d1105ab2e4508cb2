#include "maps/MapRevealEntry.h"

#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"

bool MapRevealEntry::KeyLess(const void* a, const void* b) {
    return static_cast<const MapRevealEntry*>(a)->m_key < static_cast<const MapRevealEntry*>(b)->m_key;
}

void MapRevealEntry::GetPosition(tbVector3& out) const {
    if (m_item) {
        m_item->GetRevealPosition(out);
    } else {
        out = tbVector3();
    }
}
