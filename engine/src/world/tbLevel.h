#pragma once

#include <vector>

#include "core/tbPagedVector.h"
#include "core/tbTypes.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponentContainer.h"

class tbEnv;
class tbLevelFormat;
class tbPhysicsComponentBox2D;
class tbPhysicsShape;
class tbPhysicsWorldComponent;
class tbPropertyList;
class tbShape;
class tbSplineFormat;
struct tbSpawnRecord;
struct tbVector3;

/// The static content of a screen: collision bodies by layer, camera rooms (handed to the
/// screen's game camera), spawn records, splines and the level's named properties.
class tbLevel : public tbComponentContainer {
public:
    static constexpr uint32 kCollisionTypeCount = 64;

    enum LayerFlags : uint32 {
        kLayer_Character = 0x1,
        kLayer_Bodies = 0x2,
        kLayer_Rooms = 0x4,
        kLayer_NoCategory = 0x8,
        kLayer_VariantMask = 0xF0,
    };
    static constexpr uint32 kCharacterCategory = kPlatformLayerCategory;

    /// The static content of env (not owned), empty until Load.
    explicit tbLevel(tbEnv* env);
    /// Clears the level.
    ~tbLevel() override;

    /// False when the file is missing or damaged; the level is then empty.
    bool Load(const char* path, tbPhysicsWorldComponent* physicsWorld);
    /// Destroys the bodies, splines, spawn records and properties; Load may run again.
    void Clear();

    /// A static box body owned by the level, for objects that add solid boxes at run time.
    tbPhysicsComponentBox2D* AddCollisionShape(tbPhysicsShape* outShape, const tbShape& desc, uint32 category);

    /// The collision layer of that name (or name hash), or -1.
    int32 FindLayerIndex(uint32 nameHash) const;
    int32 FindLayerIndex(const char* name) const;
    /// The bodies of collision layer index (GetLayerBodyCount of them), owned by the level.
    tbPhysicsComponentBox2D** GetLayerBodies(int32 index) const;
    uint32 GetLayerBodyCount(int32 index) const;
    /// The physics categories layer index's bodies carry; 0 outside the layers.
    uint32 GetLayerCategory(int32 index) const;
    uint32 GetCollisionLayerCount() const { return m_collisionLayerCount; }

    uint32 GetSplineCount() const { return uint32(m_splines.size()); }
    /// The level's GetSplineCount splines; null when it has none.
    const tbSplineFormat* const* GetSplines() const { return m_splines.empty() ? nullptr : m_splines.data(); }
    /// The level's spline of that name, or null.
    const tbSplineFormat* FindSpline(const char* name) const;

    /// The level's named properties (music, theme...), or null before Load.
    const tbPropertyList* GetPropertyList() const { return m_properties; }
    /// Bodies can be added: the level was loaded into a physics world.
    bool HasPhysicsWorld() const { return m_pPhysicsWorld != nullptr; }
    /// The level's "Music" (GetMusicTheme: "MusicTheme") property; null when it has none.
    const char* GetMusic() const;
    bool HasMusic() const { return GetMusic() != nullptr; }
    const char* GetMusicTheme() const;
    bool HasMusicTheme() const { return GetMusicTheme() != nullptr; }

    uint32 GetSpawnPointCount() const { return m_spawnPointCount; }
    uint32 GetMarkerCount() const { return m_markerCount; }
    /// Spawn points first, then markers.
    const tbPagedVector<tbSpawnRecord*>& GetSpawnRecords() const { return m_records; }

    /// The layer entries the file lists for the variant the level was loaded in (or for every variant).
    uint32 GetVariantLayerCount() const { return uint32(m_variantLayers.size()); }
    const uint32* GetVariantLayers() const { return m_variantLayers.data(); }
    /// The variant (0 to 4) the next Load keeps layers and variant entries for.
    void SetVariant(uint8 variant) { m_variant = variant; }
    uint8 GetVariant() const { return m_variant; }
    tbEnv* GetEnv() const { return m_env; }

private:
    bool IsActiveInVariant(uint32 layerFlags) const;
    void LoadRecords(const tbLevelFormat& file);
    void LoadCollisionLayers(const tbLevelFormat& file);
    bool LoadSplines(const tbLevelFormat& file);
    void BuildBody(const uint8* shape, uint32 category);
    void AddRoom(const uint8* shape, bool flag);
    void BeginBody(const tbVector3& centre);
    void EndBody();

    tbPhysicsWorldComponent* m_pPhysicsWorld = nullptr;
    tbPhysicsComponentBox2D* m_pCurrentBody = nullptr;
    tbPhysicsComponentBox2D* m_lastBody = nullptr;
    uint8 m_lastBodyIsCharacter = 0;
    uint32 m_collisionLayerCount = 0;
    uint32 m_bodyCount[kCollisionTypeCount];
    uint32 m_layerNameHash[kCollisionTypeCount];
    uint32 m_layerCategory[kCollisionTypeCount];
    tbPhysicsComponentBox2D** m_pCollisionBodies[kCollisionTypeCount];
    tbEnv* m_env;
    tbLevelFormat* m_file = nullptr;
    uint32 m_markerCount = 0;
    uint32 m_spawnPointCount = 0;
    tbPagedVector<tbSpawnRecord*> m_records;
    char* m_stringPool = nullptr;
    tbPropertyList* m_properties = nullptr;
    /// The splines' bytes, copied out of the file, and one record pointer per spline.
    std::vector<uint8> m_splineBlock;
    std::vector<const tbSplineFormat*> m_splines;
    std::vector<uint32> m_variantLayers;
    uint8 m_variant = 0;
};
