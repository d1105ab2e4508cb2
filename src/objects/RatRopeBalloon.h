#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "framework/gkLevelExit.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/FairyRopeRide.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class BalloonCloud;
class gkEnvPlayer;
class tbAnimComponent;
class tbComponent;
class tbEnv;
class tbSoundComponent;
class tbSpawnPoint;
struct tbSpawnMarker;
struct RopeBalloonEntry;

/// One passenger the rope carries: a session passenger, a winch captive or a bird-held one.
struct RopeRider {
    enum State : int32 {
        kAttached = 0,
        kJumping = 1,
        kLanded = 2,
        kLeaving = 4,
        kGone = 5,
        kHub = 6,
        kOnWinch = 7,
        kKnockedOff = 8,
        kHidden = 9,
    };

    tbAnimComponent* anim = nullptr;
    /// The actor built for a winch rider (watched: it may go with its screen).
    tbActorRef actor;
    tbVector3 velocity;
    int32 state = kAttached;
    int32 id = 0;
    f32 timer = 0.0f;
    tbCameraShakeRandom shake;
    uint8 twitching = 0;
    uint8 birdHeld = 0;
    uint8 flyer = 0;
    uint8 usesExitDoor = 1;
    /// The anim belongs to `actor`: it goes with it.
    uint8 ownedByActor = 0;
    /// A released rider keeps the way it faces (the airship turns the others left).
    uint8 keepFacing = 0;
    /// Where the airship wants the rider to land, once it set one.
    tbVector3 dropPoint;
    uint8 hasDropPoint = 0;

    bool IsPlain() const { return !flyer && !birdHeld; }
};

/// What the rope takes from the areas above the level objects. The game installs them at start;
/// a hook left null answers the neutral value (the first time it is needed it says so in the log).
struct RatRopeBalloonHooks {
    /// The king hero takes the rope (he keeps it and calls StartLift when he hangs on it).
    void (*grab)(gkEnvPlayer* player, class RatRopeBalloon* rope) = nullptr;
    /// The anim is one of the heroes' fairy companion anims.
    bool (*isFlyerAnim)(const tbAnimComponent* anim) = nullptr;
    /// Some fairy follower of the screen is available and riding the rope.
    bool (*isFairyRiding)(tbEnv* env) = nullptr;
    /// The skip prompt of the balloon scenes, added to the rope; and whether it asks to skip.
    tbComponent* (*createSkipPrompt)() = nullptr;
    void (*setSkipPromptActive)(tbComponent* prompt, bool active) = nullptr;
    bool (*isSkipRequested)(const tbComponent* prompt) = nullptr;
    /// The rope knight who rides the balloon scene beside the rope (variant 2 left, 3 right): a
    /// figure of `bundle` with his own behaviour, added to the screen.
    tbActor* (*createMiniGameRider)(tbEnv* env, const tbVector3& at, const char* bundle, int32 variant) = nullptr;
    /// The number of met rows of the king's completion table.
    int32 (*countCompleted)() = nullptr;
    /// Puts a crew NPC's behaviour in a state of its own (the card house's walk-in is 3); left
    /// null, the NPC keeps what it does.
    void (*setCrewState)(tbActor* npc, int32 state) = nullptr;

    static RatRopeBalloonHooks& Get();
};

/// The king campaign's ride out of (and into) a level: a rope hanging from flying rats down to a
/// spinning handle. The king grabs the handle and everything that hangs below him rides with
/// him. One class serves the plain exit rope, the balloon scenes, the rope that lowers the hero,
/// the winch, the fake rope, the companion rope of the fairy and the hoist of the hat shop.
/// Its scenes are a state machine of 24 states (RatRopeBalloonStates.cpp).
class RatRopeBalloon : public tbActor, public tbStateListener, public FairyRopeRide {
public:
    static constexpr int32 kTypeKey = 323;
    static constexpr int32 kMaxHangers = 32;
    static constexpr int32 kMaxRiders = 32;
    static constexpr f32 kPieceLength = 1.6f;
    static constexpr int32 kWinchPieces = 5;
    static constexpr int32 kPalette_SecretRope = 584;
    static constexpr const char* kRopeBundle = "objects/ratRope.anb";
    static constexpr const char* kWingedRopeBundle = "objects/ratRopeWings.anb";
    static constexpr const char* kSpoolBundle = "objects/towerSpool.anb";
    static constexpr const char* kFairyBundle = "NPCs/zovaFairyA.anb";
    static constexpr const char* kHatRopeBundle = "objects/hambeskRope.anb";
    static constexpr const char* kMiniGameBundle = "NPCs/miniGameRuzezeZova.anb";
    static constexpr int32 kHatLayerCount = 7;
    /// The first card house: each player's exclamation mark, this far ahead of him, and the
    /// state its crew walks in with.
    static constexpr int32 kEffect_Exclamation = 12;
    static constexpr f32 kCardHouseAlertReach = 3.0f;
    static constexpr int32 kCrewState_WalkIn = 3;

    enum State : int32 {
        kState_HiddenAbove = 0,
        kState_Descend = 1,
        kState_Waiting = 3,
        kState_CompanionLift = 5,
        kState_Lift = 6,
        kState_FlyAway = 7,
        kState_RatsFlyOff = 8,
        kState_HatRopeSnaps = 9,
        kState_RopeSnaps = 10,
        kState_Balloon = 11,
        kState_CompanionBalloon = 12,
        kState_Arrival = 13,
        kState_CompanionArrival = 14,
        kState_AfterArrival = 15,
        kState_Landing = 16,
        kState_CompanionLanding = 17,
        kState_CompanionLeaves = 18,
        kState_CompanionHidden = 19,
        kState_SummonedLeaves = 20,
        kState_Winch = 21,
        kState_WinchTurns = 22,
        kState_WinchBreaks = 23,
    };

    /// `facing` above 0 faces right; `fairy` builds the companion rope the fairy hangs from.
    RatRopeBalloon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, bool fairy);
    ~RatRopeBalloon() override;

    void Update(float dt) override;

    /// The piece count of a rope whose handle hangs `below` under the room top.
    static uint32 PieceCountFor(f32 below, bool fake, bool winch, bool companion);

    // The hang chain: the hands of each hanger on the feet of the one above.
    tbVector3 HangOnHands(tbAnimComponent* anim) override;
    tbVector3 HangOnFeet(tbAnimComponent* anim, bool flip) override;
    int32 GetHangCount() const { return m_hangCount; }
    const tbVector3& GetHangOffset(int32 index) const { return m_hangOffsets[index]; }
    void ClearHangers();

    void StartLift() { m_state.SetState(kState_Lift); }
    void RequestState(int32 state) { m_state.SetState(state); }
    /// A rope waiting hidden above comes down.
    void Activate() {
        if (GetState() == kState_HiddenAbove) m_state.SetState(kState_Descend);
    }
    /// The rope has lifted its riders and flies off.
    bool IsReady() const { return GetState() == kState_FlyAway; }
    /// Where a rider hangs: the rope's hook.
    tbVector3 GetHangPoint() const { return GetHookPosition(); }
    int32 GetState() const { return m_state.GetState(); }
    const tbStateComponent& GetStateMachine() const { return m_state; }

    void UpdateRiders();
    void PlaceBirdRiders();
    void SetRiderVelocity(int32 index, const tbVector3& velocity);
    int32 GetRiderCount() const { return m_riderCount; }
    const RopeRider& GetRider(int32 index) const { return m_riders[index]; }
    RopeRider& GetRider(int32 index) { return m_riders[index]; }
    int32 GetRiderCursor() const { return m_riderCursor; }
    void StrikeAll();
    RatRopeBalloon* GetCompanionForFairy() const;
    RatRopeBalloon* GetCompanion() const;
    void CreateHatBuildingRope();
    void UpdateHatBuildingRope();

    /// The ride completes the level: it may and nobody holds it back.
    bool EndsLevel() const { return m_completes && !m_held && !m_bossRope && !m_done; }
    /// Set once a rider has left the level by it: nobody leaves by it a second time.
    bool IsDone() const { return m_done != 0; }
    void SetDone(bool on) { m_done = on ? 1 : 0; }
    bool IsReadyToBoard() const { return GetState() == kState_Waiting; }
    /// Raised once the rope first hangs ready: followers set off toward it then.
    bool IsFollowerReady() const { return m_followerReady != 0; }
    void SetFollowerReady(bool on) { m_followerReady = on ? 1 : 0; }
    /// A rider leaping up to the rope calls the companions after him while it is set.
    void SetRiderCallsFairies(bool on) { m_riderCalls = on ? 1 : 0; }
    bool IsReleasing() const { return GetState() == kState_RopeSnaps; }
    /// The landing point of a rider; an index outside the riders does nothing.
    void SetPassengerPosition(int32 index, f32 x, f32 y, f32 z);
    /// Holds the rope's scene, remembering when in its state the hold began.
    void SetHoldFlag(uint8 flag);
    uint8 GetHoldFlag() const { return m_holdFlag; }
    f32 GetHoldTime() const { return m_holdTime; }
    /// Re-places the pieces above the handle.
    void UpdateRopePieces();
    tbVector3 GetHookPosition() const;

    uint32 GetPieceCount() const { return m_pieceCount; }
    tbAnimComponent* GetPiece(uint32 index) const { return index < m_pieceCount ? m_ropePieces[index] : nullptr; }
    tbAnimComponent* GetCluster() const { return m_cluster; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetHatBuildingRope() const { return m_hatBuildingRope; }
    const tbShape& GetRoom() const { return m_room; }
    const tbVector3& GetHome() const { return m_home; }
    void SetHome(const tbVector3& home) { m_home = home; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetMotion() const { return m_motion; }
    void SetMotion(const tbVector3& motion) { m_motion = motion; }
    /// A passenger is being thrown off: while set, the hang chain is shifted by the offset.
    void SetThrown(bool thrown, const tbVector3& offset) {
        m_thrown = thrown ? 1 : 0;
        m_throwOffset = offset;
    }
    bool IsThrown() const { return m_thrown != 0; }
    const tbVector3& GetThrowOffset() const { return m_throwOffset; }
    f32 GetFallFloor() const { return m_fallFloor; }
    f32 GetCloudSpeed() const { return m_cloudSpeed; }
    f32 GetHatOffsetY() const { return m_hatOffset.y; }
    int32 GetRiseStep() const { return m_riseStep; }

    bool IsBalloon() const { return m_isBalloon != 0; }
    bool IsWinch() const { return m_isWinch != 0; }
    bool IsFake() const { return m_isFake != 0; }
    bool IsFairy() const { return m_isFairy != 0; }
    bool IsSecret() const { return m_secret != 0; }
    /// A jingle exit: the rider who grabs it stops the level music for the victory jingle.
    bool HasJingle() const { return m_jingle != 0; }
    /// Where the ride leads when it ends the level: the level's completion.
    gkLevelExit GetLevelExit() const { return gkLevelExit(); }
    bool Escapes() const { return m_escape != 0; }
    bool IsLifting() const { return m_lifting != 0; }
    /// Whether this rope holds the screen's rope-ride flag up (from its lift on).
    bool IsRiding() const { return m_riding != 0; }
    void SetLifting(bool on) { m_lifting = on ? 1 : 0; }
    bool IsHeld() const { return m_held != 0; }
    void SetHeld(bool held) { m_held = held ? 1 : 0; }
    void SetBossRope(bool on) { m_bossRope = on ? 1 : 0; }
    bool IsBossRope() const { return m_bossRope != 0; }
    void SetHatHoisting(bool on) { m_hatHoisting = on ? 1 : 0; }
    void PushHat(const tbVector3& push) { m_hatPush = m_hatPush + push; }
    void SetArrivalOffset(const tbVector3& offset) { m_arrivalOffset = offset; }
    void SetArrivalDelay(f32 delay) { m_arrivalDelay = delay; }
    bool GetDismissWithScreen() const { return m_dismissWithScreen != 0; }
    void SetDismissWithScreen(bool on) { m_dismissWithScreen = on ? 1 : 0; }
    bool HasMiniGameNpc() const { return m_hasMiniGameNpc != 0; }

    /// A cloud at the position that climbs at this rope's cloud speed, added to the screen.
    BalloonCloud* SpawnCloud(tbEnv* env, const tbVector3& position);
    f32 GetClimbSpeed() const { return m_cloudSpeed; }
    void SetClimbSpeed(f32 speed) { m_cloudSpeed = speed; }

    // tbStateListener (RatRopeBalloonStates.cpp).
    void OnEnterState() override;
    void UpdateState() override;

    // FairyRopeRide: the riders are the slots, the session id their player.
    int32 GetSlotCount() const override { return m_riderCount; }
    tbActor* GetSlotActor(int32 slot) const override;
    const tbAnimComponent* GetSlotAnim(int32 slot) const override;
    int32 GetSlotState(int32 slot) const override;
    void SetSlotState(int32 slot, int32 state) override;
    int32 GetSlotPlayer(int32 slot) const override;
    uint8 GetFlagByte() const override { return m_isFairy; }
    bool IsCallingFairy() const override;
    int32 GetRideState() const override { return GetState(); }

private:
    friend struct RatRopeBalloonScenes;

    void ReadProperties(tbSpawnPoint& point, tbVector3& position);
    tbAnimComponent* MakeFlashAnim(const char* bundle, const char* sequence, const tbVector3& offset, bool follow);
    void BuildPieces(const char* bundle);
    void BuildCompanion();
    void FindRoom();
    void ApplySecretPalette();
    void DropGoneHangers();
    tbVector3 HangOffsetFor(int32 index, tbAnimComponent* anim) const;
    tbVector3 HangPoint(int32 index) const;
    int32 AddRider(tbAnimComponent* anim, int32 id);
    void AddSessionRiders(int32 group, int32 scene, bool flipWhenSet, bool byHeroFacing, int32 npcKind);
    void MoveRiders(f32 dt);
    void MoveJumpingRider(RopeRider& rider, tbAnimComponent* anim, f32 dt);
    void MoveLandedRider(RopeRider& rider, tbAnimComponent* anim, const tbVector3& lo, const tbVector3& hi, f32 dt);
    void MoveLeavingRider(RopeRider& rider, tbAnimComponent* anim, const tbVector3& lo, const tbVector3& hi,
                          const tbSpawnMarker* door, f32 dt);
    void TwitchWinchRider(RopeRider& rider, tbAnimComponent* anim, f32 dt);
    void MoveKnockedOffRider(RopeRider& rider, tbAnimComponent* anim, tbActor* actor, f32 dt);
    void FollowLeadBird();
    /// Forgets the anims of riders whose actor went.
    void DropGoneRiders();
    void PlaceWinchRiders();

    // Scene helpers (RatRopeBalloonStates.cpp).
    void ToFront();
    void StartMove(uint32 curve, f32 seconds, const tbVector3& from, const tbVector3& to, f32 overshoot = -1.0f);
    void StepMove(f32 dt, bool advance = true, const tbVector3& extra = tbVector3());
    void PlayMain(const char* sequence);
    void ShowRope(bool visible);
    void SetDepth(f32 depth);
    void SetDrawFlags(bool on);
    void HeroGrabs();
    void GrabTest();
    void CardHouseAlert();
    void CompanionLift();
    /// Raises or lowers the screen's rope-ride flag for this rope's ride.
    void SetRopeRide(bool on);
    void EnterBalloonScene();
    void UpdateBalloonScene(f32 dt);
    void RiseSubSteps(f32 dt);
    void PlaceClouds(int32 count, bool first);
    void EndBalloonScene();
    void UpdateLanding(f32 first);
    void UpdateRopeSnap(f32 dt, bool withCluster);
    void SetupCamera(bool move);

    tbAnimComponent** m_ropePieces = nullptr;
    uint32 m_pieceCount = 0;
    tbVector3 m_pieceBase;
    tbAnimComponent* m_cluster = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbTween m_tween;
    tbVector3 m_from, m_to;
    tbVector3 m_wobbleBase;
    tbCameraShakeRandom m_wobble;
    int32 m_hangCount = 0;
    tbAnimComponent* m_hangAnims[kMaxHangers] = {};
    tbVector3 m_hangOffsets[kMaxHangers];
    /// The owner of each hanging anim: a hanger whose owner went leaves the chain.
    tbActorRef m_hangOwners[kMaxHangers];
    uint8 m_hangOwned[kMaxHangers] = {};
    tbVector3 m_motion;
    uint8 m_thrown = 0;
    tbVector3 m_throwOffset;
    tbVector3 m_riseVelocity, m_cameraDrift;
    tbVector3 m_home;
    tbShape m_room;
    uint8 m_escape = 1;
    uint8 m_isBalloon = 0;
    RopeRider m_riders[kMaxRiders];
    int32 m_riderCount = 0;
    uint8 m_holdFlag = 0;
    f32 m_holdTime = 0.0f;
    uint8 m_isWinch = 0;
    tbTween m_sideTween;
    tbTween m_cameraTween;
    f32 m_fallFloor = 0.0f;
    bool m_fallFloorSet = false;
    tbVector3 m_cameraFrom, m_cameraTo;
    f32 m_cloudSpeed = -20.0f;
    f32 m_cloudTimer = 0.0f;
    int32 m_riderCursor = 0;
    uint8 m_isFake = 0;
    uint8 m_lifting = 0;
    uint8 m_riding = 0;
    uint8 m_jingle = 1;
    uint8 m_secret = 0;
    uint8 m_dismissWithScreen = 0;
    tbComponent* m_skipPrompt = nullptr;
    uint8 m_forceEnter = 0;
    uint8 m_bossRope = 0;
    f32 m_winkTimer = 0.0f;
    tbAnimComponent* m_hatBuildingRope = nullptr;
    tbVector3 m_hatOffset;
    uint8 m_hatHoisting = 0;
    f32 m_hatLayerDepth[kHatLayerCount] = {};
    int32 m_hatLayers[kHatLayerCount] = {-1, -1, -1, -1, -1, -1, -1};
    f32 m_hatSpeed = 30.0f;
    tbVector3 m_hatPush;
    uint8 m_held = 0;
    uint8 m_hasMiniGameNpc = 0;
    uint8 m_completes = 1;
    uint8 m_done = 0;
    tbVector3 m_target;
    int32 m_riseStep = 0;
    f32 m_riseTime = 0.0f;
    tbActorRef m_companion;
    uint8 m_isFairy = 0;
    uint8 m_followerReady = 0;
    uint8 m_riderCalls = 0;
    uint8 m_paletteSwitch = 0;
    tbVector3 m_arrivalOffset;
    uint8 m_arrivalDelayed = 1;
    f32 m_arrivalDelay = 0.0f;
    int32 m_leadBirdRider = -1;
    tbActorRef m_miniGameNpc;
    const char* m_bundle = kRopeBundle;
};
