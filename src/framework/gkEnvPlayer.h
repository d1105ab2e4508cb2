#pragma once

#include "core/tbTypes.h"

class tbActor;
struct CheckpointRecord;
struct PlayerStageRecord;
struct tbVector3;

/// What the gameplay screen asks of a player: the player base of every hero and fighter
/// implements it, so the screen keeps its players without knowing their classes.
class gkEnvPlayer {
public:
    virtual ~gkEnvPlayer() = default;

    virtual tbActor* GetActor() = 0;
    /// 0 to 7; 0 the first player.
    virtual int32 GetPlayerIndex() const = 0;
    virtual int32 GetPlayerState() const = 0;
    /// Takes effect at the player's next update.
    virtual void RequestPlayerState(int32 state) = 0;

    /// In the screen's active list.
    virtual bool IsActive() const = 0;
    /// The death pose has finished.
    virtual bool IsDeadSettled() const = 0;
    virtual bool IsInDeathState() const = 0;
    virtual bool IsInHurtState() const = 0;
    virtual bool IsOnGround() const = 0;
    /// Set on every player when the level is to be left for the level map.
    virtual bool WantsReturnToMap() const = 0;
    virtual void StartFalling() = 0;
    virtual void StartHiddenPose(tbActor* leader) = 0;
    virtual void SetVisible(bool visible) = 0;
    /// While the screen is frozen, keeps the jump and attack presses buffered.
    virtual void KeepBufferedInput(f32 dt) = 0;

    // Room changes.
    virtual bool AllowsRoomChange() const = 0;
    virtual bool StateAllowsRoomChange() const = 0;
    virtual bool AllowsInstantRoomChange() const = 0;
    virtual bool AllowsRoomChangeUp() const = 0;
    virtual void BeginRoomTransition(bool follower, int32 state, tbActor* carrier) = 0;
    virtual void EndRoomTransition(bool follower) = 0;
    /// Places the player at from + (to - from) x fraction.
    virtual void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to,
                                   f32 fraction) = 0;
    /// After an instant room switch; with force the player takes its room-entry state.
    virtual void SnapToRoom(bool force) = 0;
    virtual void SetCarrier(tbActor* platform) = 0;
    virtual tbActor* GetCarrier() const = 0;

    // Placement at the start of a level.
    /// The values a player carries from the previous level (health, magic, money).
    virtual void TakeCarriedValues(const PlayerStageRecord& record) = 0;
    /// Places the player at the checkpoint and makes it the respawn point.
    virtual void RespawnAtCheckpoint(const CheckpointRecord& checkpoint) = 0;
    /// Places the player, makes the position its respawn point and takes the spawn state.
    virtual void PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) = 0;
    virtual void StartCatapultLanding() = 0;
};
