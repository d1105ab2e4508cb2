#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class TransitionScreenComponent;
class gkEnvPlayer;
class tbAnimComponent;
class tbSoundComponent;

/// A floating lift that carries the king and the followers hanging below him out of the level
/// and brings them down at a marked place: it bobs until the king grabs it, sinks under him,
/// flies up out of sight, the screen fades while the players and the camera move to the
/// "warpTo" marker, and it rises into view there before it flies off for good. Each rider
/// hangs by the "hangOnHands" node of its sprite from the "hangOnFeet" node of the one above;
/// the king attaches the riders every frame and starts the ride.
class BonusWarp : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Rising = 0,
        kState_Revealing = 1,
        kState_Waiting = 2,
        kState_Sinking = 3,
        kState_FlyingUp = 4,
        kState_Hidden = 5,
        kState_Warping = 6,
        kState_Arriving = 7,
        kState_Leaving = 8,
    };
    static constexpr int32 kMaxRiders = 32;
    static constexpr const char* kBundle = "objects/bonusWarp.anb";
    static constexpr int32 kSecretPalette = 584;
    static constexpr f32 kAnimDepth = 1.3f;
    /// The sprite's depth while a rider hangs in front of it.
    static constexpr f32 kBehindDepth = -0.75f;
    static constexpr f32 kRiderDepthStep = 0.01f;
    static constexpr f32 kBehindRiderShift = 2.0f;
    /// Who may grab it: a box around a point above the warp.
    static constexpr f32 kGrabRaise = 0.64f;
    static constexpr f32 kGrabHalfX = 1.76f, kGrabHalfY = 2.24f, kGrabHalfZ = 1.0f;
    static constexpr f32 kBobHeight = 0.2f, kBobPeriod = 2.2f;
    static constexpr f32 kRevealTime = 0.9667f;
    static constexpr f32 kCoverWait = 0.2f;
    /// The state 89 that no rider may be in, and the king's states 142 and 143.
    static constexpr int32 kBusyState = 89;
    static constexpr int32 kKingBusyStates[2] = {142, 143};
    static constexpr int32 kKingType = 3;

    /// The entity factory's form: the extents' x chooses the facing (0 or below: left).
    BonusWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents, f32 rotation);
    ~BonusWarp() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Adds the sprite to the chain when it is new and writes where its rider stands this
    /// frame. False (and nothing written) for a rider beyond the table's 32.
    bool AttachRider(tbVector3* out, tbAnimComponent* rider);
    void ClearRiders() { m_riderCount = 0; }
    void StartRide() { m_state.SetState(kState_Sinking); }
    bool IsLeaving() const { return m_state.GetState() == kState_Leaving; }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetRiderCount() const { return m_riderCount; }
    const tbVector3& GetRiderOffset(int32 index) const { return m_riderOffsets[index]; }
    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbShape& GetRoomBox() const { return m_roomBox; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    gkEnvPlayer* GetRiderPlayer() const { return m_riderRef ? m_rider : nullptr; }
    bool IsSecret() const { return m_secret != 0; }
    bool IsForceCamera() const { return m_forceCamera != 0; }
    int32 GetWarpCount() const { return m_warpCount; }
    int32 GetSparkCount() const { return m_sparkCount; }

private:
    /// Starts a move from where the warp stands to `rise` above it.
    void StartMove(uint32 curve, f32 seconds, f32 rise);
    /// One step of the move; true once the tween has arrived.
    bool Move(f32 dt);
    void TestGrab();
    void UpdateSparks(f32 dt);
    void PlaceCameraOnTarget();
    void WarpPlayers();
    void Burst(f32 depthOffset);
    void SetPauseAllowed(bool on);
    void SetAnimDepth(f32 z);

    tbVector3 m_animOffset;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbTween m_tween;
    tbVector3 m_start;
    tbVector3 m_target;
    int32 m_riderCount = 0;
    tbAnimComponent* m_riders[kMaxRiders] = {};
    tbVector3 m_riderOffsets[kMaxRiders];
    tbVector3 m_step;
    f32 m_sparkTimer = 0.0f;
    int32 m_sparkCount = 0;
    tbShape m_roomBox;
    uint8 m_rising = 0;
    f32 m_grabDelay = 0.0f;
    TransitionScreenComponent* m_transition = nullptr;
    tbActorRef m_riderRef;
    gkEnvPlayer* m_rider = nullptr;
    uint8 m_forceCamera = 0;
    uint8 m_secret = 0;
    uint8 m_refusedLogged = 0;
    int32 m_warpCount = 0;
};
