#pragma once

#include <string>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "sound/tbSoundHandle.h"
#include "world/tbWorld.h"

class gkMessagePrompt;
class DataFaultNotice;
class gkEnv;
class tbComponent;
class tbEnv;
class tbGameCamera;
class tbLayerManager;
class tbLayerAutoScrollManager;
class tbShapeDraw;

/// The world of every game state of world type 1 (levels, events, encounters, challenges,
/// versus arenas, cinematics): it turns the state's level path into the campaign's file names,
/// builds the gameplay screen with its layers and camera, counts play time, holds the level in
/// the pause states of menus, prompts and scripts, and owns the level music. One at a time.
class gkWorld : public tbWorld {
public:
    static constexpr int32 kPauseComponentCount = 2;
    static constexpr int32 kNameLength = 512;
    static constexpr f32 kStartDelay = 0.6f;
    /// Transition frames hold the world while the start delay lies below this.
    static constexpr f32 kTransitionHoldBelow = 0.55f;
    static constexpr f32 kDemoLimit = 480.0f;
    static constexpr f32 kDemoLongLimit = 600.0f;
    static constexpr f32 kDemoNoticeTime = 360.0f;
    static constexpr int32 kMusicScene = 2;

    enum PauseState : int32 {
        kPause_None = 0,
        kPause_Menu = 1,
        kPause_Inventory = 2,
        kPause_Dialogue = 3,
        kPause_ItemInfo = 4,
        kPause_Transition = 5,
        kPause_RoundOver = 6,
        kPause_Travel = 7,
        kPause_Challenge = 8,
        kPause_Card = 9,
    };

    /// The files one game state loads, rewritten for the campaign.
    struct FileNames {
        char layerFile[kNameLength];
        char levelFile[kNameLength];
        /// Also the stem of the level archive; empty when the state loads none.
        char levelName[kNameLength];
    };

    gkWorld(const char* levelPath, int32 screenMode);
    ~gkWorld() override;

    void Update(const float& dt) override;

    static gkWorld* GetInstance();
    static bool Exists() { return s_singleton != nullptr; }
    /// Registers the world as the builder of world type 1.
    static void Install();
    static tbWorld* Create(const char* levelPath, int32 screenMode);

    /// The layer file, level file and level name of a state for a hero type. False (logged, the
    /// names left empty) when a name would not fit its buffer.
    static bool MakeFileNames(int32 state, const char* levelPath, const char* shortName, uint32 heroType,
                              FileNames* out);

    /// Whether a frame holds the level (the screens do not advance) in a pause state.
    static bool HoldsLevel(int32 pauseState, bool dialoguePause, bool pauseHold, bool unheldTransitionFrame);
    /// The music a level plays for its event: with the session's tune swap in an edition that
    /// holds the reaper campaign, the other version of a core stage tune.
    static int32 SelectMusicVersion(int32 id, int32 edition, bool swap);

    gkEnv* GetEnv() const { return m_env; }
    tbGameCamera* GetCamera() const { return m_camera; }
    tbEnv* GetOverlayEnv() const { return m_overlayEnv; }
    tbLayerManager* GetLayerManager(int32 index) const;
    tbGameCamera* GetCopyCamera() const { return m_copyCamera; }
    /// The view the versus code reads in screen mode 4: the camera's position, its view half
    /// width + 48, half height + 2.4 and depth 100; valid from the first update of a battle world
    /// until that world goes.
    struct VersusView {
        bool valid = false;
        tbVector3 position;
        f32 halfWidth = 0.0f;
        f32 halfHeight = 0.0f;
        f32 depth = 0.0f;
    };
    static constexpr f32 kVersusViewWidthMargin = 48.0f;
    static constexpr f32 kVersusViewHeightMargin = 2.4f;
    static constexpr f32 kVersusViewDepth = 100.0f;
    static const VersusView& GetVersusView() { return s_versusView; }
    const FileNames& GetFileNames() const { return m_files; }
    int32 GetScreenMode() const { return m_screenMode; }
    bool IsBattleScreenEnlarged() const { return m_enlargedBattleScreen != 0; }
    /// The game resolution a versus stage of `sizeClass` plays at; false for the small class,
    /// which keeps the base size.
    static bool GetBattleScreenSize(int32 sizeClass, int32* width, int32* height);

    void SetCamera(tbGameCamera* camera);
    /// A camera of its own for a scene (a boss's defeat), owned by the world: the previous one
    /// goes (a pass still drawing through it falls back to the menu pass's camera), the new one
    /// starts with the level camera's position, zoom and bounds settings.
    tbGameCamera* CreateSceneCamera();
    tbGameCamera* GetSceneCamera() const { return m_sceneCamera; }
    void CreateCopyCamera();
    void UseCopyCamera();

    void SetPauseState(int32 state, tbComponent* component);
    void SetPauseStateOnly(int32 state) { m_pauseState = state; }
    void ClosePause();
    /// Forgets the pause component when it is `component`; the pause state stays.
    void ReleasePause(tbComponent* component) {
        if (m_pauseComponent == component) m_pauseComponent = nullptr;
    }
    /// Kept while a shop (or the relic upgrade menu) is open.
    void SetShopOpen(bool on) { m_shopOpen = on ? 1 : 0; }
    bool IsShopOpen() const { return m_shopOpen != 0; }
    /// Kept while the two-player card menu is open.
    void SetCardMenuOpen(bool on) { m_cardMenuOpen = on ? 1 : 0; }
    bool IsCardMenuOpen() const { return m_cardMenuOpen != 0; }
    int32 GetPauseState() const { return m_pauseState; }
    bool IsPaused() const { return m_pauseState != kPause_None; }
    tbComponent* GetPauseComponent() const { return m_pauseComponent; }
    void ForgetPauseComponent(tbComponent* object);
    /// Index 2 or more asserts "uIndex < kPauseComponentCount" and stores nothing.
    void SetPauseComponent(int32 index, tbComponent* object);
    tbComponent* GetPauseComponent(int32 index) const;
    void SetExtraPauseObject(tbComponent* object) { m_extraPauseObject = object; }
    void SetPauseHold(bool on) { m_pauseHold = on ? 1 : 0; }
    bool IsPauseHold() const { return m_pauseHold != 0; }
    void SetPauseAllowed(bool on) { m_pauseAllowed = on ? 1 : 0; }
    bool IsPauseAllowed() const;
    void SetMenuGateFlag(bool on) { m_menuGate = on ? 1 : 0; }
    /// Set while a scripted scene holds the players: the pause and inventory stay shut.
    void SetPauseBlocked(bool on) { m_pauseBlocked = on ? 1 : 0; }
    bool IsPauseBlocked() const { return m_pauseBlocked != 0; }
    /// The camp-fire rest flag: while the heroes rest at a camp fire the inventory opens and a
    /// tonic may be drunk even though pausing is not allowed.
    void SetInventoryForced(bool on) { m_inventoryForced = on ? 1 : 0; }
    bool IsInventoryForced() const { return m_inventoryForced != 0; }
    /// Kept by the players as their control is switched on and off.
    void SetPlayersHaveControl(bool on) { m_playersHaveControl = on ? 1 : 0; }
    bool DoPlayersHaveControl() const { return m_playersHaveControl != 0; }
    bool IsMenuGateOpen() const;
    /// A byte the challenge manager sets; a stage clear and the challenge screen clear it.
    void SetChallengeByte(bool on) { m_challengeByte = on ? 1 : 0; }
    bool GetChallengeByte() const { return m_challengeByte != 0; }
    void SetDialoguePause(bool on) { m_dialoguePause = on ? 1 : 0; }
    bool GetDialoguePause() const { return m_dialoguePause != 0; }
    bool IsTransitionHoldEnabled() const { return m_transitionHold != 0; }
    /// Clears the start-pause byte: a change of game state then no longer holds the level in
    /// pause state 5, so a scene that leaves its level keeps playing under the fade.
    void ReleaseTransitionHold() { m_transitionHold = 0; }
    f32 GetHeldTime() const { return m_heldTime; }
    f32 GetTimeSinceStart() const { return m_timeSinceStart; }
    void SetCountPlayTime(bool on) { m_countPlayTime = on ? 1 : 0; }
    void DisableRoomEdgeOverlay() { m_roomEdgeOverlayAllowed = 0; }
    bool IsRoomEdgeOverlayAllowed() const { return m_roomEdgeOverlayAllowed != 0; }
    bool IsDialogueBusy() const;
    static bool IsSepiaState(int32 state);
    /// True in the frame the held branch ran (the screens did not advance).
    bool WasHeld() const { return m_wasHeld; }

    // Music.
    void PlayLevelMusic();
    void PlayMusic(int32 id);
    void StopMusic();
    bool HasMusic() const { return !m_music.IsEmpty(); }
    bool IsMusicPlaying(int32 id) const { return HasMusic() && m_musicId == id; }
    bool IsMusicReady() const;
    /// A new counted reference to the held music (empty when none).
    void GetMusicEventRef(tbSoundHandle& out) const;
    void PauseMusic();
    void ResumeMusic();
    void PauseGameSounds();
    void ResumeGameSounds();
    void SetMusicParameter(int32 index, f32 value);
    void ReapplyMusicParameter();
    int32 GetMusicId() const { return m_musicId; }
    int32 GetLevelMusicChoice() const { return m_levelMusicChoice; }
    void SetMusicAllowed(bool on) { m_musicAllowed = on ? 1 : 0; }
    bool IsMusicAllowed() const { return m_musicAllowed != 0; }
    void SetKeepMusicOnExit(bool on) { m_keepMusicOnExit = on ? 1 : 0; }
    bool KeepsMusicOnExit() const { return m_keepMusicOnExit != 0; }
    void SetPendingMusicPosition(int32 position) { m_pendingMusicPosition = position; }

private:
    void SetupBattleScreen(int32 state);
    /// The level's own archive, "<level name>.pak"; empty when the level has no name.
    std::string LevelArchiveName() const;
    /// Mounts the level's archive (a missing one is logged) and lets it go again.
    void MountLevelArchive();
    void UnmountLevelArchive();
    /// The second layer manager: the sky level the airship hub shows behind the ship.
    void CreateBackdropLayers(int32 state, uint32 hero);
    void CreateLayers(int32 state);
    void CreateCamera();
    void ApplyStateLayers(int32 state);
    void ChooseLevelMusic();
    void UpdateDemo(f32 dt);
    bool CheckTransition(f32 dt);
    void UpdateHeld(f32 dt);
    void UpdateNormal(f32 dt);
    void RefreshRoomEdgeOverlay(f32 dt);
    void BindCamera(tbGameCamera* camera, int32 slot);
    void HoldMusic(int32 id);

    uint8 m_roomEdgeOverlayAllowed = 1;
    tbShapeDraw* m_shapeDraw = nullptr;
    int32 m_musicId = -1;
    int32 m_levelMusicChoice = -1;
    int32 m_pendingMusicPosition = 0;
    FileNames m_files = {};
    uint8 m_pauseAllowed = 1;
    f32 m_heldTime = 0.0f;
    uint8 m_transitionHold = 1;
    tbLayerManager* m_layers = nullptr;
    tbLayerManager* m_secondLayers = nullptr;
    /// The level's auto-scrolling layers list themselves here as they are made.
    tbLayerAutoScrollManager* m_autoScrolls = nullptr;
    gkEnv* m_env = nullptr;
    tbEnv* m_overlayEnv = nullptr;
    /// Shown instead of the level when its level file did not load; owned by the overlay.
    DataFaultNotice* m_levelFault = nullptr;
    static VersusView s_versusView;
    tbGameCamera* m_camera = nullptr;
    tbGameCamera* m_copyCamera = nullptr;
    tbGameCamera* m_sceneCamera = nullptr;
    tbSoundHandle m_music;
    uint8 m_pauseHold = 0;
    uint8 m_menuGate = 1;
    uint8 m_pauseBlocked = 0;
    uint8 m_inventoryForced = 0;
    uint8 m_playersHaveControl = 1;
    uint8 m_dialoguePause = 0;
    uint8 m_challengeByte = 0;
    uint8 m_pauseComponentOwned = 0;
    int32 m_pauseState = kPause_None;
    uint8 m_shopOpen = 0;
    uint8 m_cardMenuOpen = 0;
    tbComponent* m_pauseComponent = nullptr;
    tbComponent* m_extraPauseObject = nullptr;
    tbComponent* m_pauseComponents[kPauseComponentCount] = {};
    int32 m_screenMode;
    uint8 m_recorderHeld = 0;
    f32 m_startDelay = kStartDelay;
    uint8 m_countPlayTime = 1;
    f32 m_timeSinceStart = 0.0f;
    uint8 m_keepMusicOnExit = 0;
    int32 m_checkpointWord = 0;
    int32 m_musicParameterIndex = -1;
    f32 m_musicParameterValue = 0.0f;
    uint8 m_musicAllowed = 1;
    uint8 m_enlargedBattleScreen = 0;
    gkMessagePrompt* m_demoPrompt = nullptr;
    bool m_wasHeld = false;

    static gkWorld* s_singleton;
};
