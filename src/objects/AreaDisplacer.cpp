#include "objects/AreaDisplacer.h"

#include <cmath>

#include "scene/tbSpawnPoint.h"

AreaDisplacer::AreaDisplacer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    m_zone.area =
        tbShape(position, std::fabs(size.x) * kPixelsToHalfUnits, std::fabs(size.y) * kPixelsToHalfUnits, 0.0f);
    if (spawnPoint) {
        // Tested in this order: the last key with a text wins.
        if (spawnPoint->GetProperty("LEFT")) m_zone.direction = tbVector3(-1.0f, 0.0f, 0.0f);
        if (spawnPoint->GetProperty("RIGHT")) m_zone.direction = tbVector3(1.0f, 0.0f, 0.0f);
        if (spawnPoint->GetProperty("DOWN")) m_zone.direction = tbVector3(0.0f, -1.0f, 0.0f);
    }
    AreaDisplacerList::Add(&m_zone);
}

AreaDisplacer::~AreaDisplacer() { AreaDisplacerList::Remove(&m_zone); }
