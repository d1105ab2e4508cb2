#include "effects/MovingRoomRiderComponent.h"

#include "framework/gkMovingRoomMotion.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

gkMovingRoomMotion* MovingRoomRiderComponent::FindRoom() const {
    const tbSpawnPoint* point = m_actor ? m_actor->GetSpawnPoint() : nullptr;
    const tbSpawnPoint* owner = point ? point->GetOwner() : nullptr;
    // Looked up every frame: a culled room forgets its actor.
    tbActor* room = (owner && owner->IsSpawned()) ? owner->GetSpawnedActor() : nullptr;
    if (!room || room->IsDestroyPending()) return nullptr;
    return dynamic_cast<gkMovingRoomMotion*>(room);
}

void MovingRoomRiderComponent::Update(float) {
    const gkMovingRoomMotion* room = FindRoom();
    if (!room) return;
    if (m_firstFrame) {
        m_actor->SetPosition(m_actor->GetPosition() + room->GetRoomOffset());
        m_firstFrame = false;
        return;
    }
    m_actor->MoveByVelocity(room->GetRoomVelocity());
}
