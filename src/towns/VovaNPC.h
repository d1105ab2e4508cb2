#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbGameCamera;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;
struct tbSpawnMarker;

/// The companion who goes through a level with the heroes: he runs ahead of the nearest one,
/// jumps onto ledges and over gaps, leaps at the wall spots the level marks and clings there
/// while a hero is near, and mourns while every hero is down. Scenes and the reriru vovade's
/// fight take him over through the scripted, hold and watch bytes and the states they request.
class VovaNPC final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 287;
    static constexpr const char* kBundle = "NPCs/vova.anb";
    static constexpr int32 kVovaDepthMarkerMax = 128;
    static constexpr f32 kVovaRunSpeed = 13.0f;
    static constexpr f32 kArriveDistance = 1.6f;
    /// The scroll time left below which he follows a room scroll.
    static constexpr f32 kRoomScrollJumpRemaining = 0.1f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kTargetGravity = -100.0f;
    static constexpr f32 kRoomJumpGravity = -92.0f;
    static constexpr uint32 kCategory = kPhysCategory_Enemy, kMask = kPhysCategory_Level;
    static constexpr uint32 kStrikeMask = 4;
    static const AttackDef kAttack;

    enum State : int32 {
        kState_Idle = 0,
        kState_Run = 1,
        kState_RoomAbove = 2,
        kState_RoomBelow = 3,
        kState_Jump = 4,
        kState_Fall = 5,
        kState_WallGrab = 6,
        kState_Cling = 7,
        kState_WallStruck = 8,
        kState_WallLeave = 9,
        kState_StepBack = 10,
        kState_Watching = 11,
        kState_BackAway = 12,
        kState_StruckAway = 13,
        kState_HitWall = 14,
        kState_SlideDown = 15,
        kState_Landed = 16,
        kState_Mourn = 17,
        kState_Passive = 18,
        kState_Death = 19,
    };

    /// One "vovaTarget" wall spot with its ranges (world units) and its rules.
    struct TargetMarker {
        const tbSpawnMarker* marker = nullptr;
        f32 runScale = 1.0f;
        f32 left = 16.0f, right = 4.8f, leave = 3.2f;
        /// 0 none, 1 "FACING" (right), 2 "FACING" with "FLIP" (left).
        int32 facing = 0;
        int32 noExit = 0;
    };

    /// The spawn point may be null; one with "CAMPFIRE" makes a passive Vova.
    VovaNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VovaNPC() override;

    static VovaNPC* s_instance;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// A strike of attack type 27 reaches him with sub-kind 0, whatever move carried it.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateIdle(const f32 t, const tbVector3& p);
    void UpdateRun(const f32 dt, const tbVector3& p, const f32 d);
    void UpdateJump(const tbVector3& p, const tbVector3& v);
    void UpdateFall(const f32 dt, const tbVector3& p, const f32 d);
    void UpdateWallGrab();
    void UpdateCling(const f32 t);
    void UpdateWallStruck();
    void UpdateStepBack(const f32 dt);
    void UpdateWatching(const f32 t);
    void UpdateBackAway();
    void UpdateMourn();
    void OnExitState() override;

    /// A scene or the boss takes him over (or hands him back); any chosen wall spot is dropped.
    void SetScripted(bool scripted);
    bool IsScripted() const { return m_scripted != 0; }
    /// A scripted run to the point; he stops there into idle.
    void RunTo(f32 x, f32 y, f32 z);
    /// The facing value of the current wall spot (0, 1 or 2).
    int32 GetTargetFacing() const;

    /// How near his walking target counts as there (1.6 by default; scenes that line him up
    /// at a mark make it smaller).
    void SetWalkValue(f32 distance) { m_arriveDistance = distance; }
    /// The draw-depth bias of his sprite; the depth markers set it again while the layer depth
    /// mode is on.
    void SetDepthBias(f32 bias) { SetAnimDepth(bias); }
    void SetHorizontalSpeed(f32 speed) { SetVelocityX(speed); }
    bool IsOnGround() const { return OnGround(); }
    void SetAnimZ(f32 z);
    void SetHold(bool hold) { m_hold = hold ? 1 : 0; }
    void SetWatch(bool watch) { m_watch = watch ? 1 : 0; }
    void SetLayerDepthMode(bool on) { m_layerDepthMode = on ? 1 : 0; }
    bool GetHold() const { return m_hold != 0; }
    bool GetWatch() const { return m_watch != 0; }

    /// The height of his feet below his centre: a floor height plus it is where he stands.
    f32 GetFootOffset() const { return m_halfExtents.y; }
    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() { return m_combat; }
    const tbVector3& GetMovementTarget() const { return m_moveTarget; }
    bool HasTarget() const { return m_hasTarget != 0; }
    bool IsJumpingToTarget() const { return m_jumpingToTarget != 0; }
    int32 GetCurrentTarget() const { return m_currentTarget; }
    int32 GetDepthMarkerCount() const { return m_depthMarkerCount; }
    int32 GetTargetMarkerCount() const { return m_targetMarkerCount; }
    const TargetMarker& GetTargetMarker(int32 i) const { return m_targets[i]; }
    /// The depth marker the frame preamble chose, or -1.
    int32 GetChosenDepthMarker() const { return m_chosenDepth; }

    // Movement helpers.
    tbVector3 RayDown(f32 x, f32 y, f32 z, f32 length, f32 sideOffset, bool left) const;
    void Decelerate(f32 amount);
    void PickOffsetNearPlayer();
    void FaceNearestPlayer(f32 min);
    /// 0 nothing, 1 a landing spot (the movement target), 2 + n a gap at column n.
    int32 FindLandingSpot();
    int32 FindDropSpot(bool above);

    /// The depth marker for a Vova at x among markers at these x (the first stays while he is
    /// not right of its x + 3.2, else the smallest positive distance wins, the earlier on a tie).
    static int32 ChooseDepthMarker(const f32* markerX, int32 count, f32 x);

private:
    void ReadMarkers();
    void FramePreamble();
    void PickTarget();
    bool OnGround() const;
    tbVector3 Velocity() const;
    void SetVelocity(const tbVector3& v);
    void SetVelocityX(f32 x);
    void SetGravity(f32 g);
    void ZeroBody();
    void SetDefence(uint32 mask);
    void PlayAnim(const char* name, int32 loops, f32 speed = 1.0f);
    bool AnimRunOut() const;
    bool AnimPlaying(const char* name) const;
    void PlaySound(int32 event);
    void FaceToward(f32 x);
    void FaceByMarker(bool awayFromPlayerOtherwise);
    void FaceAwayFromNearest();
    void SetAnimDepth(f32 depth);
    void SetPaletteRow(int32 row);
    tbVector3 NearestPlayerPosition() const;
    tbGameCamera* Camera() const;
    f32 TimeScale() const;
    void RestoreTimeScale();
    void Launch(const tbVector3& goal, f32 gravity);
    void EnterRun(const tbVector3& p);
    void EnterRoomJump();
    void EnterJump();
    void EnterWallLeave();
    /// Watches for a drawn while, only a moment after a step back.
    void EnterWatching(const int32 previous);
    void EnterStepBack(const tbVector3& p);
    /// Clings to the wall at his target, facing by its marker.
    void EnterWallGrab();
    /// Struck off the wall: the struck pose faces away from his cling.
    void EnterWallStruck();
    void EnterHitWall();

    tbVector3 m_halfExtents;
    f32 m_arriveDistance = kArriveDistance;
    f32 m_runTimer = 0.0f;
    LightningFlashComponent m_lightning;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_moveTarget;
    tbVector3 m_previousMoveTarget;
    f32 m_idleTimer = 0.0f;
    tbShape m_cameraBounds;
    tbShape m_roomBounds;
    f32 m_runSpeed = kVovaRunSpeed;
    int32 m_depthMarkerCount = 0;
    const tbSpawnMarker* m_depthMarkers[kVovaDepthMarkerMax] = {};
    int32 m_targetMarkerCount = 0;
    TargetMarker m_targets[kVovaDepthMarkerMax];
    int32 m_currentTarget = 0;
    tbVector3 m_targetPosition;
    uint8 m_hasTarget = 0;
    uint8 m_jumpingToTarget = 0;
    tbVector3 m_runOffset;
    uint8 m_scripted = 0;
    uint8 m_hold = 0;
    uint8 m_watch = 0;
    f32 m_watchTimer = 0.0f;
    tbTween m_stepBackTween;
    tbTween m_stepBackMoveTween;
    uint8 m_layerDepthMode = 1;
    tbVector3 m_stepBackStart, m_stepBackEnd;
    int32 m_chosenDepth = -1;
    f32 m_depthZ = 0.0f, m_depthBias = 0.0f;
};
