#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbEnv;

/// Slides a tile layer towards a target offset at a fixed speed, y first and then x, and
/// moves the collision bodies of a matching object layer of the level with it, so that what a
/// hero stands on follows what is drawn. Its owner (an arena that raises and lowers its water)
/// drives it.
class LayerMoveComponent : public tbComponent {
    TB_COMPONENT_TYPE(LayerMoveComponent)

public:
    static constexpr f32 kDefaultSpeed = 10.0f;
    static constexpr int32 kNoLayer = -1;

    /// A layer the level lacks is logged and left alone: without the tile layer nothing is
    /// drawn moved, without the object layer no body moves.
    LayerMoveComponent(tbEnv* env, const char* tileLayer, const char* objectLayer);

    void Update(float dt) override;

    /// The layer moves there over the next updates at `speed` units a second.
    void SetTarget(f32 speed, const tbVector3& offset);
    /// Jumps there at once, bodies included.
    void SetOffset(const tbVector3& offset);
    /// Moves the object layer's bodies by the difference to the offset they were last given.
    void MoveObjects(const tbVector3& offset);

    int32 GetTileLayerIndex() const { return m_tileLayer; }
    int32 GetObjectLayerIndex() const { return m_objectLayer; }
    f32 GetSpeed() const { return m_speed; }
    const tbVector3& GetCurrent() const { return m_current; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetApplied() const { return m_applied; }

private:
    void ApplyTileOffset();

    tbEnv* m_env;
    f32 m_speed = kDefaultSpeed;
    int32 m_tileLayer = kNoLayer;
    int32 m_objectLayer = kNoLayer;
    tbVector3 m_current;
    tbVector3 m_target;
    tbVector3 m_applied;
};
