#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbLayerManager;

/// Keeps one layer scrolling on its own (clouds, water, a wrapping sky), placed by a spawn
/// point whose rectangle gives the wrap size. Listed in the auto-scroll manager so game
/// objects can change or pause all of them.
class tbLayerAutoScroll : public tbActor {
public:
    /// Reads LAYER, MANAGER, XSPEED, YSPEED, NOWRAP_X/Y and OFFSET(_X/_Y) from the spawn point and
    /// joins the auto-scroll manager; a missing layer is asserted and leaves it idle.
    tbLayerAutoScroll(tbEnv* env, tbSpawnPoint* pSpawnPoint);
    /// Leaves the auto-scroll manager's list.
    ~tbLayerAutoScroll() override;

    /// Moves the layer's offset by speed x dt (weighted by how little the layer follows the camera)
    /// and wraps it within the spawn rectangle.
    void Update(float dt) override;
    /// Units per second on each axis.
    void SetSpeed(const tbVector3& v) { m_speed = v; }
    const tbVector3& GetSpeed() const { return m_speed; }
    void SetScrollEnabled(bool x, bool y) {
        m_scrollX = x ? 1 : 0;
        m_scrollY = y ? 1 : 0;
    }
    /// The scrolled layer's index; -1 when the spawn point named none that exists.
    int32 GetLayerIndex() const { return m_layerIndex; }
    f32 GetWrapWidth() const { return m_wrapWidth; }
    f32 GetWrapHeight() const { return m_wrapHeight; }
    tbListNode& GetScrollNode() { return m_scrollNode; }

private:
    /// One axis: moves c by v and wraps (or stops) it within +-limit.
    static f32 Scroll(f32 c, f32 v, f32 limit, bool noWrap);

    tbListNode m_scrollNode;
    tbLayerManager* m_layers = nullptr;
    int32 m_layerIndex = -1;
    f32 m_wrapWidth = 0.0f;
    f32 m_wrapHeight = 0.0f;
    tbVector3 m_speed;
    uint8 m_scrollX = 0;
    uint8 m_scrollY = 0;
    uint8 m_noWrapX = 0;
    uint8 m_noWrapY = 0;
    uint8 m_zeroParallaxFallback = 1;
    tbVector3 m_lastStep;
    tbVector3 m_baseOffset;
};
