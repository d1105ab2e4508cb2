#include "framework/Game.h"

#include "framework/AchievementDefines.h"
#include "framework/AssetManager.h"
#include "framework/DevMenuStates.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "data/tbFileReader.h"
#include "framework/GameEdition.h"
#include "framework/gkMessagePrompt.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkPauseHooks.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SoundTables.h"
#include "framework/TextTagTables.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbQuaternion.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"
#include "system/tbStore.h"
#include "system/tbTransferService.h"
#include "ui/tbMenuManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbWorld.h"

namespace {

struct EditionNames {
    const char* applicationName;  ///< also the save folder's name
    const char* windowTitle;
};

constexpr EditionNames kEditionNames[] = {
    {"Gorvin Ruzeze", "Gorvin Ruzeze: Hoardstone"},
    {"Gorvin Ruzeze: Emberfall", "Gorvin Ruzeze: Emberfall"},
    {"Gorvin Ruzeze: Ashvale", "Gorvin Ruzeze: Ashvale"},
    {"Gorvin Ruzeze: Duskmere", "Gorvin Ruzeze: Duskmere"},
    {"Gorvin Ruzeze: Crownhollow", "Gorvin Ruzeze: Crownhollow"},
    {"Gorvin Ruzeze Clashmoor", "Gorvin Ruzeze Clashmoor"},
};
constexpr int32 kEditionCount = TB_ARRAY_SIZE(kEditionNames);

constexpr uint32 Editions(std::initializer_list<int32> editions) {
    uint32 mask = 0;
    for (int32 edition : editions) mask |= 1u << edition;
    return mask;
}
constexpr uint32 kEveryEdition = (1u << kEditionCount) - 1;

struct BootSoundGroup {
    const char* name;
    uint32 editions;  ///< bit n: loaded in edition n
};

/// The groups boot loads, in load order.
constexpr BootSoundGroup kBootSoundGroups[] = {
    {"MUSIC", kEveryEdition},           {"EFFECT_M_UI", kEveryEdition},
    {"EFFECT_UI", kEveryEdition},       {"VO", kEveryEdition},
    {"EFFECT", kEveryEdition},          {"EFFECT_M_BOSS", kEveryEdition},
    {"DEVOVE_SFX", Editions({0, 2})},   {"DEVEDID_SFX", Editions({0, 3})},
    {"ZOVA_SFX", Editions({0, 4})},     {"MUSIC_V2", Editions({0, 3, 4})},
    {"DEVOVE_MUSIC", Editions({0, 2})}, {"DEVEDID_MUSIC", Editions({0, 3})},
    {"ZOVA_MUSIC", Editions({0, 4})},   {"BRAKKLES", kEveryEdition},
};

/// Boot goes on once the front end's sounds are in.
constexpr const char* kBootWaitGroups[] = {"EFFECT_UI", "MUSIC", "EFFECT_M_UI"};

const char* const kPresenceGameNames[] = {"Emberfall", "Ashvale", "Duskmere", "Crownhollow", "Clashmoor"};

/// The storage-error prompts draw in the system pass, the 14th fixed pass (index 13).
tbRenderPass* StoragePromptPass() { return &passSystem; }
constexpr int32 kSessionFlagCameraSpin = 254;

struct GameRuntime {
    gkMessagePrompt* storagePrompt = nullptr;
    f32 focusTime = 0.0f;
    bool focusHoldArmed = false;
    /// Set while this object holds play for a lost focus.
    bool held = false;
    f32 cameraSpin = 0.0f;
};

GameRuntime s_game;

int32 DoNothingOnSoundEvent(tbSoundEvent* event) {
    (void)event;
    return 0;
}

// ---- managers that join the game later ------------------------------------------------------
// Each of these is the one place its manager is called from; each keeps the boot order and
// the wait condition of its stage until the manager lands.

void StartAssetManager() {
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
}
void LoadGlobalAssets() { AssetManager::GetInstance()->LoadGlobalAssets(); }
void DestroyAssetManager() {
    if (AssetManager::Exists()) AssetManager::Destroy();
}
void StartSaveManager() {
    g_saveManager.Init();
    g_saveManager.Load(false);
}
void CreateSavingIcon() { g_saveManager.CreateSavingIcon(); }
void UpdateSaveManager(f32 dt) { g_saveManager.Update(dt); }
bool IsFirstReadPending() { return g_saveManager.IsLoadPending(); }
int32 GetFirstReadResult() { return g_saveManager.GetLoadResult(); }
bool HasFirstReadFinished() { return g_saveManager.HasLoaded(); }
/// Finishes the first read on the main thread, then "clearsave" and the bindings of every
/// controller, in that order.
void ApplyFirstRead() { g_saveManager.ApplyLoadedData(); }
void ShutdownSaveManager() { g_saveManager.Shutdown(); }
void CreateSession() { g_sessionManager.Create(); }
// With confirm and cancel swapped the menus poll each other's buttons; any other name keeps
// the one the menu asked about.
const char* RemapMenuActionName(const char* name) {
    static const char* const kPairs[][2] = {
        {"buttonA", "buttonB"}, {"buttonB", "buttonA"}, {"selectMenu", "cancelMenu"}, {"cancelMenu", "selectMenu"}};
    const bool swapped = Game::IsConfirmCancelSwapped();
    for (const auto& pair : kPairs) {
        if (std::strcmp(name, pair[0]) == 0) return swapped ? pair[1] : pair[0];
    }
    return nullptr;
}
void DestroySession() { g_sessionManager.Destroy(); }
bool IsSessionFlagSet(int32 flag) { return g_sessionManager.IsFlagSet(flag); }
void ClearSessionReturnFlag() { g_sessionManager.RefFrontEndFlags() &= ~0x20u; }
void InstallAchievements() { AchievementDefines::Install(); }
/// Pop-ups still queued go now, while their fonts exist; the save they were holding back is
/// queued before the save thread stops, so an unlock shown at quit is kept.
void ShutdownAchievements() { tbAchievements::GetInstance()->ClearNotifications(); }
void InstallTextTags() {
    tbTextFormatter::SetTagRegistry(g_textTags, kTextTagCount);
    g_namedColors = g_textColorNames;
    g_namedColorCount = kTextColorNameCount;
}
void InstallMenuTextRefresh() {
    // Title logos follow the language through the menu manager's localizeMenuAnim hook,
    // installed with the other menu hooks.
}
void PrepareBattleUnlocks() {
    // BattleUnlocks::PrepareTable();
}
void SetupSinglePlayerSession() { PlayerUtil::SetupSinglePlayerSession(); }
void UnloadCardData() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.releaseCardData) hooks.releaseCardData();
}

// ---- boot stages ------------------------------------------------------------------------

void StartSound() {
    tbSoundInitData init = {};
    init.project = "sound.fev";
    init.sceneCount = kSoundSceneCount;
    init.events = g_soundEvents;
    init.eventCount = kSoundEventCount;
    init.groups = g_soundGroups;
    init.groupCount = kSoundGroupCount;
    init.extra = g_soundMusicParameters;
    init.extraCount = kSoundMusicParameterCount;
    init.eventChannels = kSoundEventChannels;
    init.playCallback = &DoNothingOnSoundEvent;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    sound.Init(&init);
    for (const BootSoundGroup& group : kBootSoundGroups) {
        if (Game::IsSoundGroupInEdition(group.name, g_gameEdition)) sound.LoadGroup(group.name, false);
    }
    for (int32 scene = 0; scene < kSoundSceneCount; ++scene) sound.GetScene(scene)->SetBaseVolume(0.8f);
}

tbController* FirstController() { return tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr; }

void SetupFirstController() {
    // Boot may run without any controller mapped to the first player (no input system, or
    // a channel map that points nowhere); the options then wait for the first real one.
    tbController* controller = FirstController();
    if (!controller) {
        tbLog("Game: no controller for the first player at boot\n");
        return;
    }
    // Its touch and rumble options come with the others once the save is read: the save
    // thread is still reading it now.
    controller->SetMergeAllChannels(true);
}

bool BootStage1() {
    tbStorageErrorReporter::GetInstance().SetCallbacks(&Game::ShowStorageError, &Game::UpdateStorageError);
    tbPlatform& platform = tbPlatform::GetInstance();
    for (int32 language = kLanguage_JapaneseKanji; language <= kLanguage_ChineseTraditional; ++language) {
        platform.SetLanguageAvailable(language, true);
    }
    StartAssetManager();
    // The save thread checks each slot's cheat name through these as it reads the save.
    SessionManager::InstallSaveHooks();
    StartSaveManager();
    StartSound();
    InstallMenuTextRefresh();
    LoadGlobalAssets();
    CreateSavingIcon();
    CreateSession();
    InstallAchievements();
    InstallTextTags();
    Game::InstallMenuHooks();
    DevMenuStates::Install();
    PrepareBattleUnlocks();
    SetupFirstController();
    SetupSinglePlayerSession();
    return true;
}

bool BootStage2() {
    if (s_game.storagePrompt) {
        // The load-error prompt retries the read itself; boot goes on once it has closed,
        // retried to success or given up (then from the defaults: an unusable file of the save
        // folder is kept aside at the next save).
        s_game.storagePrompt->Update(tbMain::GetInstance().GetClampedFrameTime());
        if (!s_game.storagePrompt->IsFinished()) return false;
        delete s_game.storagePrompt;
        s_game.storagePrompt = nullptr;
        g_saveManager.ClearLoadResult();
        return true;
    }
    if (IsFirstReadPending()) return false;
    const int32 result = GetFirstReadResult();
    if (result <= 0) return true;
    s_game.storagePrompt = gkMessagePrompt::Create(0.0f, 0.0f, 0.0f, gkMessagePrompt::StorageKindForCode(result, true),
                                                   StoragePromptPass());
    if (s_game.storagePrompt) return false;
    tbLog("Game: no prompt can show the load error %d; the game goes on from the defaults\n", result);
    g_saveManager.ClearLoadResult();
    return true;
}

bool BootStage4() {
    if (!HasFirstReadFinished()) return true;
    ApplyFirstRead();
    Game::ApplyOptions();
    return true;
}

bool BootStage5() {
    if (tbMain::IsQuitRequested()) return true;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    for (const char* group : kBootWaitGroups) {
        if (!sound.IsGroupLoaded(group)) return false;
    }
    return true;
}

bool BootStage6() {
    tbGameFlow::SetWorldFactory(&Game::CreateWorldForState);
    gkWorld::Install();
    EntityFactory::Install();
    // "-devmenu" opens the developer menu instead of the front end; its pinned state can enter
    // any level straight away.
    const int32 first = tbCommandLine::HasSwitch("devmenu") ? Game::kDevMenuState : Game::kSplashState;
    tbGameFlow::ChangeState(first, kTransition_SidesOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f);
    return true;
}

void ReleaseHold() {
    tbSoundManager::GetInstance().SetPaused(false);
    tbMain::GetInstance().SetHeld(false);
    // Forgetting the hold keeps later frames from resuming sound that someone else paused.
    s_game.held = false;
}

}  // namespace

void Game::InstallMenuHooks() {
    tbMenuManager::GameHooks hooks;
    hooks.isRelicQuickSelect = &Game::IsRelicQuickSelect;
    hooks.isConfirmCancelSwapped = &Game::IsConfirmCancelSwapped;
    hooks.remapActionName = &RemapMenuActionName;
    hooks.createFrame = &TiledRectAnim::Create;
    hooks.localizeMenuAnim = &ObjectUtil::RelocalizeTitleAnim;
    tbMenuManager::SetGameHooks(hooks);
}

void Game::FillHooks(tbMain::Hooks& hooks) {
    hooks.onBootStage = &Game::OnBootStage;
    hooks.preInit = &Game::PreInit;
    hooks.update = &Game::Update;
    hooks.updatePaused = &Game::UpdatePaused;
    hooks.shutdown = &Game::Shutdown;
    hooks.spare5 = &Game::UnusedHook;
    hooks.spare6 = &Game::ReturnToSplash;
    hooks.onStateSwitch = &Game::OnStateSwitch;
}

bool Game::OnBootStage(int32 stage) {
    switch (stage) {
        case 1: return BootStage1();
        case 2: return BootStage2();
        case 3: ApplyOptions(); return true;
        case 4: return BootStage4();
        case 5: return BootStage5();
        case 6: return BootStage6();
        default: return true;
    }
}

void Game::PreInit() {
    g_gameEdition = DetectEdition();
    tbFileReader::SetSaveFolderName(GetApplicationName(g_gameEdition));
    tbFileReader::SetWindowTitle(GetWindowTitle(g_gameEdition));
    tbFileReader::InitSaveFolder();
    tbLog("Edition %d: %s\n", g_gameEdition, GetWindowTitle(g_gameEdition));
}

void Game::Update(f32 dt) {
    UpdateSaveManager(dt);
    const SaveRecord& options = SaveManager::GetSaveData();
    tbGameCamera::SetShakeEnabled((options.uScreenEffectType & 2u) == 0);

    if (IsSessionFlagSet(kSessionFlagCameraSpin)) {
        s_game.cameraSpin += dt * 0.5f;
        const f32 half = s_game.cameraSpin * 0.5f;
        const tbQuaternion spin(std::cos(half), 0.0f, 0.0f, std::sin(half));
        tbGameCamera::SetUpVector(tbQuaternion::Rotate(spin, tbVector3(0.0f, 1.0f, 0.0f)));
    } else {
        tbGameCamera::SetUpVector(tbVector3(0.0f, 1.0f, 0.0f));
    }

    s_game.focusTime += dt;
    if (s_game.focusTime > kFocusHoldArmTime) s_game.focusHoldArmed = true;
    tbMain& main = tbMain::GetInstance();
    if (g_holdOnFocusLoss && options.uPauseOnLostFocus != 0 && !main.HasFocus() && s_game.focusHoldArmed) {
        tbSoundManager::GetInstance().SetPaused(true);
        main.SetHeld(true);
        s_game.held = true;
        return;
    }
    if (s_game.held) ReleaseHold();
}

void Game::UpdatePaused(f32 dt) {
    (void)dt;
    if (s_game.held && tbMain::GetInstance().HasFocus()) ReleaseHold();
}

void Game::Shutdown() {
    delete s_game.storagePrompt;
    s_game.storagePrompt = nullptr;
    ShutdownAchievements();
    DestroySession();
    ShutdownSaveManager();
    tbLog("GameShutdown\n");
    tbTransferService::GetInstance().Stop();
    UnloadCardData();
    DestroyAssetManager();
}

void Game::UnusedHook() {}

bool Game::ReturnToSplash() {
    if (tbGameFlow::IsChangingState()) return false;
    ClearSessionReturnFlag();
    tbGameFlow::ChangeState(kSplashState, kTransition_SidesOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f);
    return true;
}

void Game::OnStateSwitch() {}

int32 Game::CreateWorldForState(int32 previousState, int32 newState) {
    GameStatePopulator::CreateWorldForState(previousState, newState);
    return 0;
}

// ---- editions -------------------------------------------------------------------------------

int32 Game::DetectEdition() {
    if (tbFileReader::Exists("story_gorvin.pak")) {
        return tbFileReader::Exists("story_devove.pak") ? kGameEdition_Collection : kGameEdition_Gorvin;
    }
    if (tbFileReader::Exists("story_devedid.pak")) return kGameEdition_Devedid;
    if (tbFileReader::Exists("story_devove.pak")) return kGameEdition_Devove;
    if (tbFileReader::Exists("story_zova.pak")) return kGameEdition_Zova;
    if (tbFileReader::Exists("battle_global.pak")) return kGameEdition_Battle;
    TB_ASSERT_TEXT("false", "No story or versus archive in the data folder");
    return kGameEdition_Collection;
}

const char* Game::GetApplicationName(int32 edition) {
    return (edition >= 0 && edition < kEditionCount) ? kEditionNames[edition].applicationName
                                                     : kEditionNames[0].applicationName;
}

const char* Game::GetWindowTitle(int32 edition) {
    return (edition >= 0 && edition < kEditionCount) ? kEditionNames[edition].windowTitle
                                                     : kEditionNames[0].windowTitle;
}

int32 Game::GetEdition() { return g_gameEdition; }
bool Game::IsSingleCampaignEdition() { return g_gameEdition > kGameEdition_Collection; }
bool Game::IsVersusEdition() { return g_gameEdition == kGameEdition_Battle; }
bool Game::HasCampaigns() { return g_gameEdition >= kGameEdition_Collection && g_gameEdition <= kGameEdition_Zova; }
bool Game::HasVersusMode() { return g_gameEdition == kGameEdition_Collection || g_gameEdition == kGameEdition_Battle; }
bool Game::HasCampaignGorvin() { return HasCampaignForHero(0); }
bool Game::HasCampaignDevove() { return HasCampaignForHero(1); }
bool Game::HasCampaignDevedid() { return HasCampaignForHero(2); }
bool Game::HasCampaignZova() { return HasCampaignForHero(3); }

bool Game::HasCampaignForHero(uint32 heroType) {
    if (g_gameEdition == kGameEdition_Collection) return true;
    return heroType <= 3 && g_gameEdition == int32(heroType) + kGameEdition_Gorvin;
}

uint32 Game::GetEditionHeroType() { return ::GetEditionHeroType(); }

bool Game::IsSoundGroupInEdition(const char* group, int32 edition) {
    if (edition < 0 || edition >= kEditionCount) return false;
    for (const BootSoundGroup& entry : kBootSoundGroups) {
        if (std::strcmp(entry.name, group) == 0) return (entry.editions & (1u << edition)) != 0;
    }
    return false;
}

// ---- languages and input ----------------------------------------------------------------

bool Game::IsCjkLanguage() { return tbPlatform::GetInstance().IsCjkLanguage(); }

bool Game::IsConfirmCancelSwapped() { return SaveManager::GetSaveData().uInputConfirmCancelSwap != 0; }
bool Game::IsRelicQuickSelect() { return SaveManager::GetSaveData().uRelicQuickSelect != 0; }
const char* Game::GetConfirmButtonName() { return IsConfirmCancelSwapped() ? "buttonB" : "buttonA"; }
const char* Game::GetCancelButtonName() { return IsConfirmCancelSwapped() ? "buttonA" : "buttonB"; }
const char* Game::GetConfirmMenuAction() { return IsConfirmCancelSwapped() ? "cancelMenu" : "selectMenu"; }
const char* Game::GetCancelMenuAction() { return IsConfirmCancelSwapped() ? "selectMenu" : "cancelMenu"; }

const char* Game::MapSwappedActionName(const char* name) {
    if (!name) return nullptr;
    if (std::strcmp(name, "buttonA") == 0) return GetConfirmButtonName();
    if (std::strcmp(name, "buttonB") == 0) return GetCancelButtonName();
    if (std::strcmp(name, "selectMenu") == 0) return GetConfirmMenuAction();
    if (std::strcmp(name, "cancelMenu") == 0) return GetCancelMenuAction();
    return nullptr;
}

bool Game::IsAltConfirmPressed(const tbController* controller) {
    return controller && IsConfirmCancelSwapped() && controller->ActionPressed(GetAltButtonName()) > 0.0f;
}

bool Game::IsAltCancelPressed(const tbController* controller) {
    return controller && !IsConfirmCancelSwapped() && controller->ActionPressed(GetAltButtonName()) > 0.0f;
}

bool Game::IsConfirmPressed(const tbController* controller, bool allowStart, bool allowAlt, bool skipMenuAction) {
    if (!controller) return false;
    if (controller->ActionPressed(GetConfirmButtonName()) != 0.0f) return true;
    if (allowAlt && IsAltConfirmPressed(controller)) return true;
    if (allowStart && controller->ActionPressed("start") != 0.0f) return true;
    return !skipMenuAction && controller->ActionPressed(GetConfirmMenuAction()) != 0.0f;
}

bool Game::IsStartPressedForPlayer(int32 playerIndex) {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(playerIndex) : nullptr;
    return controller && controller->ActionPressed("start") != 0.0f;
}

bool Game::IsAnyMenuButtonDownForPlayer(int32 playerIndex) {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(playerIndex) : nullptr;
    if (!controller) return false;
    for (const char* action : {"buttonA", "buttonB", "buttonC", "selectMenu", "cancelMenu", "start"}) {
        if (controller->ActionPressed(action) != 0.0f || controller->ActionHeldTime(action) > 0.0f) return true;
    }
    return false;
}

bool Game::IsCancelPressed(const tbController* controller, bool allowAlt, bool skipMenuAction) {
    if (!controller) return false;
    if (controller->ActionPressed(GetCancelButtonName()) != 0.0f) return true;
    if (allowAlt && IsAltCancelPressed(controller)) return true;
    return !skipMenuAction && controller->ActionPressed(GetCancelMenuAction()) != 0.0f;
}

// ---- presence and storage errors --------------------------------------------------------

void Game::SetCampaignPresence(int32 kind) {
    if (g_gameEdition > kGameEdition_Collection) return;
    if (kind == -1) {
        tbStore::SetRichPresence("steam_display", nullptr);
    } else if (kind >= 1 && kind <= 5) {
        tbStore::SetRichPresence("gameName", kPresenceGameNames[kind - 1]);
        tbStore::SetRichPresence("steam_display", "#PlayingGame");
    }
}

void Game::ClearPresence() {
    if (g_gameEdition > kGameEdition_Collection) return;
    tbStore::SetRichPresence("steam_display", nullptr);
}

int32 Game::ShowStorageError(int32 code) {
    delete s_game.storagePrompt;
    s_game.storagePrompt = gkMessagePrompt::Create(0.0f, 0.0f, 0.0f, gkMessagePrompt::StorageKindForCode(code, false),
                                                   StoragePromptPass());
    if (s_game.storagePrompt) return 0;
    tbLog("Game: no prompt can show the storage error %d\n", code);
    return 2;
}

bool Game::UpdateStorageError(f32 dt) {
    gkMessagePrompt* prompt = s_game.storagePrompt;
    if (!prompt) return true;
    prompt->Update(dt);
    if (!prompt->IsFinished()) return false;
    delete prompt;
    s_game.storagePrompt = nullptr;
    return true;
}

gkMessagePrompt* Game::GetStoragePrompt() { return s_game.storagePrompt; }

// ---- options ----------------------------------------------------------------------------

void Game::ApplyOptions() {
    const SaveRecord& options = SaveManager::GetSaveData();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.GetSceneCount() >= kSoundSceneCount) {
        sound.GetScene(0)->SetVolume(options.fVolumeSfx);
        sound.GetScene(1)->SetVolume(options.fVolumeSfx);
        sound.GetScene(2)->SetVolume(options.fVolumeMusic);
    }
    tbPlatform& platform = tbPlatform::GetInstance();
    // A language number the platform does not know counts as none chosen.
    if (options.sLanguage >= 0 && options.sLanguage < kLanguage_Count) {
        platform.SetLanguage(options.sLanguage);
    } else {
        if (!platform.IsLanguageAvailable(platform.GetStoreLanguage())) {
            for (int32 language = 0; language < kLanguage_Count; ++language) {
                if (platform.IsLanguageAvailable(language)) {
                    platform.SetStoreLanguage(language);
                    break;
                }
            }
        }
        platform.ResetLanguageToStore();
    }
    if (options.uScreenScaleMode == 1) Game::SetPostProcessScaleMode(true);
    if (tbController* controller = FirstController()) {
        controller->SetTouchEnabled(options.uTouchEnabled != 0);
        controller->SetRumbleEnabled(options.uRumbleEnabled != 0);
    }
}

bool Game::IsHeld() { return s_game.held; }

void Game::SetPostProcessScaleMode(bool on) { tbRenderPass::SetPostProcessScaleMode(on); }

void Game::ResetForTests() {
    delete s_game.storagePrompt;
    s_game = GameRuntime();
}
