#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class EntitySplineComponent;
class tbLayerManager;
class tbPhysicsComponentBox2D;

/// A body of water that rises and falls along its spawn point's path. Each frame it moves its
/// art layers, the bodies of its collision layers, the clip of its underwater layers (which
/// follows the surface) by the distance from the path's start, and keeps the underwater layers
/// drawn above the rest. Bodies of the moving category (0x1000) are handed to the character
/// pass and carry what stands on them; the others (the water itself) are placed. Every live
/// layer is in one program-wide list, so that swimmers and boats can find the water a body
/// belongs to and add its last step to their own motion. The level's bodies go back where they
/// were when the layer goes.
class WaterLayer : public tbActor {
public:
    static constexpr int32 kTypeKey = 267;
    static constexpr uint32 kWaterCategory = kPhysCategory_Water;
    /// Bodies of this category are moved by the character pass; the others are placed.
    static constexpr uint32 kMovingCategory = kPhysCategory_MovingLayer;
    /// The filter a moving body gets while the water has it: it collides with nothing itself.
    static constexpr uint32 kMovingBodyCategory = kPhysCategory_MovingLayer | kPhysCategory_Level;
    /// Each list ("LAYER%i", "UWLAYER%i", "COLLISION%i") names at most six layers.
    static constexpr int32 kWaterLayerMax = 6;
    /// The underwater art is clipped this far under the surface.
    static constexpr f32 kClipBelowSurface = 0.8f;
    /// The surface moves this far before the underwater draw batches are rebuilt.
    static constexpr f32 kRebuildStep = 0.16f;
    static constexpr int32 kPathLoopMode = 2;
    static constexpr f32 kDefaultShakeStart = 0.0f, kDefaultShakeEnd = 0.25f;

    /// Without a first art layer ("LAYER1") or collision layer ("COLLISION1") the layer logs
    /// and removes itself; names the screen or level lacks are skipped.
    WaterLayer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~WaterLayer() override;

    void Update(float dt) override;

    /// Every live layer, oldest first (made on first use).
    static std::vector<WaterLayer*>& GetList();
    /// The first live layer one of whose collision layers holds `body`; null when none.
    static WaterLayer* FindByBody(const tbPhysicsComponentBox2D* body);
    bool HoldsBody(const tbPhysicsComponentBox2D* body) const;

    /// How far the water moved in the layer's last update (`m_lastStep`).
    const tbVector3& GetDisplacement() const { return m_lastStep; }
    int32 GetArtLayer(int32 i) const { return (i >= 0 && i < kWaterLayerMax) ? m_layers[i] : -1; }
    int32 GetUnderwaterLayer(int32 i) const { return (i >= 0 && i < kWaterLayerMax) ? m_underwaterLayers[i] : -1; }
    int32 GetCollisionLayer(int32 i) const { return (i >= 0 && i < kWaterLayerMax) ? m_collisionLayers[i] : -1; }
    const tbVector3& GetOffset() const { return m_offset; }
    const tbVector3& GetPathStart() const { return m_pathStart; }
    f32 GetAppliedSurface() const { return m_appliedSurfaceY; }
    int32 GetFirstUnderwaterDrawPosition() const { return m_firstUnderwaterDraw; }
    bool IsRebuilt() const { return m_rebuilt != 0; }
    EntitySplineComponent* GetPath() const { return m_path; }

    /// The change of the offset in the last update; read by what rides or swims in the water.
    tbVector3 m_lastStep;
    /// The top of the last fixed (not moving) body of the collision layers.
    f32 m_surfaceY = 0.0f;

protected:
    /// A layer of no path and no level layers that owns the given bodies as its fixed ones: for
    /// the swimmers' checks, which need water that moves by a step they set.
    explicit WaterLayer(tbEnv* env);
    void HoldBody(tbPhysicsComponentBox2D* body);

private:
    struct SavedBody {
        tbPhysicsComponentBox2D* body = nullptr;
        tbVector3 position;
        bool moving = false;
    };

    void ReadLayers(const tbSpawnPoint* point);
    void TakeBodies();
    void ReturnBodies();
    void ComputeSurface();
    void SetArtOffsets();
    /// Underwater layers to the top of the draw order, the last drawn last.
    void RaiseUnderwaterLayers(tbLayerManager* layers);
    void ClipUnderwaterLayers(tbLayerManager* layers);
    tbLayerManager* Layers() const;

    tbVector3 m_pathStart;
    int32 m_layers[kWaterLayerMax];
    int32 m_underwaterLayers[kWaterLayerMax];
    tbVector3 m_offset;
    tbVector3 m_previousOffset;
    f32 m_appliedSurfaceY = 0.0f;
    int32 m_firstUnderwaterDraw = 0;
    int32 m_collisionLayers[kWaterLayerMax];
    /// Per collision layer, its bodies with where the level had them.
    std::vector<SavedBody> m_saved[kWaterLayerMax];
    uint8 m_rebuilt = 0;
    uint8 m_linked = 0;
    EntitySplineComponent* m_path = nullptr;
};
