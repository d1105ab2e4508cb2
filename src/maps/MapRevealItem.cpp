#include "maps/MapRevealItem.h"

#include "math/tbVector3.h"

void MapRevealItem::GetRevealPosition(tbVector3& out) const { out = tbVector3(); }
