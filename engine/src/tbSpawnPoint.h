#pragma once

#include "tbTypes.h"
#include "tbVector3.h"

class tbActor;

/// A spawn point's state record.
struct tbSpawnState {
    /// 0 waiting, 1 spawned, 2 culled, 3 removed.
    uint32 m_state = 0;
    uint32 m_persistMode = 0;
    uint32 m_layerIndex = 0;
    f32 m_x = 0.0f;
    f32 m_y = 0.0f;
    f32 m_worldX = 0.0f;
    f32 m_worldY = 0.0f;
    f32 m_extentX = 0.0f;
    f32 m_extentY = 0.0f;
};

/// Where a level object comes from: it creates its actor when it comes into range and hears
/// back when that actor is destroyed or culled.
class tbSpawnPoint {
public:
    enum { kState_Waiting = 0, kState_Spawned = 1, kState_Culled = 2, kState_Removed = 3 };

    uint32 GetState() const { return m_state.m_state; }
    void SetState(uint32 state) { m_state.m_state = state; }
    bool IsSpawned() const { return m_state.m_state == kState_Spawned; }
    bool IsRemoved() const { return m_state.m_state == kState_Removed; }

    tbActor* GetSpawnedActor() const { return m_actor; }
    void SetSpawnedActor(tbActor* actor) { m_actor = actor; }

    uint32 GetPersistMode() const { return m_state.m_persistMode; }
    void SetPersistMode(uint32 mode) { m_state.m_persistMode = mode; }

    uint32 GetNameHash() const { return m_nameHash; }
    void SetNameHash(uint32 hash) { m_nameHash = hash; }

    /// The half extents of the point's rectangle apply (either is not 0).
    bool HasExtents() const { return m_hasExtents != 0; }
    tbVector3 GetHalfExtents() const { return tbVector3(m_state.m_extentX, m_state.m_extentY, 0.0f); }
    void SetExtents(f32 x, f32 y) {
        m_state.m_extentX = x;
        m_state.m_extentY = y;
        m_hasExtents = (x != 0.0f || y != 0.0f) ? 1 : 0;
    }

private:
    tbSpawnState m_state;
    tbActor* m_actor = nullptr;
    uint32 m_nameHash = 0;
    uint8 m_hasExtents = 0;
};
