#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/LiftedTile.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// One tile of a level layer that bosses and enemies can knock out of the level: it lifts the
/// tile out of its layer, draws it in its place following the layer, and may stand as a solid
/// box. Struck, it flies under gravity until it leaves the screen; it can also shatter in a
/// puff. Entity type 165.
class BreakBlock : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Resting = 0, kState_Flying = 1, kState_Removed = 2 };
    static constexpr int32 kTypeKey = 165;
    /// The drawn square is a little larger than its tile.
    static constexpr f32 kQuadHalf = 0.804f;
    static constexpr f32 kBodyHalf = 0.8f;
    /// With "COLLISION_Y" the box reaches this far up and down, and stands this much lower.
    static constexpr f32 kTallBodyHalfY = 1.04f;
    static constexpr f32 kTallBodyDrop = 0.24f;
    static constexpr f32 kGravity = -64.0f;
    /// A flying block goes once it is this far outside the view.
    static constexpr f32 kScreenMargin = 3.0f;

    BreakBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BreakBlock() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Sends the block flying with that velocity under gravity.
    void Hit(f32 vx, f32 vy, f32 vz);
    /// Unless silent, a puff of smoke; the block goes either way.
    void Shatter(bool silent);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetLayerIndex() const { return m_tile.GetLayerIndex(); }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetHomePosition() const { return m_home; }
    const tbVector3& GetDrawOffset() const { return m_drawOffset; }
    f32 GetLayerBatchValue() const { return m_layerBatchValue; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    const LiftedTile& GetTile() const { return m_tile; }
    bool IsDrawn() const { return m_drawn != 0; }

private:
    /// The layer the block takes its tile from; in the king's airship hub the style's layer.
    const char* ChooseLayerName(const char* name);
    void CreateBody(const char* physics, bool tall);

    uint8 m_drawn = 0;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    LiftedTile m_tile;
    f32 m_layerBatchValue = 0.0f;
    tbVector3 m_drawOffset;
    uint8 m_useLayerTexture = 0;
    tbVector3 m_home;
};
