#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbSpawnPointDef.h"

class tbActor;
class tbEnv;
class tbShape;
struct tbProperty;

/// A spawn point's state record.
struct tbSpawnState {
    /// 0 waiting, 1 spawned, 2 culled, 3 removed.
    uint32 m_state = 0;
    uint32 m_persistMode = 0;
    uint32 m_layerIndex = 0;
    f32 m_x = 0.0f;
    /// Raised by kPointLift for a point without extents.
    f32 m_y = 0.0f;
    f32 m_worldX = 0.0f;
    f32 m_worldY = 0.0f;
    f32 m_extentX = 0.0f;
    f32 m_extentY = 0.0f;
};

/// Where a level object comes from: it creates its actor through the entity factory when it
/// comes into range and hears back when that actor is destroyed or culled. Points live in the
/// spawn manager's pool.
class tbSpawnPoint {
public:
    enum { kState_Waiting = 0, kState_Spawned = 1, kState_Culled = 2, kState_Removed = 3 };
    /// Points without a rectangle are tested this much above their stored position.
    static constexpr f32 kPointLift = 0.8f;
    /// Extent properties are in tiles of 1.6 units.
    static constexpr f32 kExtentScale = 1.6f;

    /// An unused point of the pool; Init gives it its values.
    tbSpawnPoint();
    tbSpawnPoint(const tbSpawnPoint&) = delete;
    tbSpawnPoint& operator=(const tbSpawnPoint&) = delete;

    /// Sets every field for a fresh point (the pool's allocation).
    void Init(tbEnv* env, const tbSpawnPointDef& def);

    uint32 GetState() const { return m_state.m_state; }
    /// One of the kState_ values; the actor sets it when it is destroyed or deleted.
    void SetState(uint32 state) { m_state.m_state = state; }
    bool IsSpawned() const { return m_state.m_state == kState_Spawned; }
    bool IsRemoved() const { return m_state.m_state == kState_Removed; }
    /// State 3 for good; the actor is forgotten.
    void MarkRemoved();

    /// Creates the actor through the entity factory and adds it under screenRoot, the root
    /// actor of the point's screen (or under the owner's actor for attachments).
    tbActor* Spawn(tbActor* screenRoot, bool updateNow);

    /// The live actor the point made, or null (not spawned, or the actor let go of it).
    tbActor* GetSpawnedActor() const { return m_actor; }
    void SetSpawnedActor(tbActor* actor) { m_actor = actor; }

    /// How the point re-arms after its actor goes; also chooses the actor's cull mode.
    uint32 GetPersistMode() const { return m_state.m_persistMode; }
    void SetPersistMode(uint32 mode) { m_state.m_persistMode = mode; }
    uint32 GetLayerIndex() const { return m_state.m_layerIndex; }
    /// The entity type handed to the factory.
    uint32 GetType() const { return m_type; }
    tbEnv* GetEnv() const { return m_env; }

    /// The hash of the point's name in the level, 0 when it has none.
    uint32 GetNameHash() const { return m_nameHash; }
    void SetNameHash(uint32 hash) { m_nameHash = hash; }

    /// The record's position: y without the lift.
    tbVector3 GetPosition() const;
    /// Stores p as the record's position, adding the lift for a point without extents.
    void SetPosition(const tbVector3& p);
    /// The creation values the factory receives with the point.
    const tbVector3& GetCreationVector() const { return m_creation; }
    void SetCreationVector(const tbVector3& creation) { m_creation = creation; }
    f32 GetCreationFloat() const { return m_creationFloat; }
    /// The record the spawn manager saves and restores with the level.
    tbSpawnState& GetStateRecord() { return m_state; }
    const tbSpawnState& GetStateRecord() const { return m_state; }

    /// The half extents of the point's rectangle apply (either is not 0).
    bool HasExtents() const { return m_hasExtents != 0; }
    /// The rectangle's half extents in world units (x, y, 0).
    tbVector3 GetHalfExtents() const { return tbVector3(m_state.m_extentX, m_state.m_extentY, 0.0f); }
    /// Sets the half extents; both 0 makes the point a plain point again.
    void SetExtents(f32 x, f32 y) {
        m_state.m_extentX = x;
        m_state.m_extentY = y;
        m_hasExtents = (x != 0.0f || y != 0.0f) ? 1 : 0;
    }
    /// The rectangle at the world position; asserts when the point has no extents.
    tbShape IsRectCheck() const;

    /// The point whose actor this one belongs to (persist mode 10 spawns under it), or null.
    tbSpawnPoint* GetOwner() const { return m_owner; }
    void SetOwner(tbSpawnPoint* owner) { m_owner = owner; }
    bool HasDependants() const { return m_hasDependants != 0; }
    void SetHasDependants(bool on) { m_hasDependants = on ? 1 : 0; }
    /// Whether the points held inside this one (persist mode 9) are let go once they spawn, to persist on their own.
    bool ReleasesContents() const { return m_releasesContents != 0; }
    void SetReleasesContents(bool on) { m_releasesContents = on ? 1 : 0; }
    /// A flag free for the game's use; set on a fresh point.
    bool GetFlag() const { return m_gameFlag != 0; }
    void SetFlag(bool value) { m_gameFlag = value ? 1 : 0; }
    /// Whether front-spawning persist modes put the actor first among the screen's children (on by default).
    void SetInsertAtFront(bool on) { m_insertAtFront = on ? 1 : 0; }

    /// The level's property entries for the point (not owned).
    const tbProperty* GetProperties() const { return m_properties; }
    uint32 GetPropertyCount() const { return m_propertyCount; }
    /// Null when missing or without text.
    const char* GetProperty(const char* name) const;
    /// True only for the exact text "TRUE".
    bool GetPropertyBool(const char* name) const;
    /// Whether the name (HasPropertyHash: the name hash) is present with a text.
    bool HasProperty(const char* name) const;
    bool HasPropertyHash(uint32 hash) const;
    /// The text read by atoi (atof for floats); defaultValue only when the property is missing.
    int32 GetPropertyInt(const char* name, int32 defaultValue) const;
    f32 GetPropertyFloat(const char* name, f32 defaultValue) const;

    /// Two values the game keeps with the point across a restart of its level.
    f32 GetKeptValue(uint32 index) const { return index < 2 ? m_kept[index] : 0.0f; }
    void SetKeptValue(uint32 index, f32 value) {
        if (index < 2) m_kept[index] = value;
    }

    /// The link in the spawn manager's list of points.
    tbListNode& GetNode() { return m_node; }

private:
    const tbProperty* FindProperty(uint32 hash) const;

    tbListNode m_node;
    tbSpawnState m_state;
    tbActor* m_actor = nullptr;
    tbVector3 m_creation;
    f32 m_creationFloat = 0.0f;
    uint32 m_type = 0;
    tbEnv* m_env = nullptr;
    tbSpawnPoint* m_owner = nullptr;
    uint32 m_nameHash = 0;
    const tbProperty* m_properties = nullptr;
    uint32 m_propertyCount = 0;
    uint8 m_hasDependants = 0;
    uint8 m_gameFlag = 1;
    uint8 m_releasesContents = 0;
    uint8 m_insertAtFront = 1;
    uint8 m_hasExtents = 0;
    f32 m_kept[2] = {0.0f, 0.0f};
};
