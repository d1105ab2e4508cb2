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

    explicit tbSpawnManager(tbEnv* env);
    ~tbSpawnManager() override;

    void Setup(const tbLevel& level);
    void Update(float dt) override;
    void SpawnInAreas(const tbShape& area1, const tbShape& area2);
    /// Spawns at once (each new actor updated once with 0) the waiting points that the regular
    /// activation would spawn with `room` as the current room and the view centred on
    /// `viewCentre`, and then their contents that wait for them to be spawned; works while
    /// spawning is off, so that a room slide shows the room it enters.
    void SpawnRoomAt(const tbShape& room, const tbVector3& viewCentre);

    const tbSpawnMarker* FindMarker(const char* name) const;
    tbVector3 GetMarkerPosition(const char* name) const;
    uint32 GetMarkerCount() const { return m_markerCount; }
    /// The markers in the level's order; null past the last.
    const tbSpawnMarker* GetMarker(uint32 index) const;
    tbSpawnPoint* FindSpawnPoint(const char* name) const;
    bool IsInSpawnArea(const tbSpawnPoint* point) const;
    uint32 CountSpawnPointsOfType(uint32 type) const;
    uint8 FindSpawnPointsOfType(tbSpawnPoint** out, uint8 count, uint32 type) const;
    uint32 CountSpawnPointsInBox(uint32 type, const tbShape& box, FilterFn filter) const;
    const tbList& GetSpawnPoints() const { return m_points; }

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetRearmContentsOnCull(bool on) { m_rearmContentsOnCull = on ? 1 : 0; }
    void SetVariant(uint8 variant) { m_variant = variant; }
    void SetBaseExtents(const tbVector3& e) { m_baseExtents = e; }
    const tbShape& GetSpawnBox() const { return m_spawnBox; }
    /// Moves the spawn box off the view centre (zero unless a level event sets it).
    void SetActivationOffset(const tbVector3& offset) { m_activationOffset = offset; }
    const tbVector3& GetActivationOffset() const { return m_activationOffset; }

    /// Null when the pool is full. The point is not linked into any manager.
    /// The creation vector's z is always 1.
    static tbSpawnPoint* AllocateSpawnPoint(tbEnv* env, const tbSpawnPointDef& def);
    /// Also appends the point to this manager's list.
    tbSpawnPoint* AddSpawnPoint(const tbSpawnPointDef& def);
    static void FreeSpawnPoint(tbSpawnPoint* point);
    static void ResetSpawnPool();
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
