#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbSpawnPointDef.h"

class tbEnv;
class tbLevel;
class tbActor;
class tbSpawnPoint;
struct tbProperty;
struct tbSpawnMarker;

/// Turns a level's spawn records into spawn points and, every frame, spawns the points that
/// came into range around the camera and re-arms culled or removed ones by persist mode.
/// Points come from one static pool shared by all screens; one manager uses it at a time.
class tbSpawnManager : public tbComponent {
    TB_COMPONENT_TYPE(tbSpawnManager)

public:
    static constexpr uint32 kMaxSpawnPoints = 2048;
    static constexpr uint32 kBitsPerWord = 64;
    static constexpr uint32 kMaxLayers = 256;
    /// The room box is the current room grown by this on each side.
    static constexpr f32 kRoomMargin = 0.4f;

    typedef bool (*FilterFn)(const tbSpawnPoint* point);

    /// Spawns into env (not owned); no points until Setup.
    explicit tbSpawnManager(tbEnv* env);
    /// Gives the points back to the shared pool and frees the markers.
    ~tbSpawnManager() override;

    /// Makes the level's spawn points (from the shared pool) and markers, replacing the markers of
    /// an earlier level.
    void Setup(const tbLevel& level);
    /// Spawns the waiting points in range of the game camera's view and re-arms the others by their
    /// persist mode; nothing while disabled or without a camera.
    void Update(float dt) override;
    /// Spawns now the waiting points of persist modes 5 and 6 inside area1 and of modes 7 and 8
    /// inside area2.
    void SpawnInAreas(const tbShape& area1, const tbShape& area2);
    /// Spawns at once (each new actor updated once with 0) the waiting points that the regular
    /// activation would spawn with `room` as the current room and the view centred on
    /// `viewCentre`, and then their contents that wait for them to be spawned; works while
    /// spawning is off, so that a room slide shows the room it enters.
    void SpawnRoomAt(const tbShape& room, const tbVector3& viewCentre);

    /// The marker of that name, or null (GetMarkerPosition: its position, zero when missing).
    const tbSpawnMarker* FindMarker(const char* name) const;
    tbVector3 GetMarkerPosition(const char* name) const;
    uint32 GetMarkerCount() const { return m_markerCount; }
    /// The markers in the level's order; null past the last.
    const tbSpawnMarker* GetMarker(uint32 index) const;
    /// This manager's first point of that name, or null.
    tbSpawnPoint* FindSpawnPoint(const char* name) const;
    /// Whether the point lies in the current spawn box.
    bool IsInSpawnArea(const tbSpawnPoint* point) const;
    /// Points of the entity type not removed for good.
    uint32 CountSpawnPointsOfType(uint32 type) const;
    /// Up to count points of the type into out, removed ones included; returns how many.
    uint8 FindSpawnPointsOfType(tbSpawnPoint** out, uint8 count, uint32 type) const;
    /// Points of the type, not removed, inside box, leaving out those filter (when given) answers true for.
    uint32 CountSpawnPointsInBox(uint32 type, const tbShape& box, FilterFn filter) const;
    /// This manager's points (tbSpawnPoint), in level order.
    const tbList& GetSpawnPoints() const { return m_points; }

    /// Off: Update spawns and re-arms nothing (SpawnRoomAt still works).
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    /// On: a culled point of persist mode 9 waits to spawn again.
    void SetRearmContentsOnCull(bool on) { m_rearmContentsOnCull = on ? 1 : 0; }
    /// The next Setup makes only the spawn points of this variant (and of all variants).
    void SetVariant(uint8 variant) { m_variant = variant; }
    /// Added to the spawn box's margins (taken from the game resolution), in world units; zero by default.
    void SetBaseExtents(const tbVector3& e) { m_baseExtents = e; }
    /// Where points spawn this frame: round the view centre plus the activation offset.
    const tbShape& GetSpawnBox() const { return m_spawnBox; }
    /// Moves the spawn box off the view centre (zero unless a level event sets it).
    void SetActivationOffset(const tbVector3& offset) { m_activationOffset = offset; }
    const tbVector3& GetActivationOffset() const { return m_activationOffset; }

    /// Null when the pool is full. The point is not linked into any manager.
    /// The creation vector's z is always 1.
    static tbSpawnPoint* AllocateSpawnPoint(tbEnv* env, const tbSpawnPointDef& def);
    /// Also appends the point to this manager's list.
    tbSpawnPoint* AddSpawnPoint(const tbSpawnPointDef& def);
    /// Gives a point back to the pool, unlinking it and telling its live actor to forget it.
    static void FreeSpawnPoint(tbSpawnPoint* point);
    /// Marks every pool slot free (a fresh run; tests) without touching the points.
    static void ResetSpawnPool();
    /// Points in use in the shared pool.
    static uint32 GetNumSpawnPoints() { return s_numSpawnPoints; }

private:
    /// Spawns the point's actor into the point's own screen.
    static tbActor* Spawn(tbSpawnPoint& point, bool updateNow);
    void ReadLayerOffsets(uint32& count);
    /// Refreshes the point's world position from its layer's offset and tests it.
    bool IsInside(tbSpawnPoint& point, const tbShape& box);
    void UpdatePoint(tbSpawnPoint& point);
    /// Whether a waiting point spawns with the current room, spawn and keep boxes.
    bool IsDueToSpawn(tbSpawnPoint& point);
    void SetBoxes(const tbShape& room, const tbVector3& viewCentre);
    void FreeMarkers();

    tbEnv* m_env;
    tbList m_points;
    uint8 m_enabled = 1;
    uint8 m_rearmContentsOnCull = 0;
    tbSpawnMarker* m_markers = nullptr;
    uint32 m_markerCount = 0;
    tbShape m_spawnBox;
    tbShape m_keepBox;
    tbShape m_roomBox;
    tbVector3 m_baseExtents;
    uint8 m_variant = 0;
    tbVector3 m_spawnMargins;
    tbVector3 m_keepMargins;
    tbVector3 m_activationOffset;
    /// Layer offsets of the current update (x, y per layer).
    f32 m_layerOffsets[kMaxLayers][2];
    uint32 m_layerCount = 0;

    static uint32 s_numSpawnPoints;
    static uint64 s_freeBits[kMaxSpawnPoints / kBitsPerWord];
    static tbSpawnPoint s_points[kMaxSpawnPoints];
};
