#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbVector3.h"
#include "player/FlagsComponent.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsComponentBox2D;

/// The base of every controllable character: its player number, its state machine and
/// condition word, its body, and the queries and requests by state number that the gameplay
/// screen and the level code make of any player. The heroes and fighters derive from it and
/// give the states their behaviour.
class Player : public tbActor, public tbStateListener, public gkEnvPlayer {
public:
    /// The shared states; the heroes' own states start at 90.
    enum PlayerState : int32 {
        kPlayerState_Idle = 0,
        kPlayerState_Run = 1,
        kPlayerState_Fall = 4,
        kPlayerState_DeathFall = 19,
        kPlayerState_Dead = 27,
        kPlayerState_DeadWait = 28,
        kPlayerState_Ghost = 29,
        kPlayerState_ExitStage = 30,
        kPlayerState_HiddenRespawn = 32,
        kPlayerState_Ladder = 33,
        kPlayerState_Spawn = 35,
        kPlayerState_Celebrate = 47,
        kPlayerState_CatapultFlight = 64,
        kPlayerState_CatapultLanding = 66,
        kPlayerState_AlchemistCatapultLanding = 69,
        kPlayerState_MoveToPoint = 82,
        kPlayerState_RoomEntry = 89,
        kPlayerState_FirstOwn = 90,
    };
    /// Condition bits that the gameplay screen's room changes read.
    enum Condition : uint32 {
        kCondition_ClimbUp = 0x100,
        kCondition_Bounce = 0x200,
        kCondition_Contacts = 0x380,
    };
    static constexpr int32 kPlayerMax = 8;
    static constexpr f32 kDeadSettleTime = 1.0f;
    static constexpr f32 kQuickDeadSettleTime = 0.1f;

    Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex);
    ~Player() override;

    void Update(float dt) override;

    // gkEnvPlayer.
    tbActor* GetActor() override { return this; }
    int32 GetPlayerIndex() const override { return m_playerIndex; }
    int32 GetPlayerState() const override { return m_state.GetState(); }
    void RequestPlayerState(int32 state) override { m_state.SetState(state); }
    bool IsActive() const override { return m_isActive; }
    bool IsDeadSettled() const override;
    bool IsInDeathState() const override { return IsDeathStateId(m_state.GetState()); }
    bool IsInHurtState() const override { return IsHurtStateId(m_state.GetState()); }
    bool IsOnGround() const override;
    bool WantsReturnToMap() const override { return m_returnToMap; }
    void StartFalling() override;
    void StartHiddenPose(tbActor* leader) override;
    void SetVisible(bool visible) override { m_visible = visible; }
    void KeepBufferedInput(f32 dt) override;
    bool AllowsRoomChange() const override;
    bool StateAllowsRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Contacts); }
    bool AllowsInstantRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Bounce); }
    bool AllowsRoomChangeUp() const override;
    void BeginRoomTransition(bool follower, int32 state, tbActor* carrier) override;
    void EndRoomTransition(bool follower) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    void SnapToRoom(bool force) override;
    void SetCarrier(tbActor* platform) override { m_carrier = platform; }
    tbActor* GetCarrier() const override { return m_carrier; }
    void TakeCarriedValues(const PlayerStageRecord& record) override;
    void RespawnAtCheckpoint(const CheckpointRecord& checkpoint) override;
    void PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) override;
    void StartCatapultLanding() override;

    // State numbers.
    static bool IsDeathStateId(int32 id) { return id >= 19 && id <= 29; }
    static bool IsHurtStateId(int32 id) { return id >= 19 && id <= 27; }
    static bool IsStunStateId(int32 id) { return id == 8 || id == 9 || id == 13 || (id >= 19 && id <= 23); }
    static bool IsFatalHazardStateId(int32 id) { return id == 20 || id == 21 || (id >= 23 && id <= 26); }
    static bool IsSpecialStateId(int32 id) { return id == 15 || (id >= 83 && id <= 88); }
    virtual bool IsInScriptedState() const;
    bool IsDying() const;
    bool IsInDeathRest() const { return m_state.GetState() == kPlayerState_DeadWait; }
    bool IsOnLadder() const { return m_state.GetState() == kPlayerState_Ladder; }
    bool IsExitingStage() const { return m_state.GetState() == kPlayerState_ExitStage; }
    bool IsDeadOrCelebrating() const;
    void ReturnToIdle() { m_state.SetState(kPlayerState_Idle, true); }
    void RequestIdle() { m_state.SetState(kPlayerState_Idle); }

    /// Enters or leaves the screen's active list.
    void SetActive(bool active);
    bool IsInRoomTransition() const { return m_inRoomTransition; }
    int32 GetRoomTransitionState() const { return m_roomTransitionState; }
    bool IsVisible() const { return m_visible; }
    void SetReturnToMap(bool on) { m_returnToMap = on; }
    void SetHasControl(bool on) { m_hasControl = on; }
    bool HasControl() const { return m_hasControl; }
    void SetReplayInput(bool on) { m_replayInput = on; }
    void SetQuickDeath(bool on) { m_quickDeath = on; }
    /// While set (above 0), an upward room change needs the player above it.
    void SetRoomUpHeight(f32 height) { m_roomUpHeight = height; }
    const tbVector3& GetRespawnPoint() const { return m_respawnPoint; }

    /// The character body; owned by the player from then on.
    void SetBody(tbPhysicsComponentBox2D* body);
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    tbStateComponent& GetState() { return m_state; }
    const tbStateComponent& GetState() const { return m_state; }
    FlagsComponent& GetFlags() { return m_flags; }

protected:
    tbStateComponent m_state;
    FlagsComponent m_flags;
    tbPhysicsComponentBox2D* m_body = nullptr;
    int32 m_playerIndex;
    bool m_hasControl = true;
    bool m_replayInput = false;
    bool m_isActive = true;
    bool m_quickDeath = false;
    bool m_visible = true;
    bool m_returnToMap = false;
    bool m_inRoomTransition = false;
    int32 m_roomTransitionState = 0;
    f32 m_roomUpHeight = 0.0f;
    tbActor* m_carrier = nullptr;
    tbVector3 m_respawnPoint;
};
