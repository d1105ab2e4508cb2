#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;

/// Moves whole parts of a level along a path: up to ten tile layers and the boxes of up to ten
/// collision layers travel together (a closing wall, a falling ceiling). The boxes are taken
/// over from the level while the layer lives, count as crushing movers (category 0x1000) only
/// while they move, and go back where the level had them when it goes. It may shake before it
/// moves, hold while its path waits, run only in a versus match's sudden death, and stop while
/// the screen's goo has hardened.
class CrushingLayer : public tbActor {
public:
    static constexpr int32 kTypeKey = 114;
    /// The tile layers ("LAYER", "LAYER1" ...) and collision layers ("CRUSH", "COLLISION1" ...).
    static constexpr int32 kMaxLayers = 10;
    /// The category of a box that counts as a crushing mover.
    static constexpr uint32 kMovingCategory = kPhysCategory_MovingLayer;
    static constexpr f32 kShakeMagnitude = 30.0f;
    /// The share of the shake's offset that reaches the tiles.
    static constexpr f32 kShakeScale = 0.04f;
    static constexpr f32 kDefaultShakeTime = 0.2f;
    /// Camera shake seconds of the path mover at its start and end.
    static constexpr f32 kDefaultShakeStart = 0.0f, kDefaultShakeEnd = 0.25f;
    /// The path turns round at each end.
    static constexpr int32 kPathLoopMode = 2;

    /// Without "LAYER", or naming a tile layer the level lacks, the layer logs and removes itself.
    CrushingLayer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CrushingLayer() override;

    void Update(float dt) override;

    /// Tile layer `i` (0 is "LAYER"), -1 when unused.
    int32 GetLayerIndex(int32 i) const { return (i >= 0 && i < kMaxLayers) ? m_layers[i] : -1; }
    /// Collision layer `i` (0 is "CRUSH"), -1 when unused.
    int32 GetCollisionLayerIndex(int32 i) const { return (i >= 0 && i < kMaxLayers) ? m_collisionLayers[i] : -1; }
    const tbVector3& GetPathStart() const { return m_pathStart; }
    const tbVector3& GetOffset() const { return m_offset; }
    const tbVector3& GetLayerBaseOffset() const { return m_layerBaseOffset; }
    EntitySplineComponent* GetPath() const { return m_path; }
    bool IsSuddenDeath() const { return m_suddenDeath != 0; }
    bool IsGooFreeze() const { return m_gooFreeze != 0; }
    bool IsMoveNoWait() const { return m_moveNoWait != 0; }
    /// The collision boxes belong to the layer until it goes.
    bool HasTakenBoxes() const { return m_moved != 0; }
    /// The boxes moved in the last update.
    bool IsMoving() const { return m_moving != 0; }
    f32 GetShakeTime() const { return m_shakeTime; }

private:
    struct Box {
        tbVector3 start;
        uint32 category = 0;
        bool taken = false;
    };

    void ReadLayers(const tbSpawnPoint* point);
    void TakeBoxes();
    void ReturnBoxes();
    /// The box of body `body` of collision list `list` when the layer took it, else null.
    const Box* TakenBox(int32 list, uint32 body) const;
    void MoveBoxes(const tbVector3& velocity, const tbVector3& change, bool moving, f32 dt);
    /// Places every box at its start plus the offset at once.
    void PlaceBoxes();
    void SetTileOffsets(const tbVector3& offset);
    bool IsScreenPaused() const;
    bool IsSuddenDeathOn() const;
    /// The first goo tile of the screen holds the path while it is goo.
    void UpdateGooFreeze();
    /// The path's wait is over: back to its start with a shake.
    void Restart();

    tbVector3 m_pathStart;
    int32 m_layers[kMaxLayers];
    int32 m_collisionLayers[kMaxLayers];
    EntitySplineComponent* m_path = nullptr;
    tbVector3 m_offset;
    tbVector3 m_previousOffset;
    tbVector3 m_layerBaseOffset;
    uint8 m_suddenDeath = 0;
    uint8 m_gooFreeze = 0;
    uint8 m_moveNoWait = 0;
    uint8 m_pathWasWaiting = 0;
    uint8 m_moved = 0;
    uint8 m_moving = 0;
    /// Per collision layer, the level's boxes as they were when taken over.
    std::vector<Box> m_boxes[kMaxLayers];
    tbCameraShakeRandom m_shake;
    f32 m_shakeTime = kDefaultShakeTime;
};
