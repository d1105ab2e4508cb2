#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class AirshipBrokenPF;
class RatRopeBalloon;
class tbActorComponent;
class tbAnimComponent;

/// The king's airship: on each visit it chooses the story event the ship shows (the hub event),
/// shows the layers the upgrades unlock, places the crew on deck, moves the sky traffic while
/// the ship flies and runs the event's scenes as its states. Its static queries (the hub event,
/// the sky backdrop, the platform layer names) answer without a scene, before the level loads.
class AirshipHubScene : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 369;
    static constexpr int32 kCrewCount = 18;
    static constexpr int32 kMaxSkiifs = 12;
    static constexpr int32 kMaxCannonballs = 12;
    static constexpr int32 kMaxHawfels = 64;

    /// The hub's settled state (free play); any other state is a scene in progress.
    static constexpr int32 kState_Settled = 1;
    static constexpr int32 kState_ArrivalOnDeck = 2;
    static constexpr int32 kState_Attack = 3;
    static constexpr int32 kState_ShipIntro = 4;
    static constexpr int32 kState_MomIntro = 5;
    static constexpr int32 kState_VuvavaruvAboard = 6;
    static constexpr int32 kState_AcolyteAboard = 7;
    static constexpr int32 kState_TubRises = 8;
    static constexpr int32 kState_TubSpeaks = 9;
    static constexpr int32 kState_HawfelAboard = 10;
    static constexpr int32 kState_WarRoomVuvavaruv = 11;
    static constexpr int32 kState_WarRoomVevavuzu = 12;
    static constexpr int32 kState_WarRoomVevavuzuSecond = 13;
    static constexpr int32 kState_WarRoomHawfel = 14;
    static constexpr int32 kState_HatShop = 15;
    static constexpr int32 kState_Reveal = 16;
    static constexpr int32 kState_RevealWrapUp = 17;
    static constexpr int32 kState_HesmalinView = 18;
    static constexpr int32 kState_BattleStations = 20;
    static constexpr int32 kState_SeenOff = 22;
    static constexpr int32 kState_SkiffArrival = 23;
    static constexpr int32 kState_Rescued = 24;
    static constexpr int32 kState_AttackAlert = 19;
    static constexpr int32 kState_Boss = 21;
    static constexpr int32 kState_EndingFlyby = 25;
    static constexpr int32 kStateCount = 25;
    /// Save bits the hub event reads and the scenes set.
    static constexpr uint32 kHub_ShipIntro = 0x1;
    static constexpr uint32 kHub_MomIntro = 0x2;
    static constexpr uint32 kDialogue_Vuvavaruv = 0x40;
    static constexpr uint32 kDialogue_Acolyte = 0x80;
    static constexpr uint32 kDialogue_Hawfel = 0x100;
    static constexpr uint32 kDialogue_SeenOff = 0x800000;
    static constexpr uint32 kDialogue_StatueCard = 0x20000000;
    static constexpr uint32 kEncounter_HatShop = 0x800;
    static constexpr uint32 kEncounter_WarRoomVuvavaruv = 0x10000000;
    static constexpr uint32 kEncounter_WarRoomVevavuzu = 0x20000000;
    static constexpr uint32 kEncounter_WarRoomHawfel = 0x40000000;
    /// The depth the crew stand at on deck.
    static constexpr f32 kDeckDepth = 1.7f;
    /// The balloon states, which are also the ship's destinations.
    static constexpr int32 kFirstDestination = 81;
    static constexpr int32 kLastDestination = 95;

    /// Built by the entity factory for level type 369.
    AirshipHubScene(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 extra);
    /// A bare scene without level, for the crew's queries: it only becomes the running scene
    /// and makes the visit's extra line ready.
    AirshipHubScene();
    ~AirshipHubScene() override;
    AirshipHubScene(const AirshipHubScene&) = delete;
    AirshipHubScene& operator=(const AirshipHubScene&) = delete;

    void OnEnterState() override;
    void UpdateState() override;
    void UpdateMomIntro();
    void UpdateHawfelAboard();
    void UpdateWarRoomVevavuzu(const tbVector3& table);
    void UpdateWarRoomVevavuzuSecond();
    void UpdateHesmalinView();
    void UpdateBattleStations();
    void UpdateSkiffArrival();

    // --- Module state -----------------------------------------------------------------------
    static AirshipHubScene* s_instance;
    static uint8 s_sceneAlive;
    static uint8 s_hubEventCached;
    static int32 s_hubEvent;
    /// The last previous game state that was neither the map (114) nor the airship (79).
    static int32 s_lastOutsideState;
    /// The ship flies (hub events 19 and 20): traffic, shaking, no ladder.
    static uint8 s_airborne;
    static uint8 s_skyGalleonBackdrop;
    static uint8 s_skyTraffic;
    static uint8 s_vuvavaruvArrival;
    /// The hub chose an attack scene.
    static uint8 s_underAttack;
    /// The hub's one-time scene runs.
    static uint8 s_introSceneActive;
    /// One extra line per visit, shared by the cook and the armour smith.
    static uint8 s_extraLineReady;

    // --- Static queries ---------------------------------------------------------------------
    /// The visit's hub event, decided on the first call after ResetHubEvent and cached.
    static int32 GetHubEvent();
    static void ResetHubEvent();
    /// The balloon game state whose sky the ship shows.
    static int32 GetBackdropState();
    /// The backdrop level the gameplay world loads beside the airship.
    static const char* GetBackdropLevelPath();
    /// The backdrop level of a balloon state; the sky galleon's for any other value.
    static const char* GetBackdropLevelPathFor(int32 backdropState);
    static bool IsBalloonState(int32 state) { return state >= kFirstDestination && state <= kLastDestination; }
    /// When (seconds in the arrival state) the rope drop acts on its next index `k` of a list
    /// of `count` passengers: the last passenger first, passenger 0 at 1.4 s, the list's end
    /// 0.3 s later. A time before the state's first frame is taken at that frame, so a long
    /// list lets everyone go.
    static f32 GetRopeDropTime(int32 k, int32 count);
    /// The tub's rise of a step of state 8 (0 to 3): its start and end heights.
    static void GetRiseStep(int32 step, f32* from, f32* to);
    static int32 GetPlatformLayerGroupCount();
    /// Null (logged) outside the 5 x 3 table.
    static const char* GetPlatformLayerName(int32 group, int32 variant);
    /// The sky galleon's attack is due (the preload takes its assets).
    static bool IsInvasion();
    /// Installs the queries the framework asks before a scene exists (preload, level light).
    static void InstallHooks();

    // --- Queries of the crew ----------------------------------------------------------------
    /// True without a scene, so that the crew never waits on an attack that is not there.
    static bool IsAttackCleared();
    /// The hub is in its attack states (19 or 3, or 3 pending); false without a scene.
    static bool IsInAttackPhase();
    /// The hub is in a state other than settled; false without a scene.
    static bool IsNotSettled();
    /// 81-95, or 0 without a scene.
    static int32 GetDestinationId();

    bool IsLaunching() const;
    bool IsBusy() const { return m_state.GetState() != kState_Settled; }
    int32 GetState() const { return m_state.GetState(); }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    /// Switches the state at once, without the enter body (a bare scene's state for tests).
    void ForceSceneState(int32 state) { m_state.ForceState(state, true); }
    int32 GetHubEventOfVisit() const { return m_hubEvent; }
    bool AreAllPlatformsBroken() const;

    // --- Crew and rope passengers -----------------------------------------------------------
    void PlaceCrew();
    void UpdateCrew();
    void CrewCelebrate();
    void CrewIdle();
    void CrewWalkOff();
    void SwapCrewForNPCs();
    void FaceSpeaker();
    void ReleaseRopePassenger(int32 index);
    int32 FindRopePassenger(const char* animPath) const;
    void FaceRopePassengersLeft();
    void SetBannerState(int32 index, bool win);
    tbActor* GetCrew(int32 row) const { return row >= 0 && row < kCrewCount ? m_crew[row].Get() : nullptr; }

    // --- Sky traffic ------------------------------------------------------------------------
    struct TrafficSlot {
        tbAnimComponent* anim = nullptr;
        f32 x = 0.0f, y = 0.0f, depth = 0.0f;
        f32 vx = 0.0f, vy = 0.0f, vdepth = 0.0f;
    };
    /// The skiff's slot, or -1 when the pool is full or the kind unknown.
    int32 SpawnSkiff(int32 kind, f32 x, f32 y, f32 depth, f32 xSpeed);
    void UpdateSkiffs();
    void SpawnCannonball(int32 unused, f32 x, f32 y, f32 depth, f32 ySpeed);
    void UpdateCannonballs();
    void SpawnHawfel(int32 distanceClass, f32 x, f32 y, f32 unusedDepth, f32 speedFactor);
    void UpdateHawfels(bool burst);
    int32 CountSkiffs() const { return CountSlots(m_skiffs, kMaxSkiifs); }
    int32 CountCannonballs() const { return CountSlots(m_cannonballs, kMaxCannonballs); }
    int32 CountHawfels() const { return CountSlots(m_hawfels, kMaxHawfels); }
    const TrafficSlot& GetSkiff(int32 i) const { return m_skiffs[i]; }

    // --- Scene progress, read by tests and the developer pages --------------------------------
    int32 GetPassengerStep(int32 list) const { return list == 0 || list == 1 ? m_passengerStep[list] : -1; }
    int32 GetRevealIndex() const { return m_revealIndex; }
    int32 GetRiseStepIndex() const { return m_riseStep; }
    int32 GetRoosterSkiffStep() const { return m_roosterSkiffStep; }
    int32 GetStartleStep() const { return m_startleStep; }
    bool IsThrowingHatKnight() const { return m_throwing != 0; }
    tbActor* GetBardNpc() const { return m_bardNpc.Get(); }
    tbActor* GetRoosterNpc() const { return m_roosterNpc.Get(); }

    // Kept for the crew: the attack's end, the destination and the tub's rise.
    bool m_attackCleared = false;
    int32 m_destinationId = 0;
    f32 m_winchSpeed = 0.0f;
    f32 m_winchOffset = 0.0f;
    uint8 m_winchDone = 0;
    /// The visit's scene is the war room's (its crew gather there, the relic seller stays away).
    uint8 m_warRoomScene = 0;

private:
    /// One of the scene's speaking figures: a deck actor, or a rope passenger's anim the scene
    /// moves itself.
    enum Figure : int32 { kFigure_Mom = 0, kFigure_Vuvavaruv, kFigure_Advisor, kFigure_Acolyte, kFigureCount };
    struct Cast {
        tbActor* actor = nullptr;
        tbAnimComponent* anim = nullptr;
        tbActorComponent* mover = nullptr;
        explicit operator bool() const { return anim != nullptr; }
        tbVector3 Position() const;
        void SetPosition(const tbVector3& p) const;
        void Face(bool left) const;
        void Play(const char* sequence, int32 loops = -1, f32 rate = 1.0f) const;
        bool IsPlaying(const char* sequence) const;
        /// Walks `distance` along x (negative: left) at `speed`, playing "walk" at `rate`.
        void WalkBy(f32 distance, f32 speed, f32 rate) const;
    };
    Cast GetCast(Figure figure) const;
    /// Takes the rope passenger's anim over as the figure; false when it is not on the rope.
    bool TakeOverPassenger(Figure figure, int32 crewRow);
    void StepPassengerMovers(f32 dt);
    void DropPassengerMovers();

    static tbAnimComponent* AnimOf(tbActor* actor);
    static tbActorComponent* MoverOf(tbActor* actor);
    /// A level NPC by its "npcName" (any case); null when the level has none.
    tbActor* FindNpc(const char* name) const;

    // Scene states (AirshipHubSceneStates.cpp).
    void EnterSettled();
    void EnterShipIntro();
    void EnterHawfelAboard();
    /// A war room scene starts: its encounter is marked, the rope's passengers let go and the hub's control taken.
    void OpenWarRoom(uint32 encounterFlag);
    void EnterWarRoomVuvavaruv();
    void EnterWarRoomVevavuzu();
    void EnterArrival();
    void EnterVuvavaruvAboard();
    void EnterAcolyteAboard();
    void EnterTubRises();
    void EnterBattleStations();
    void EnterCaptainBoards(tbEnv* env);
    void EnterSeenOff(tbEnv* env);
    void EnterSkiffArrival(tbEnv* env);
    void UpdateArrival(bool inFlight);
    void UpdateRopeDrop();
    void UpdateHatKnightThrow();
    void DropRemainingInFlight();
    void UpdateCrownThrow();
    void UpdateRoosterSkiff();
    void UpdateStartle();
    void UpdateWalkToTable();
    void UpdateTubRise();
    void UpdateReveal();
    void UpdateIntroduction(int32 state);
    /// The ship's arrival: the riders leave the rope, the bard and the rooster take their places
    /// as they pass them, and the reveal follows the talk once the players reach the table.
    void UpdateShipIntro(tbAnimComponent* bardAnim, tbAnimComponent* roosterAnim);
    /// Vuvavaruv aboard: the crew bows, laughs at the friends line and celebrates a win.
    void UpdateVuvavaruvAboard(tbActor* bard, tbActor* rooster, tbAnimComponent* bardAnim, tbAnimComponent* roosterAnim,
                               const f32 dt);
    void UpdateWarRoomHawfel();
    bool LookUpRope(bool arrival);
    bool FindDeckNpcs();
    void ReleaseLandedPassengers();
    void DropPassenger(RatRopeBalloon* rope, int32 index, const tbVector3& point);
    void BreakPieces(int32 maximum);
    void RestorePieces(int32 maximum);
    /// Runs `op` on each broken piece at the flight's first hole, at most `maximum` pieces.
    void ForEachHolePiece(int32 maximum, void (AirshipBrokenPF::*op)());
    void WrapUpIntroduction(f32 dt, bool vuvavaruv);
    void SaveAndSettle(bool giveControl);

    static int32 CountSlots(const TrafficSlot* slots, int32 count);
    tbVector3 Marker(const char* name) const;
    /// A simple actor (an anim and a walker) of the screen at a point; null without screen.
    tbActor* SpawnDeckActor(const tbVector3& at, const char* bundle, f32 depth, tbAnimComponent** animOut,
                            tbActorComponent** moverOut);
    void SetLayerShown(const char* name, bool shown);
    // The constructor's steps, in the order it runs them.
    bool ReadVisit();
    void DressDeck();
    /// A crew member of an event's set-up: its table row, where it stands, what it plays and
    /// which way it faces.
    struct DeckPlace {
        int32 row;
        tbVector3 at;
        const char* sequence;
        bool left;
        f32 depth;
    };
    void PlaceOnDeck(tbActorRef& ref, const DeckPlace& place);
    bool ChooseFirstState(bool attack, int32 gameState, int32 previous);
    void PlayFlightMusic();
    void SetColliders(const char* layer, uint32 category, uint32 mask);
    void ApplyLayers();
    void UpdateTraffic();
    void FreeSlot(TrafficSlot& slot);
    bool MoveSlot(TrafficSlot& slot, bool vertical, f32 dt);
    void ClearTraffic();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    bool m_bare = false;
    int32 m_hubEvent = 1;
    tbActorRef m_crew[kCrewCount];
    /// The anim of each crew slot's actor, read only while the slot holds it.
    tbAnimComponent* m_crewAnim[kCrewCount] = {};
    tbActorRef m_mom, m_vuvavaruv, m_advisor;
    tbActorRef m_bardDeck, m_roosterDeck, m_acolyteDeck;
    tbActorRef m_shipRope;
    uint8 m_swapPending[3] = {0, 0, 0};
    uint8 m_crewPlaced = 0;
    uint8 m_walkedOff = 0;
    uint8 m_isEndingFlyby = 0;
    uint8 m_statueCardPending = 0;
    uint8 m_walkToTable = 0;
    uint8 m_burstActive = 0;
    f32 m_burstTimer = 0.0f;
    f32 m_quakeTimer = 0.0f;
    // The scenes' progress.
    int32 m_passengerStep[2] = {-1, -1};
    int32 m_revealIndex = 0;
    uint8 m_unfoldDone = 0, m_winDone = 0, m_throwing = 0;
    uint8 m_bardRegistered = 0, m_roosterRegistered = 0;
    uint8 m_bardShown = 0, m_roosterShown = 0;
    uint8 m_dialogueStarted = 0, m_takenOver = 0, m_reachedTable = 0;
    uint8 m_crownFalling = 0, m_closeDone = 0, m_surprisedBows = 0;
    int32 m_hawfelPhase = 0;
    int32 m_hatKnightFrame = -1;
    tbVector3 m_crownVelocity;
    tbActorRef m_bardNpc, m_roosterNpc;
    tbActorComponent* m_passengerMover[kFigureCount] = {};
    tbAnimComponent* m_passengerAnim[kFigureCount] = {};
    tbTween m_riseTween;
    int32 m_riseStep = 0;
    f32 m_risePause = 0.0f;
    f32 m_riseFrom = 0.0f, m_riseTo = 0.0f;
    int32 m_roosterSkiffStep = 0;
    int32 m_roosterSkiffSlot = -1, m_rideSkiffSlot = -1;
    tbActorRef m_skiffRooster;
    int32 m_startleStep = 0;
    tbVector3 m_startleVelocity;
    f32 m_wrapUpTimer = 0.0f, m_roosterTimer = 0.0f, m_bardTimer = 0.0f, m_laughTimer = 0.0f;
    f32 m_shakeTimer = 0.0f, m_skiffTimer = 0.0f, m_boatTimer = 0.0f, m_cannonTimer = 0.0f, m_hawfelTimer = 0.0f;
    TrafficSlot m_hawfels[kMaxHawfels];
    TrafficSlot m_skiffs[kMaxSkiifs];
    TrafficSlot m_cannonballs[kMaxCannonballs];
};

/// The developer's scene override: 0 in normal play; the scene menu sets a hub scene number to
/// play that scene whatever the slot says.
extern int32 g_debugSceneOverride;
