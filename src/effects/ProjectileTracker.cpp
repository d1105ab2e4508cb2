#include "effects/ProjectileTracker.h"

#include "scene/tbActor.h"

bool ProjectileTracker::Add(tbActor* projectile) {
    for (tbActorRef& slot : m_slots) {
        if (slot.Get()) continue;
        slot.Set(projectile);
        return true;
    }
    return false;
}

int32 ProjectileTracker::CountLive() const {
    int32 count = 0;
    for (const tbActorRef& slot : m_slots) count += slot.Get() ? 1 : 0;
    return count;
}
