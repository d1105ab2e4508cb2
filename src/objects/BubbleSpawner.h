#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"

/// An invisible area that releases bubble enemies at an interval across its width: one a
/// tile-wide slot, or one anywhere along an area narrower than two tiles. The bubbles come
/// from the entity factory, so nothing is released until their class is registered.
/// Entity type 22.
class BubbleSpawner : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 22;
    static constexpr int32 kBubbleType = 23;
    static constexpr f32 kDefaultInterval = 4.0f;
    static constexpr f32 kFirstWaveAtMost = 1.0f;
    static constexpr f32 kTileWidth = 1.6f;
    /// A single bubble keeps this far from either edge.
    static constexpr f32 kEdgeMargin = 0.7f;
    static constexpr f32 kBelowArea = 0.8f;

    /// `size` is the spawn point's rectangle in pixels.
    BubbleSpawner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~BubbleSpawner() override;

    void Update(float dt) override;

    /// Slots across an area of that width: one a tile width, at least one.
    static int32 CountSlots(f32 width, f32 tileWidth);
    /// Where slot i of `count` releases its bubble for a random fraction `unit` (0 to 1).
    static f32 SlotX(int32 i, int32 count, f32 left, f32 right, f32 tileWidth, f32 unit);
    /// Releases one wave now; the bubbles added.
    int32 ReleaseWave();

    const tbShape& GetArea() const { return m_area; }
    f32 GetInterval() const { return m_interval; }
    f32 GetTimer() const { return m_timer; }
    f32 GetSlotWidth() const { return m_tileWidth; }

private:
    tbShape m_area;
    f32 m_interval = kDefaultInterval;
    f32 m_timer = kFirstWaveAtMost;
    f32 m_tileWidth = kTileWidth;
};
