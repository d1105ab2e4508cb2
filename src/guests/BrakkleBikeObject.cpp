#include "guests/BrakkleBikeObject.h"

#include "core/tbAssert.h"
#include "scene/tbSpawnPoint.h"

BrakkleBikeObject::BrakkleBikeObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                     const tbVector3& extents)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    // The course lies out of view for most of the ride; its pieces are never culled.
    SetCullMode(kCull_Never);
    if (spawnPoint) {
        SetKind(spawnPoint->GetPropertyInt("KIND", kKind_Low));
        m_length = spawnPoint->GetPropertyInt("LENGTH", 0);
    }
    if (extents.y > 0.0f) m_halfHeight = extents.y;
}

void BrakkleBikeObject::SetKind(int32 kind) {
    if (kind < 0 || kind >= kKindCount) {
        tbLog("BrakkleBikeObject: kind %d is not an obstacle kind; kind 0 taken\n", kind);
        kind = kKind_Low;
    }
    m_kind = kind;
}
