#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "objects/LiftedTile.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A single tile of a fortress wall that slides into place when a hero comes near and slides
/// away again when the hero leaves. It lifts its tile out of the layer, waits mirrored beyond
/// its room's edge, slides home on a tween and is solid while in place. Entity type 164.
class BastionBlock : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Away = 0,
        kState_SlidingIn = 1,
        kState_Home = 2,
        kState_SlidingAway = 3,
        kState_ElevatorWait = 4
    };
    static constexpr int32 kTypeKey = 164;
    /// The coin relic object opens the gate too.
    static constexpr int32 kCoinTypeKey = 184;
    static constexpr int32 kCoinsTested = 4;
    static constexpr f32 kHalf = 0.8f;
    static constexpr f32 kTileUnit = 1.6f;
    static constexpr f32 kDefaultDistance = 3.0f;
    static constexpr f32 kDefaultSlideTime = 0.4f;
    /// Rooms of the tower's elevator are cut to this height.
    static constexpr f32 kElevatorRoomHeight = 20.8f;
    /// Blocks waiting above the room stand this much higher than its top.
    static constexpr f32 kTopLift = 6.4f;
    /// How far outside the view a block may wait before it goes.
    static constexpr f32 kViewMargin = 1.5f;

    BastionBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BastionBlock() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Computes where the block waits out of the room and puts it there.
    void PlaceAway();
    /// A hero (or a coin relic) near enough to open the gate.
    bool IsHeroNear() const;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetAwayPosition() const { return m_awayPosition; }
    const tbVector3& GetHomePosition() const { return m_homePosition; }
    const tbShape& GetRoomBounds() const { return m_roomBounds; }
    f32 GetRange() const { return m_range; }
    f32 GetSlideTime() const { return m_slideTime; }
    const tbTween& GetTween() const { return m_tween; }
    bool CanReturn() const { return m_canReturn; }
    bool IsWaitingForElevator() const { return m_waitForElevator; }
    tbPhysicsComponentBox2D* GetStaticBody() const { return m_pStaticBody; }
    tbPhysicsCharacterBox2D* GetMovingBody() const { return m_pMovingBody; }
    const LiftedTile& GetTile() const { return m_tile; }
    bool IsQuadShown() const { return m_tile.IsShown(); }

private:
    bool IsSideBlock() const { return m_fromLeft || m_fromRight; }
    /// The tower's elevator rule (the reaper's and the king's campaigns).
    static bool IsElevatorCampaign();
    void CheckElevator();
    /// Restarts the slide with `curve`, from where the curve reaches 1 - the current value.
    void ResumeTween(uint32 curve);
    void FollowWithMovingBody(f32 dt);

    tbVector3 m_awayPosition;
    f32 m_range = kDefaultDistance * kTileUnit;
    tbTween m_tween;
    bool m_mirrorBelow = true;
    tbVector3 m_homePosition;
    tbShape m_roomBounds;
    bool m_canReturn = true;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pStaticBody = nullptr;
    tbPhysicsCharacterBox2D* m_pMovingBody = nullptr;
    LiftedTile m_tile;
    bool m_fromLeft = false;
    bool m_fromRight = false;
    f32 m_slideTime = kDefaultSlideTime;
    bool m_elevatorMoving = false;
    bool m_waitForElevator = false;
};
