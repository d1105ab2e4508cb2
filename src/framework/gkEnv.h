#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/gkEnvCollectables.h"
#include "framework/gkEnvLevelEnd.h"
#include "framework/gkEnvRooms.h"
#include "framework/gkLayerSwap.h"
#include "framework/gkLevelExit.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActorRef.h"
#include "world/tbEnv.h"

class AchievementCounterComponent;
class SwitchManager;
class gkEnvBanner;
class gkEnvBattle;
class gkEnvCarrier;
class gkEnvChallenge;
class gkEnvCombat;
class gkEnvHud;
class gkEnvPlayer;
class gkEnvTimer;
class gkPostTransformObject;
class tbGameCamera;
class tbLayerManager;
class tbPhysicsWorldComponent;
class tbSpawnManager;
class tbSpawnPoint;
struct SaveData;

/// The screen on which one level is played: its players, its physics world and spawn manager,
/// the registries of its level objects, the managers of the versus and challenge modes, and the
/// per-frame rules of a level (time scaling, freezes, rooms and their transitions, screen walls,
/// the death of the last player). While it exists it is the current screen (`g_currentEnv`).
class gkEnv : public tbEnv {
public:
    static constexpr int32 kPlayerMax = 8;
    /// Players above 3 share the HUD of slot 3.
    static constexpr int32 kLastHudSlot = 3;
    static constexpr int32 kLayerHideCount = 128;
    static constexpr int32 kTorchType = 25;
    static constexpr int32 kMaxTorches = 24;
    static constexpr int32 kMoneyBagType = 89;
    /// Spawn persistence modes: back on every room entry, and gone for good.
    static constexpr uint32 kPersist_RoomRespawn = 5;
    static constexpr uint32 kPersist_Gone = 13;
    static constexpr int32 kDefaultWaterPalette = 745;
    static constexpr f32 kGravity = -32.0f;
    /// The categories the characters treat as soft: the pits' bit and the goo riders.
    static constexpr uint32 kCategoryMask = kPhysCategory_Kill | kPhysCategory_GooRider;
    static constexpr uint32 kClearColor = 0xff0c0c0cu;
    static constexpr f32 kRoundTime = 5.0f;
    static constexpr f32 kTimedRunTime = 180.0f;
    static constexpr f32 kTilePeriodA = 0.13333334f;
    static constexpr f32 kTilePeriodB = 0.11666667f;
    /// Room centres and extents closer than this are the same room.
    static constexpr f32 kSameRoomTolerance = 0.001f;
    /// Centres further apart in y than this make a transition vertical.
    static constexpr f32 kVerticalRoomStep = 1.6f;
    /// The checkpoint class's respawn offset from a torch.
    static const tbVector3 kCheckpointRespawnOffset;

    enum Mode : int32 {
        kMode_Stage = 0,
        kMode_Event = 1,
        kMode_Encounter = 2,
        kMode_Challenge = 3,
        kMode_Battle = 4,
        kMode_PassBy = 5,
        kMode_Cinematic = 6,
    };
    /// How the level was entered: the session's checkpoint word.
    enum EntryKind : int32 {
        kEntry_FirstJoin = 0,
        kEntry_LevelExit = 1,
        kEntry_Restart = 2,
        kEntry_LostEncounter = 3,
    };
    /// One list per class of level object; each object links itself in its constructor.
    enum Registry : int32 {
        kRegistry_GrindRails,
        kRegistry_ConveyorBelts,
        kRegistry_Enemies,
        kRegistry_Rowboats,
        kRegistry_AnglerFish,
        kRegistry_VariableBlocks,
        kRegistry_Fairies,
        kRegistry_Treasure,
        kRegistry_NPCs,
        kRegistry_HeadStones,
        kRegistry_Checkpoints,
        kRegistry_DigPiles,
        kRegistry_InfiniteSlash,
        kRegistry_Chests,
        kRegistry_Scarabs,
        kRegistry_BattleTargets,
        kRegistry_Debris,
        kRegistry_CardBossProjectiles,
        kRegistry_CardBossCrystals,
        kRegistry_Blobs,
        kRegistry_BigBlobs,
        kRegistry_LavaGooPools,
        kRegistry_BouncerZones,
        kRegistry_Count,
    };
    enum WallSide : int32 { kWall_Bottom = 1, kWall_Top = 2, kWall_Left = 4, kWall_Right = 8 };

    /// A spawn point's state as a restart keeps it, in the spawn manager's list order.
    struct StoredSpawnState {
        uint16 index;
        uint8 flag;
        f32 values[2];
    };
    /// A money bag dropped before a restart.
    struct StoredMoneyBag {
        int32 identifier;
        int32 value;
        int16 kind;
        f32 x, y, z;
        uint8 bytes[2];
    };

    explicit gkEnv(int32 mode);
    ~gkEnv() override;
    /// Run by the destructor after the level's actors went: frees what the street's passers-by
    /// share (their table), so that the next screen reads it afresh. Null runs nothing.
    static void (*s_releasePasserbyTable)();

    void Update(float dt) override;
    void BeforeActors() override;
    /// The gameplay world's layer manager of that index; the screen's own without a world.
    tbLayerManager* GetLayerManager(int32 index) override;

    int32 GetMode() const { return m_mode; }
    bool IsModeStage() const { return m_mode == kMode_Stage; }
    bool IsModeEvent() const { return m_mode == kMode_Event; }
    bool IsModeEncounter() const { return m_mode == kMode_Encounter; }
    bool IsModeChallenge() const { return m_mode == kMode_Challenge; }
    bool IsModeBattle() const { return m_mode == kMode_Battle; }
    /// True while the screen's scripted-intro flag is clear.
    bool IsIntroOver() const { return m_introFlag == 0; }
    void SetIntroFlag(bool on) { m_introFlag = on ? 1 : 0; }
    /// The alchemist campaign's players wait out of view, their entry clock held at 0, while a
    /// scene holds their entry.
    bool IsPlayerEntryHeld() const { return m_playerEntryHeld != 0; }
    void SetPlayerEntryHeld(bool on) { m_playerEntryHeld = on ? 1 : 0; }
    bool IsModePassBy() const { return m_mode == kMode_PassBy; }
    bool IsModeCinematic() const { return m_mode == kMode_Cinematic; }

    // Players.
    void AddPlayer(gkEnvPlayer* player);
    void RemovePlayer(gkEnvPlayer* player);
    void ReleasePlayer(gkEnvPlayer* player);
    void SetPlayerActive(gkEnvPlayer* player, bool active, bool force);
    void ReplacePlayer(gkEnvPlayer* player, int32 index);
    void SetPlayerAttachments(int32 index, tbActor* object);
    gkEnvPlayer* GetPlayer(int32 index) const { return IsPlayerIndex(index) ? m_pPlayer[index] : nullptr; }
    int32 GetPlayerCount() const { return m_playerCount; }
    gkEnvPlayer* GetActivePlayer(int32 entry) const { return IsPlayerIndex(entry) ? m_activePlayers[entry] : nullptr; }
    int32 GetActiveCount() const { return m_activeCount; }
    gkEnvHud* GetHud(int32 slot) const { return IsPlayerIndex(slot) ? m_hud[slot] : nullptr; }
    tbActor* GetPlayerAttachment(int32 index, int32 entry) const;
    /// Set when a co-op session's heroes are built for the level.
    void SetCoop(bool on) { m_coop = on ? 1 : 0; }
    /// Raised while a hero rides off on a rope: the knife zones hold their spawns meanwhile.
    void SetRopeRide(bool on) { m_ropeRide = on ? 1 : 0; }
    bool IsRopeRide() const { return m_ropeRide != 0; }
    bool IsCoop() const { return m_coop != 0; }
    /// While set (from construction), a celebration reaches every player of the array that is
    /// active or lies dead; some boss scenes clear it so only the active players celebrate.
    void SetCelebrateAllPlayers(bool on) { m_celebrateAllPlayers = on ? 1 : 0; }
    bool IsCelebrateAllPlayers() const { return m_celebrateAllPlayers != 0; }
    /// A versus fighter's deferred step, run at the start of the next update; ignored for null.
    void QueueFighterStep(gkEnvPlayer* fighter);

    // Managers and registries.
    tbPhysicsWorldComponent* GetPhysicsWorld() const { return m_pPhysicsWorld; }
    gkEnvCombat* GetCombatEnv() const { return m_pCombatEnv; }
    tbSpawnManager* GetSpawnManager() const { return m_pSpawnManager; }
    gkEnvBattle* GetBattleManager() const { return m_pBattleManager; }
    gkEnvChallenge* GetChallengeManager() const { return m_pChallengeManager; }
    SwitchManager* GetSwitchManager() const { return m_pSwitchManager; }
    gkEnvTimer* GetCountdownTimer() const { return m_pCountdownTimer; }
    AchievementCounterComponent* GetAchievementCounter() const { return m_pAchievementCounter; }
    gkEnvBanner* GetIntroBanner() const { return m_pIntroBanner; }
    /// Deletes the current banner and keeps `banner` (owned) in its place; null only deletes.
    void ReplaceBanner(gkEnvBanner* banner);
    void DestroyBanner() { ReplaceBanner(nullptr); }
    /// A tutorial's demonstration runs on the screen.
    void SetTutorialActive(bool on) { m_tutorialActive = on ? 1 : 0; }
    bool IsTutorialActive() const { return m_tutorialActive != 0; }
    /// The level's exit warp stays shut while locked (see `Warp`).
    void SetExitWarpLocked(bool on) { m_exitWarpLocked = on ? 1 : 0; }
    bool IsExitWarpLocked() const { return m_exitWarpLocked != 0; }
    /// Set by a challenge's clear; a failure is no longer shown after it.
    void SetLevelFinished(bool on) { m_levelFinished = on ? 1 : 0; }
    bool IsLevelFinished() const { return m_levelFinished != 0; }
    tbList& GetRegistry(Registry registry) { return m_registries[registry]; }

    // Time.
    f32 GetTime() const { return m_time; }
    /// The clock palette cycles run on: it counts down by 0.6 a second, so every sprite that
    /// takes it cycles in step with the others.
    f32 GetPaletteClock() const { return m_paletteClock; }
    static constexpr f32 kPaletteClockRate = 0.6f;
    f32 GetFrameDelta() const { return m_frameDelta; }
    f32 GetUnscaledDelta() const { return m_unscaledDelta; }
    f32 GetScaledDelta() const { return m_scaledDelta; }
    void SetSpeedFactor(f32 factor) { m_speedFactor = factor; }
    f32 GetSpeedFactor() const { return m_speedFactor; }
    void SetFreezeTimer(f32 seconds) { m_freezeTimer = seconds; }
    f32 GetFreezeTimer() const { return m_freezeTimer; }
    /// While above 0 (it counts down in real time), objects waiting for their entrance, such as
    /// a tornado that has yet to play its intro, stay hidden.
    void SetHideTimer(f32 seconds) { m_hideTimer = seconds; }
    f32 GetHideTimer() const { return m_hideTimer; }
    /// Scales the length of every enemy death on the screen: 1 normally, shorter while a
    /// defeated boss hurries its own deaths (1/6).
    void SetDeathTimeFactor(f32 factor) { m_deathTimeFactor = factor; }
    f32 GetDeathTimeFactor() const { return m_deathTimeFactor; }
    /// The time left of a time stop: the code that stops time sets it and counts it down (the
    /// screen's actors keep running; the freezer slows them itself), and the frost overlay
    /// watches it.
    void SetFreezeTime(f32 seconds) { m_freezeTime = seconds; }
    f32 GetFreezeTime() const { return m_freezeTime; }
    /// The frost overlay of a versus freeze (null when none); the versus code sets it.
    void SetFreezeEffect(tbActor* effect) { m_freezeEffect.Set(effect); }
    tbActor* GetFreezeEffect() const { return m_freezeEffect.Get(); }
    /// While a hero's leech drink runs, the screen's enemies feed that hero.
    void SetLeechActive(bool on) { m_leechActive = on ? 1 : 0; }
    bool IsLeechActive() const { return m_leechActive != 0; }
    void SetSlowMotionTimer(f32 seconds) { m_slowMotionTimer = seconds; }
    f32 GetSlowMotionTimer() const { return m_slowMotionTimer; }
    int32 GetTileFrameA() const { return m_tileFrame[0]; }
    /// Phase B (a step every 7/60 s) is also the frame every gear of the level shows.
    int32 GetTileFrameB() const { return m_tileFrame[1]; }
    f32 GetTileClock() const { return m_tileClock; }
    /// Above 0 in the frames that follow a room collision refresh: what refreshes with the
    /// room (the line triggers) applies itself then.
    int32 GetRoomEntryCounter() const { return m_roomEntryCounter; }

    // Level words.
    void IncrementEnemyCount() { ++m_enemyCount; }
    void DecrementEnemyCount() { --m_enemyCount; }
    uint16 GetEnemyCount() const { return m_enemyCount; }
    /// The ghosts that head stones have raised on this screen.
    int32 GetGraveGhostCount() const { return m_graveGhostCount; }
    void AddGraveGhost() { ++m_graveGhostCount; }
    f32 GetRoundTimer() const { return m_roundTimer; }
    void TickRoundTimer(f32 dt) { m_roundTimer -= dt; }
    void RequestStageClear() { m_stageClearRequested = 1; }
    bool IsStageClearRequested() const { return m_stageClearRequested != 0; }
    /// A scripted exit takes over from a stage clear that was asked for.
    void CancelStageClear() { m_stageClearRequested = 0; }
    void RequestStopMusic() { m_stopMusicRequested = 1; }
    /// The boss-defeated byte: a dying boss sets it so that the players' death during its defeat
    /// ends nothing, and clears it once its defeat sequence hands the fight back.
    void SetDeathHandlingSuppressed(bool on) { m_deathHandlingSuppressed = on ? 1 : 0; }
    bool IsDeathHandlingSuppressed() const { return m_deathHandlingSuppressed != 0; }
    /// While set, the screen gives control back once the running dialogue has finished, and
    /// clears it.
    void SetDialogueWait(bool on) { m_dialogueWait = on ? 1 : 0; }
    bool IsDialogueWaitSet() const { return m_dialogueWait != 0; }
    /// While set, closing a card pack's item prompt does not show the card count prompt: a scene
    /// that runs it itself once its talk is over holds it back.
    void SetCardPromptSuppressed(bool on) { m_cardPromptSuppressed = on ? 1 : 0; }
    bool IsCardPromptSuppressed() const { return m_cardPromptSuppressed != 0; }
    /// The scene overlay: on or off, and with `reset` its clock starts again.
    void SetOverlayState(bool on, bool reset);
    bool IsOverlayOn() const { return m_overlayOn != 0; }
    f32 GetOverlayTime() const { return m_overlayTime; }
    void SetHeroSceneFlag(bool on) { m_heroSceneFlag = on ? 1 : 0; }
    bool IsHeroSceneFlagClear() const { return m_heroSceneFlag == 0; }
    int32 GetEntryKind() const { return m_entryKind; }
    int32 GetTreasureGroup() const { return m_treasureGroup; }
    int32 GetWaterPalette() const { return m_waterPalette; }
    bool IsLightColorFound() const { return m_lightColorFound; }
    uint32 GetVisitRandom() const { return m_visitRandom; }
    uint8 GetKingRandomByte() const { return m_kingRandomByte; }
    /// Indices of 128 and more are ignored.
    void SetLayerHidden(int32 layer, bool hidden);
    bool IsLayerHideSet(int32 layer) const { return layer >= 0 && layer < kLayerHideCount && m_layerHide[layer]; }
    /// The fighters' overhead displays the screen hides, by bit: 1 the panel, 2 the score, 4 the
    /// lives, 8 the crown, 16 the health.
    void SetHudMask(uint32 mask) { m_hudMask = mask; }
    bool IsHudMasked(uint32 bit) const { return (m_hudMask & bit) != 0; }
    void SetCheckpointByte(bool on) { m_checkpointByte = on ? 1 : 0; }
    /// Set by a bonus warp once it has carried the players to its target.
    void SetWarpFlag(bool on) { m_warpFlag = on ? 1 : 0; }
    bool IsWarpFlagSet() const { return m_warpFlag != 0; }
    /// Raised by a camera switch marker of the level, and when it switches the camera back.
    void RaiseCameraSwitchFlag() { m_cameraSwitchFlag = 1; }
    bool IsCameraSwitchFlagSet() const { return m_cameraSwitchFlag != 0; }
    void RaiseReturnFlag() { m_returnFlag = 1; }
    bool IsReturnFlagSet() const { return m_returnFlag != 0; }
    /// While raised the camera stays where it is instead of following the players; a scene
    /// raises it to keep a room in view and clears it after.
    void SetCameraHold(bool on) { m_cameraHold = on ? 1 : 0; }
    bool IsCameraHeld() const { return m_cameraHold != 0; }
    /// The ghost room whose room the camera holds; null once that room is gone.
    void SetGhostRoom(tbActor* room) { m_ghostRoom.Set(room); }
    tbActor* GetGhostRoom() const { return m_ghostRoom.Get(); }

    // Level load and player placement.
    /// False when the level file did not load (the screen then has no level).
    bool LoadLevel(const char* path);
    void RestoreLevelState();
    void RegisterPlayer(gkEnvPlayer* player, bool force);
    void SetCheckpointToTorch(int32 index, bool restart, bool quick);

    // Rooms, camera moves and screen walls.
    void UpdateRooms(f32 dt) { m_rooms.UpdateRooms(dt); }
    void MoveCameraTo(const tbVector3& point) { m_rooms.MoveCameraTo(point); }
    void TeleportCameraTo(const tbVector3& point) { m_rooms.TeleportCameraTo(point); }
    void OnRoomChanged() { m_rooms.OnRoomChanged(); }
    void RefreshRoomCollision() { m_rooms.RefreshRoomCollision(); }
    /// The camera's room of the current room index, or its bounds override without one.
    const tbShape& GetCurrentRoom() const { return m_rooms.GetCurrentRoom(); }
    int32 GetRoomKey(bool raw) const { return m_rooms.GetRoomKey(raw); }
    int32 GetCurrentRoomIndex() const { return m_rooms.GetCurrentRoomIndex(); }
    int32 GetPreviousRoomIndex() const { return m_rooms.GetPreviousRoomIndex(); }
    void GetTransitionDirection(tbVector3* out) const { *out = m_rooms.GetTransitionDirection(); }
    /// The direction of the last room change; zero when the room was not entered through one.
    tbVector3 GetRoomEntryDirection() const { return m_rooms.GetTransitionDirection(); }
    bool IsRoomTransitionRunning() const { return m_rooms.IsRoomTransitionRunning(); }
    /// The way the running room scroll goes (y > 0: the new room lies above, y < 0: below).
    tbVector3 GetScrollDirection() const { return m_rooms.GetTransitionDirection(); }
    f32 GetRoomTransitionRemaining() const { return m_rooms.GetRoomTransitionRemaining(); }
    bool IsTransitionFrame() const { return m_rooms.IsTransitionFrame(); }
    int32 GetLeadPlayerIndex() const { return m_rooms.GetLeadPlayerIndex(); }
    const tbVector3& GetLeadTarget() const { return m_rooms.GetLeadTarget(); }
    const tbVector3& GetCameraTarget() const { return m_rooms.GetCameraTarget(); }
    void SetRoomTransitionsEnabled(bool on) { m_rooms.SetRoomTransitionsEnabled(on); }
    void SetKeepBoundsOnce(bool on) { m_rooms.SetKeepBoundsOnce(on); }
    void SetOverlapCut(bool on) { m_rooms.SetOverlapCut(on); }
    void SetAllPlayersTrigger(bool on) { m_rooms.SetAllPlayersTrigger(on); }
    void SetCameraFollowAfter(bool on) { m_rooms.SetCameraFollowAfter(on); }
    bool IsCameraFollowAfter() const { return m_rooms.IsCameraFollowAfter(); }
    void IncrementRoomCounter() { m_rooms.IncrementRoomCounter(); }
    int32 GetRoomCounter() const { return m_rooms.GetRoomCounter(); }
    void SetViewOffset(f32 x, f32 y, f32 z, bool cameraOnly);
    const tbVector3& GetPreviousViewOffset() const { return m_previousViewOffset; }
    void AddScreenWalls(const gkEnvRooms::WallsDef& def) { m_rooms.AddScreenWalls(def); }
    void AddScreenWallsAt(int32 sides, f32 xOffset, f32 extraHeight, f32 thickness, uint32 collisionData) {
        gkEnvRooms::WallsDef def;
        def.sides = sides;
        def.xOffset = xOffset;
        def.extraHeight = extraHeight;
        def.thickness = thickness;
        def.collisionData = collisionData;
        m_rooms.AddScreenWalls(def);
    }
    void RemoveScreenWalls(int32 sides) { m_rooms.RemoveScreenWalls(sides); }
    /// Shows or hides the level layer `name` of the first layer set; false when there is none.
    bool ShowLayer(const char* name, bool shown);
    /// Draws the level layer `name` with palette `palette`; false when either is missing.
    bool SetLayerPaletteByName(const char* name, int32 palette);
    const tbPhysicsShape& GetScreenWall(int32 side) const { return m_rooms.GetScreenWall(side); }

    // Level components, physics step and intro banner.
    void CreateLevelComponents();
    /// The step callback of the screen's physics world; the context is the screen.
    static void OnPhysicsStep(void* context);
    /// The platform that carries the players across a room change, linked through its list of
    /// carried links; a null platform only unlinks.
    void SetCarrierPlatform(tbActor* platform, tbList* links);
    tbActor* GetCarrierPlatform() const { return m_carrierPlatform; }
    /// The platform that hauls a player through room transitions (an anchor lift), told of
    /// every transition step; null for none. Setting one allows room transitions.
    void SetTransitionCarrier(gkEnvCarrier* carrier);
    gkEnvCarrier* GetTransitionCarrier() const { return m_transitionCarrier; }
    /// A held intro banner keeps waiting while a hero is still entering the level.
    void HoldIntroBannerForEntry();
    void SuppressIntroBanner();
    void RemoveIntroBanner();
    /// The step the gameplay world runs while it holds the level for the challenge.
    void UpdateChallengeStep(f32 dt);

    // Objects updated again after the camera and the layers have moved.
    void AddPostTransformObject(gkPostTransformObject* object);
    void RemovePostTransformObject(gkPostTransformObject* object);
    /// The gameplay world calls it after its layer update.
    void UpdatePostTransformObjects(f32 dt);
    int32 GetPostTransformObjectCount() const { return m_postTransformObjects.GetSize(); }

    // Level completion, exits and restarts.
    /// The slot's progress bits of a game state: the king table in the king campaign, else the
    /// fixed masks; 0 for a state of neither.
    static uint64 GetLevelProgressMask(int32 state) { return gkEnvLevelEnd::GetLevelProgressMask(state); }
    static uint64 GetCurrentLevelProgressMask() { return gkEnvLevelEnd::GetCurrentLevelProgressMask(); }
    /// The current state has progress bits and the slot holds all of them.
    static bool IsCurrentLevelCompleted() { return gkEnvLevelEnd::IsCurrentLevelCompleted(); }
    /// The campaign was finished once, or the slot holds every bit of the state's mask (an
    /// empty mask counts as held).
    static bool IsLevelCompleted(int32 state) { return gkEnvLevelEnd::IsLevelCompleted(state); }
    /// Stage `stage` (a stage bit's index, 0 to 63) has been cleared in the current slot: its
    /// bit of uProgressFlags is set.
    static bool IsStageCleared(int32 stage) { return gkEnvLevelEnd::IsStageCleared(stage); }
    /// The king table's bits of a state into a slot (none for a state without a record).
    static void MarkLevelProgress(SaveData* slotRecord, int32 state) {
        gkEnvLevelEnd::MarkLevelProgress(slotRecord, state);
    }
    /// Run by the update once a stage clear is requested and no achievement pop-up waits.
    void CompleteStage() { m_levelEnd.CompleteStage(); }
    /// The king campaign's completion of a level, an event or a card house.
    void CompleteLevel(bool markProgress, bool secret, bool wipe) {
        m_levelEnd.CompleteLevel(markProgress, secret, wipe);
    }
    /// Leaves through an exit into another level with what the players carry.
    void ExitLevel(int32 state, bool carry, bool instant, bool slow) {
        m_levelEnd.ExitLevel(state, carry, instant, slow);
    }
    /// Leaves the level toward `exit` unless the game is already leaving it (a second exit in
    /// the same fade would book the level's completion twice); true when it left.
    bool ExitLevelTo(const gkLevelExit& exit) { return m_levelEnd.ExitLevelTo(exit); }
    /// The end-of-level statistics; once per screen.
    void OnLevelExit() { m_levelEnd.OnLevelExit(); }
    void RestartLevel(bool quick) { m_levelEnd.RestartLevel(quick); }
    void RequestRestart() { m_levelEnd.RequestRestart(); }
    bool IsRestartRequested() const { return m_levelEnd.IsRestartRequested(); }
    /// The death of the last player outside encounters: the room's death count, the session's
    /// records and the death tally (or a restart once the Hall of Laurels has gone far enough).
    void OnLastPlayerDied(bool quick) { m_levelEnd.OnLastPlayerDied(quick); }
    /// What a restart or a return keeps of the level: every spawn point's state, the money bags
    /// and the checkpoint torches.
    void StoreLevelState() { m_levelEnd.StoreLevelState(); }
    /// The boss's money reward; with `onlyFirst` none on a replay of a completed stage.
    void SetBossReward(int32 value, bool onlyFirst) { m_levelEnd.SetBossReward(value, onlyFirst); }
    void ExitWithWhiteWipe() { m_levelEnd.ExitWithWhiteWipe(); }
    void LeaveWithSepiaFade() { m_levelEnd.LeaveWithSepiaFade(); }
    void ExitToZovaScene(bool toGlade) { m_levelEnd.ExitToZovaScene(toGlade); }
    /// Every torch that could break is broken (and the level has one).
    bool AreAllCheckpointsBroken() const { return m_levelEnd.AreAllCheckpointsBroken(); }
    /// The same of the current screen; false without one.
    static bool AreAllCheckpointsBrokenNow() { return gkEnvLevelEnd::AreAllCheckpointsBrokenNow(); }
    void SetCheckpointsEnabled(bool on) { m_checkpointByte = on ? 1 : 0; }
    bool AreCheckpointsEnabled() const { return m_checkpointByte != 0; }
    /// A guest crossover level keeps its own checkpoints: `count` of them (at most 10).
    void SetGuestCheckpointCount(int32 count) { m_levelEnd.SetGuestCheckpointCount(count); }
    /// While set, a level completion is ignored.
    void SetCompletionLock(bool on) { m_levelEnd.SetCompletionLock(on); }
    /// The king campaign's bonus: the balloon scene follows the completion.
    void SetKingBonus(bool on) { m_levelEnd.SetKingBonus(on); }
    /// While set (from construction), the last player's death restarts at the checkpoint.
    void SetRespawnKind(bool on) { m_levelEnd.SetRespawnKind(on); }
    bool IsStageClearDone() const { return m_levelEnd.IsStageClearDone(); }
    bool IsLevelExitDone() const { return m_levelEnd.IsLevelExitDone(); }

    // Collectables, money bags and item gifts.
    /// Numbers the level's collectables, marks the ones the slot holds and hides what is gone.
    void AssignRirozudoIds() { m_collectables.AssignRirozudoIds(); }
    int32 GetRirozudoGroup() const { return m_treasureGroup; }
    /// The bit index of the current state's progress mask that numbers its collectables; -1
    /// for none.
    static int32 GetCollectableLevelIndex() { return gkEnvCollectables::GetCollectableLevelIndex(); }
    /// Gives an item to the first player now, or once `delay` seconds have passed.
    void GiveItem(int32 itemId, int32 extra, int32 value, f32 delay) {
        m_collectables.GiveItem(itemId, extra, value, delay);
    }
    f32 GetGiftTimer() const { return m_collectables.GetGiftTimer(); }
    /// The first active player takes every king heart of the screen at once; none without one.
    void CollectKingHearts() { m_collectables.CollectKingHearts(); }
    /// In the king's New Game Plus the player takes every bouncing gem of the screen at once;
    /// a gem that hangs on a holder lets go of it instead.
    void CollectBounceGems(gkEnvPlayer* player) { m_collectables.CollectBounceGems(player); }
    void CollectMoneyBags(gkEnvPlayer* player) { m_collectables.CollectMoneyBags(player); }
    /// The bags of one identifier, or of all for a negative one, leave; their spawn points stay
    /// gone (mode 13) or, with `destroy`, are freed.
    void RemoveMoneyBags(int32 identifier, bool destroy) { m_collectables.RemoveMoneyBags(identifier, destroy); }
    void FlagCollectables() { m_collectables.FlagCollectables(); }
    void UpdateCardCountPrompt() { m_collectables.UpdateCardCountPrompt(); }
    bool IsCardCountPromptPending() const { return m_collectables.IsCardCountPromptPending(); }
    bool HasIntroPlayer() const { return m_collectables.HasIntroPlayer(); }
    /// The first of up to 32 NPCs that answers to the name; null when none does.
    tbActor* FindObjectByName(const char* name) { return m_collectables.FindObjectByName(name); }

    // Layer swap, wobble and the world shift.
    void StartLayerSwap(bool active, bool restart, f32 duration);
    void UpdateLayerSwap();
    void SetLayerSwap(bool showMain, bool wobble);
    gkLayerSwap& GetLayerSwap() { return m_layerSwap; }
    /// Moves the parent's children, and theirs, by the offset: positions, transforms, bodies
    /// and whatever they keep for later.
    void ShiftWorld(const tbVector3& offset, tbActor* parent);

    /// True (and the colour written) when the game state has a level lighting colour.
    static bool GetLevelLightColor(int32 state, uint32* colour);

    /// One byte per block kind: whether that kind's break sound has played this frame, so that
    /// many blocks broken together play it once. The update clears them every frame.
    static constexpr int32 kBlockSoundKinds = 24;
    /// True the first time a kind asks in a frame (kinds outside the table always play).
    static bool TakeBlockSound(int32 kind);
    static bool WasBlockSoundPlayed(int32 kind);
    static void ClearBlockSounds();

private:
    static bool IsPlayerIndex(int32 index) { return index >= 0 && index < kPlayerMax; }
    void CreateManagers();
    void ApplyLightColor();
    void ApplyBattleArena();
    void ScaleDelta(f32 dt);
    /// Moves the camera (and its room, unless only the camera is asked) and the world by the
    /// view offset asked for, once.
    void ApplyViewOffset();
    /// The fighters' steps queued in the last frame run now, each once.
    void RunQueuedFighterSteps();
    void ApplyLayerHides();
    /// The freeze (actors and physics held, a battle's fighters keeping their buffered input
    /// over the last scaled step), the hide time and the slow motion count down.
    void UpdateFreezeAndSlowMotion(f32 previousScaled);
    void AdvanceTilePhases();
    void CheckLastPlayerDeath();
    void RecordCheckpoint(const tbVector3& position, int32 order, int32 word);
    /// The cheat flags that act when the first player starts a level: a random relic, a
    /// random armour, starting money.
    /// True when the hero comes back to a checkpoint of this level (a timed run starts at its
    /// first torch).
    bool ResumesAtCheckpoint(int32 state, uint32 hero);
    /// Where a joining player starts: carried over a level exit, at a checkpoint, or where he
    /// stands; true when the level's intro may play for him.
    bool PlaceEnteringPlayer(gkEnvPlayer* player, int32 index, bool resume);
    /// The king in the mirror's level: the staged mirror or the plain duel.
    void EnterMirrorLevel(gkEnvPlayer* player);
    void ApplyStartCheats(gkEnvPlayer* player);
    void AddHudFor(gkEnvPlayer* player, bool introAllowed);
    /// Whether the hud plays its intro here: not in towns, shops and scenes the hero passes through.
    bool IsHudIntroShown(int32 state, uint32 hero) const;
    /// Sets an arriving player down where it came in: off the catapult or back from the airship's fight.
    void PlaceArrival(gkEnvPlayer* player, int32 state, uint32 hero);
    static int32 GetCurrentState();

    // The rooms, the level end and the collectables run the screen's players, spawns, clock
    // and collision directly.
    friend class gkEnvRooms;
    friend class gkEnvLevelEnd;
    friend class gkEnvCollectables;

    int32 m_mode;

    gkEnvPlayer* m_pPlayer[kPlayerMax] = {};
    int32 m_playerCount = 0;
    gkEnvPlayer* m_activePlayers[kPlayerMax] = {};
    int32 m_activeCount = 0;
    gkEnvHud* m_hud[kPlayerMax] = {};
    /// HUD 0 was made before any hero joined (it owns the pause menu); a joining player 0
    /// gets a HUD of its own in its place.
    bool m_standaloneHud = false;
    tbActor* m_attachments[kPlayerMax][2] = {};
    gkEnvPlayer* m_fighterQueue[kPlayerMax] = {};
    uint8 m_coop = 0;
    uint8 m_ropeRide = 0;
    uint8 m_celebrateAllPlayers = 1;

    tbPhysicsWorldComponent* m_pPhysicsWorld = nullptr;
    gkEnvCombat* m_pCombatEnv = nullptr;
    tbSpawnManager* m_pSpawnManager = nullptr;
    gkEnvBattle* m_pBattleManager = nullptr;
    gkEnvChallenge* m_pChallengeManager = nullptr;
    SwitchManager* m_pSwitchManager = nullptr;
    gkEnvTimer* m_pCountdownTimer = nullptr;
    AchievementCounterComponent* m_pAchievementCounter = nullptr;
    gkEnvBanner* m_pIntroBanner = nullptr;
    uint8 m_tutorialActive = 0;
    uint8 m_exitWarpLocked = 0;
    uint8 m_levelFinished = 0;
    tbList m_registries[kRegistry_Count];

    f32 m_time = 0.0f;
    f32 m_unscaledDelta = 0.0f;
    f32 m_paletteClock = 0.0f;
    f32 m_scaledDelta = 0.0f;
    f32 m_frameDelta = 0.0f;
    f32 m_speedFactor = 1.0f;
    f32 m_freezeTimer = 0.0f;
    f32 m_hideTimer = 0.0f;
    f32 m_deathTimeFactor = 1.0f;
    f32 m_freezeTime = 0.0f;
    tbActorRef m_freezeEffect;
    f32 m_slowMotionTimer = 0.0f;
    bool m_slowMotion = false;
    uint8 m_leechActive = 0;
    f32 m_tileTimer[2] = {0.0f, 0.0f};
    int32 m_tileFrame[2] = {0, 0};
    f32 m_tileClock = 0.0f;
    int32 m_roomEntryCounter = 1;
    uint8 m_playerEntryHeld = 0;
    uint16 m_enemyCount = 0;
    int32 m_graveGhostCount = 0;
    f32 m_roundTimer = 0.0f;
    uint8 m_stageClearRequested = 0;
    uint8 m_stopMusicRequested = 0;
    uint8 m_deathHandlingSuppressed = 0;
    uint8 m_dialogueWait = 0;
    uint8 m_cardPromptSuppressed = 0;
    uint8 m_overlayOn = 0;
    f32 m_overlayTime = 0.0f;
    uint8 m_heroSceneFlag = 0;
    uint8 m_checkpointByte = 1;
    int32 m_entryKind = kEntry_FirstJoin;
    int32 m_treasureGroup = 0;
    int32 m_waterPalette = kDefaultWaterPalette;
    bool m_lightColorFound = false;
    uint32 m_visitRandom = 0;
    uint8 m_kingRandomByte = 0;
    uint8 m_layerHide[kLayerHideCount] = {};
    uint32 m_hudMask = 0;
    uint8 m_warpFlag = 0;
    uint8 m_cameraSwitchFlag = 0;
    uint8 m_returnFlag = 0;
    uint8 m_cameraHold = 0;
    tbActorRef m_ghostRoom;

    gkEnvRooms m_rooms{*this};
    tbListNode m_carrierNode;
    tbActor* m_carrierPlatform = nullptr;
    gkEnvCarrier* m_transitionCarrier = nullptr;
    tbVector3 m_viewOffset;
    tbVector3 m_previousViewOffset;
    bool m_viewOffsetCameraOnly = false;
    tbList m_postTransformObjects;
    static uint8 s_blockSounds[kBlockSoundKinds];

    gkEnvLevelEnd m_levelEnd{*this};
    gkEnvCollectables m_collectables{*this};
    uint8 m_introFlag = 0;

    gkLayerSwap m_layerSwap;
};

/// The gameplay screen from the start of its construction to its destruction; null otherwise.
extern gkEnv* g_currentEnv;
