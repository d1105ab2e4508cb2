#include "effects/ProjectileTracker.h"

#include "scene/tbActor.h"

bool ProjectileTracker::Add(tbActor* projectile) {
    for (int32 i = 0; i < m_count; ++i) {
        if (m_slots[i].Get()) continue;
        m_slots[i].Set(projectile);
        return true;
    }
    return false;
}

int32 ProjectileTracker::CountLive() const {
    int32 count = 0;
    for (int32 i = 0; i < m_count; ++i) count += m_slots[i].Get() ? 1 : 0;
    return count;
}

void ProjectileTracker::Clear() {
    for (tbActorRef& slot : m_slots) slot.Set(nullptr);
}
