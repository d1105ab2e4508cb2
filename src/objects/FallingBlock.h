#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/LiftedTile.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbEnv;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A tile of a level layer that comes loose when a hero stands on it: it shakes for a moment,
/// then drops out of the level, taking the blocks stacked under it along. It lifts its tile out
/// of the layer and draws it in its place. Blocks of one column follow the column's top block;
/// top blocks side by side with one group number act as one platform. Entity type 182.
class FallingBlock : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Resting = 0,
        kState_Shaking = 1,
        kState_Falling = 2,
        kState_Ending = 3,
        kState_Destroyed = 4
    };
    static constexpr int32 kTypeKey = 182;
    static constexpr int32 kSearchMax = 256;
    /// A hair larger than the tile, so that neighbouring blocks leave no seam.
    static constexpr f32 kQuadHalf = 0.8f * 1.0002f;
    static constexpr f32 kHalf = 0.8f;
    static constexpr f32 kTileWidth = 1.6f;
    static constexpr f32 kRowTolerance = 0.05f;
    /// A block whose y lies within this above another of its x stands on it.
    static constexpr f32 kColumnReach = 1.7f;
    static constexpr f32 kDefaultStandDelay = 0.2f;
    static constexpr f32 kDefaultFallCap = -12.0f;
    static constexpr f32 kShakeMagnitude = 1.35f;
    static constexpr f32 kShakeTime = 0.3f;
    static constexpr f32 kShakeTimeCoop = 0.9f;
    static constexpr f32 kTopGravity = -32.0f;
    static constexpr f32 kBelowViewMargin = 2.4f;
    /// No real frame has this number.
    static constexpr uint64 kNoFrame = 0x0FFFFFFFFFFFFFFFull;
    static constexpr int32 kSound_Shake = 113;
    /// The collision flags of lower blocks that let the king stand on them.
    static constexpr uint32 kLowerCollisionFlags = 512;

    FallingBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FallingBlock() override;

    void Update(float dt) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    bool IsShaking() const;
    /// The block that set off this block's row, found through the neighbours once; null when
    /// none has one.
    FallingBlock* GetRowLeader();

    int32 GetState() const { return m_state.GetState(); }
    int32 GetGroup() const { return m_group; }
    f32 GetFallCap() const { return m_fallCap; }
    f32 GetStandDelay() const { return m_standDelay; }
    uint64 GetStamp() const { return m_stamp; }
    bool IsLeader() const { return m_leader != 0; }
    bool IsTop() const { return !m_above.Get(); }
    FallingBlock* GetAbove() const { return Get(m_above); }
    FallingBlock* GetLeft() const { return Get(m_left); }
    FallingBlock* GetRight() const { return Get(m_right); }
    tbPhysicsComponentBox2D* GetBody() const { return m_pPhysics; }
    const LiftedTile& GetTile() const { return m_tile; }
    /// Where the quad is drawn this frame.
    tbVector3 GetDrawPosition() const { return m_tile.GetMesh().GetPosition(); }

private:
    static FallingBlock* Get(const tbActorRef& ref) { return static_cast<FallingBlock*>(ref.Get()); }
    /// The shake offset this block shows by itself.
    tbVector3 GetShakeOffset() const { return m_shakeOn ? m_shake.GetOffset() : tbVector3(); }
    void FindColumn();
    void FindRow();
    void Relink();
    /// Every block to the right (or left) along the row, in order.
    template <typename Fn>
    void ForChain(bool toRight, Fn fn);
    bool IsStill() const;
    void CreateBody();
    void UpdateResting(uint64 frame, f32 dt);
    void CapFall();

    tbVector3 m_shareOffset;
    uint64 m_stamp = kNoFrame;
    uint8 m_started = 0;
    uint8 m_leader = 0;
    uint8 m_relink = 1;
    uint8 m_linked = 0;
    int32 m_group = 0;
    f32 m_fallCap = kDefaultFallCap;
    tbVector3 m_drift;
    tbVector3 m_homePosition;
    tbCameraShakeRandom m_shake;
    /// Cleared when the fall starts: the shake offset is shown no more.
    bool m_shakeOn = true;
    f32 m_standDelay = kDefaultStandDelay;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    LiftedTile m_tile;
    f32 m_standTime = 0.0f;
    tbActorRef m_rowLeader;
    tbActorRef m_above;
    tbActorRef m_left;
    tbActorRef m_right;
    tbSoundComponent* m_sound = nullptr;
};
