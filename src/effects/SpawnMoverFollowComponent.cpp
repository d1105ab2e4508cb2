#include "effects/SpawnMoverFollowComponent.h"

#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

tbActor* SpawnMoverFollowComponent::FindPlatform() const {
    const tbSpawnPoint* point = m_owner ? m_owner->GetSpawnPoint() : nullptr;
    const tbSpawnPoint* platform = point ? point->GetOwner() : nullptr;
    // The spawned actor is looked up every frame: a culled platform forgets its actor.
    return (platform && platform->IsSpawned()) ? platform->GetSpawnedActor() : nullptr;
}

void SpawnMoverFollowComponent::Update(float) {
    const tbActor* platform = FindPlatform();
    if (!platform || platform->IsDestroyPending()) {
        m_tracking = false;
        return;
    }
    const tbVector3 at = platform->GetPosition();
    if (m_tracking) m_owner->Translate(at - m_last);
    m_last = at;
    m_tracking = true;
}
