#include "framework/gkWorld.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/DataFaultNotice.h"
#include "framework/BodySwapVariantTable.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuWorld.h"
#include "framework/gkMessagePrompt.h"
#include "framework/SaveManager.h"
#include "framework/SongTables.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvHud.h"
#include "framework/gkLevelHooks.h"
#include "input/tbControllerActRecorder.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScrollManager.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

gkWorld* gkWorld::s_singleton = nullptr;

namespace {

constexpr int32 kFlag_CameraShake = 197;
constexpr int32 kFlag_SwapCoreMusic = 210;
constexpr int32 kgkWorldFlag_DemoMode = 233;
constexpr int32 kFlag_ReaperCostume = 236;
/// The reaper's costume armour and its body-swap character, whose costume column it wears.
constexpr uint32 kReaperCostumeArmor = 7;
constexpr int32 kgkWorldReaperCharacter = 6;
constexpr uint32 kDemoNoticeBit = 0x10u;
constexpr int32 kDemoNoticeKind = 34;
constexpr int32 kgkWorldDemoEndState = 292;
constexpr uint32 kDebugLineColor = 0xff00ff00u;
constexpr f32 kEdgeInset = 1.6f;
constexpr f32 kEdgeThickness = 0.01f;
constexpr f32 kEdgeTopTest = 3.28f;
/// Room for all four edges: each outline takes four lines.
constexpr int32 kEdgeOverlayLines = 16;

/// The campaigns' layer variants, in hero-type order.
constexpr const char* kLayerVariants[] = {"GORVIN", "DEVOVE", "DEVEDID", "ZOVA"};

/// The two versions of the core stage tunes: the second version, then the first.
constexpr int32 kCoreMusicPairs[][2] = {{0, 40}, {1, 18}, {2, 10}, {3, 26}, {4, 31},
                                        {5, 35}, {6, 42}, {7, 49}, {8, 20}, {9, 53}};
/// The victory jingles the game sounds pause and resume with scene 0.
constexpr int32 kVictoryJingles[] = {751, 535, 70, 645, 646};

bool gkWorldInRange(int32 value, int32 first, int32 last) { return value >= first && value <= last; }

bool gkWorldOneOf(int32 value, std::initializer_list<int32> values) {
    for (int32 v : values) {
        if (v == value) return true;
    }
    return false;
}

/// Every occurrence, left to right; the replacement may be longer than what it replaces.
void ReplaceAll(std::string& text, const char* find, const char* replace) {
    const size_t findLength = std::strlen(find), replaceLength = std::strlen(replace);
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replaceLength)) {
        text.replace(at, findLength, replace);
    }
}

bool CopyName(const std::string& text, char* out, const char* what) {
    if (text.size() >= size_t(gkWorld::kNameLength)) {
        tbLog("The %s of %zu characters does not fit %d bytes: \"%.64s...\"\n", what, text.size(), gkWorld::kNameLength,
              text.c_str());
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

tbSoundScene* gkWorldMusicScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= gkWorld::kMusicScene) return nullptr;
    return sound.GetScene(gkWorld::kMusicScene);
}

tbSoundScene* EffectScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() == 0) return nullptr;
    return sound.GetScene(0);
}

bool IsBattleScreen() { return g_currentEnv && g_currentEnv->IsModeBattle(); }

/// The story scene level every data folder has: the intro that walks in from the left.
constexpr const char* kStorySceneLevel = "levels/battle_cinema/intro_LeftRight";
constexpr const char* kStorySceneName = "battle_cinema_intro_LeftRight";

}  // namespace

// --- File names ----------------------------------------------------------------------------------

bool gkWorld::MakeFileNames(int32 state, const char* levelPath, const char* shortName, uint32 heroType,
                            FileNames* out) {
    std::string a = levelPath ? levelPath : "", b = a, name = shortName ? shortName : "";
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (state == GAMESTATE_BATTLE_STORY_OUTRO) {
        const char* character = hooks.getBattleAdventureName ? hooks.getBattleAdventureName() : "";
        a = b = std::string("levels/battle_cinema/outro_") + (character ? character : "");
        name = std::string("battle_outro_") + (character ? character : "");
    } else if (state == GAMESTATE_BATTLE_STORYCHAR_INTRO) {
        const int32 step = hooks.getBattleAdventureStep ? hooks.getBattleAdventureStep() : 0;
        const char* kind = "LeftRight";
        if (gkWorldOneOf(step, {1, 5, 11, 15})) kind = "RightLeft";
        if (gkWorldOneOf(step, {4, 9, 14, 19})) kind = "UpDown";
        if (gkWorldOneOf(step, {2, 7, 12, 17})) kind = "DownUp";
        if (gkWorldOneOf(step, {3, 8, 13, 18})) kind = "water";
        a = b = std::string("levels/battle_cinema/intro_") + kind;
        name = std::string("battle_cinema_intro_") + kind;
    }

    auto set = [&](const char* path, const char* stem) {
        a = b = path;
        name = stem;
    };
    auto suffix = [&](const char* text) {
        a += text;
        b += text;
        name += text;
    };
    if ((heroType == kPlayerType_Devedid || heroType == kPlayerType_Zova) &&
        (gkWorldInRange(state, 13, 24) || gkWorldInRange(state, 233, 243))) {
        suffix("_v2");
        ReplaceAll(a, "core", "core_v2");
        ReplaceAll(b, "core", "core_v2");
    }
    if (heroType == kPlayerType_Devove) {
        if (gkWorldOneOf(state, {308, 319, 320})) {
            set("levels/event/village_devove", "village_devove");
        } else if (gkWorldOneOf(state, {115, 118, 132, 133, 134}) ||
                   (gkWorldInRange(state, 309, 318) && state != 310)) {
            suffix("_devove");
        }
    }
    if (heroType == kPlayerType_Zova) {
        if (state == 319) {
            set("levels/ending/credits_vuvavaruvPre_zova", "credits_vuvavaruvPre_zova");
        } else if (state == 320) {
            set("levels/ending/credits_vuvavaruvPost_zova", "credits_vuvavaruvPost_zova");
        } else if (state == 308) {
            set("levels/ending/credits_airship_zova", "credits_airship_zova");
        } else if (state == 310) {
            set("levels/ending/credits_vevavuzu_zova", "credits_vevavuzu_zova");
        } else if ((gkWorldInRange(state, 309, 318) || state == 323) && a.find("_zova") == std::string::npos) {
            suffix("_zova");
        }
    }
    if (heroType == kPlayerType_Devedid) {
        if (state == 308) {
            set("levels/ending/credits_towerHub_devedid", "credits_towerHub_devedid");
        } else if (state == 319) {
            set("levels/ending/credits_devedidroom", "credits_devedidroom");
        } else if (state == 309 || gkWorldInRange(state, 311, 318) || gkWorldOneOf(state, {322, 323, 324})) {
            suffix("_devedid");
        }
    }
    a += ".ltb";
    b += ".lvb";
    FileNames names = {};
    if (!CopyName(a, names.layerFile, "layer file name") || !CopyName(b, names.levelFile, "level file name") ||
        !CopyName(name, names.levelName, "level name")) {
        *out = FileNames{};
        return false;
    }
    *out = names;
    return true;
}

std::string gkWorld::LevelArchiveName() const {
    return m_files.levelName[0] ? std::string(m_files.levelName) + ".pak" : std::string();
}

void gkWorld::MountLevelArchive() {
    const std::string pak = LevelArchiveName();
    if (pak.empty() || !AssetManager::Exists()) return;
    // A level whose archive is missing loads what the data folder has of it.
    if (tbFileReader::Exists(pak.c_str())) {
        AssetManager::GetInstance()->LoadPak(pak.c_str(), AssetManager::kPakGroup_Level);
    } else {
        tbLog("The level archive \"%s\" is missing\n", pak.c_str());
    }
}

void gkWorld::UnmountLevelArchive() {
    const std::string pak = LevelArchiveName();
    if (!pak.empty() && AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(pak.c_str());
}

// --- Construction ------------------------------------------------------------------------------

void gkWorld::Install() {
    GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, &gkWorld::Create);
    SessionHooks::Get().isBattleScreen = &IsBattleScreen;
    SessionHooks::Get().areAllCheckpointsBroken = &gkEnv::AreAllCheckpointsBrokenNow;
}

tbWorld* gkWorld::Create(const char* levelPath, int32 screenMode) { return new gkWorld(levelPath, screenMode); }

gkWorld* gkWorld::GetInstance() {
    TB_ASSERT(s_singleton, "s_singleton");
    return s_singleton;
}

gkWorld::gkWorld(const char* levelPath, int32 screenMode) : m_screenMode(screenMode) {
    TB_ASSERT(s_singleton == nullptr, "s_singleton == NULL");
    s_singleton = this;
    const int32 state = tbGameFlow::GetState();
    const gkLevelHooks& hooks = gkLevelHooks::Get();

    const int32 challengeHero = hooks.getChallengeHero ? hooks.getChallengeHero(state) : -1;
    if (challengeHero >= 0) {
        g_saveSlot.uPlayerType = uint32(challengeHero);
        g_sessionManager.SetPlayersHero();
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Devedid) {
        const bool costume = g_sessionManager.IsFlagSet(kFlag_ReaperCostume) ||
                             g_saveSlot.uPlayerArmor == kReaperCostumeArmor || IsSepiaState(state);
        BodySwap::SetPendingVariant(kgkWorldReaperCharacter, costume ? BodySwapVariantTable::kColumn_Costume : -1, 0);
    }
    // The developer gyms are practice rooms: the hero carries what they are built to show.
    if (state >= 0 && state < kGameStateCount && std::strcmp(g_gameStates[state].category, "Gyms") == 0) {
        HeroTypeDefs::GiveGymKit(&g_saveSlot);
    }
    BodySwap::LoadFromSave();
    if (AssetManager::Exists()) {
        AssetManager::GetInstance()->CommitPlayerAppearance();
        AssetManager::GetInstance()->ApplySepiaOverride(state);
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && hooks.prepareKingCards) hooks.prepareKingCards();
    m_checkpointWord = g_sessionManager.GetCheckpointWord();
    m_shapeDraw = new tbShapeDraw(&passWorld, 0, kEdgeOverlayLines);
    m_shapeDraw->SetPosition(tbVector3());

    if (m_screenMode == kScreenMode_Battle) SetupBattleScreen(state);

    const char* shortName = (state >= 0 && state < kGameStateCount) ? g_gameStates[state].shortName : "";
    MakeFileNames(state, levelPath, shortName, g_saveSlot.uPlayerType, &m_files);
    MountLevelArchive();
    // The story's intro variants and fighters' endings are levels the data may not have: one
    // missing would leave the run on an empty screen that nothing ends, so the story plays
    // its scene on the left-to-right intro level instead, whose controller leaves on its timer.
    // The level is looked for once its archive is mounted: the archive is where it lies.
    if ((state == GAMESTATE_BATTLE_STORYCHAR_INTRO || state == GAMESTATE_BATTLE_STORY_OUTRO) &&
        !tbFileReader::IsAvailable(m_files.levelFile)) {
        tbLog("gkWorld: no story scene level \"%s\"; the scene plays on \"%s\"\n", m_files.levelFile, kStorySceneLevel);
        UnmountLevelArchive();
        std::snprintf(m_files.levelFile, sizeof(m_files.levelFile), "%s.lvb", kStorySceneLevel);
        std::snprintf(m_files.layerFile, sizeof(m_files.layerFile), "%s.ltb", kStorySceneLevel);
        std::snprintf(m_files.levelName, sizeof(m_files.levelName), "%s", kStorySceneName);
        MountLevelArchive();
    }

    if (!tbLayerAutoScrollManager::Exists()) m_autoScrolls = new tbLayerAutoScrollManager();
    m_env = new gkEnv(m_screenMode);
    AddEnv(m_env);
    m_overlayEnv = new tbEnv();

    CreateLayers(state);
    CreateCamera();
    if (m_files.levelFile[0] && !m_env->LoadLevel(m_files.levelFile)) {
        // Nothing of a level can be played without its level file: the player is told which
        // file is at fault and goes back to the title.
        m_levelFault = new DataFaultNotice(m_files.levelFile, DataFaultNotice::kWayOut_Title);
        m_overlayEnv->AddComponent(m_levelFault, true);
    }
    ApplyStateLayers(state);
    m_env->CreateLevelComponents();
    // After everything read from the level archive: the preload unmounts it.
    if (AssetManager::Exists() && m_env->GetSpawnManager()) {
        const std::string pak = LevelArchiveName();
        AssetManager::GetInstance()->PreloadLevelAssets(m_env, *m_env->GetSpawnManager(),
                                                        pak.empty() ? nullptr : pak.c_str());
    }
    ChooseLevelMusic();
}

void gkWorld::SetupBattleScreen(int32 state) {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    const int32 size = hooks.getBattleStageSize ? hooks.getBattleStageSize(state) : -1;
    if (size <= 0 || !tbRenderDevice::Exists()) return;
    m_enlargedBattleScreen = 1;
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    device->SetCroppedHeight(false);
    int32 width = 0, height = 0;
    GetBattleScreenSize(size, &width, &height);
    device->SetGameResolution(width, height);
}

bool gkWorld::GetBattleScreenSize(int32 sizeClass, int32* width, int32* height) {
    if (sizeClass <= 0) return false;
    *width = sizeClass == 1 ? 512 : (sizeClass == 2 ? 608 : 640);
    *height = sizeClass == 1 ? 288 : (sizeClass == 2 ? 342 : 360);
    return true;
}

void gkWorld::CreateBackdropLayers(int32 state, uint32 hero) {
    // The airship flies in front of a sky of its own: the hub names the level that draws it.
    const bool airship = state == GAMESTATE_ZVK_AIRSHIP || state == GAMESTATE_CHALLENGE_WAMSELZVK ||
                         (state == GAMESTATE_CINEMA_ENDING_FLYBY_START && hero == kPlayerType_Zova);
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (!airship || !hooks.getAirshipBackdropPath) return;
    const char* path = hooks.getAirshipBackdropPath();
    if (!path || !path[0]) return;
    m_secondLayers = new tbLayerManager();
    for (const char* variant : kLayerVariants) m_secondLayers->AddModeFilter(variant);
    m_secondLayers->SetMode(kLayerVariants[hero]);
    if (!m_secondLayers->Load(path)) tbLog("The airship's backdrop \"%s\" did not load; the sky stays empty\n", path);
}

void gkWorld::CreateLayers(int32 state) {
    m_layers = new tbLayerManager();
    for (const char* variant : kLayerVariants) m_layers->AddModeFilter(variant);
    uint32 hero = g_saveSlot.uPlayerType;
    if (!(hero < kPlayerTypeCount)) {
        TB_ASSERT_TEXT("g_saveSlot->uPlayerType < kPlayerTypeCount", "hero type %u", hero);
        hero = kPlayerType_Gorvin;
    }
    m_layers->SetMode(kLayerVariants[hero]);
    if (m_files.layerFile[0] && !m_layers->Load(m_files.layerFile)) {
        tbLog("Layer file \"%s\" did not load; the level has no scenery\n", m_files.layerFile);
    }
    m_env->SetLayerManager(m_layers);
    CreateBackdropLayers(state, hero);

    if (!m_layers->IsSetup()) return;
    auto hide = [this](const char* name) {
        const int32 index = m_layers->GetLayerIndex(name);
        if (index >= 0) m_layers->SetLayerVisible(index, false);
    };
    static const char* const kSpaceRain[] = {"BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3",
                                             "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};
    if (g_sessionManager.IsFlagSet(kgkWorldFlag_DemoMode) && hero == kPlayerType_Zova && state == 115)
        hide("PF_BG_SIGNS");
    if (state == 22 && (hero == kPlayerType_Devedid || hero == kPlayerType_Zova)) {
        for (const char* name : kSpaceRain) hide(name);
    }

    if ((g_saveRecord.uScreenEffectType & 1u) == 0) return;
    auto slow = [this](const char* name) {
        const int32 index = m_layers->GetLayerIndex(name);
        if (index >= 0) m_layers->ScaleLayerCycleSpeed(index, 0.3f);
    };
    if (gkWorldOneOf(state, {13, 25, 26, 27, 132, 169})) slow("BGWATERFALL");
    if (state == 43) slow("PF_Water");
    if (state == 74) {
        for (const char* name : {"BGWATERFALL_px1", "BGWATERFALLDark_px2", "BGWATERFALL_px2"}) slow(name);
    }
    if (state == 75) slow("PF_BGWATERFALL");
    if (gkWorldOneOf(state, {148, 184})) slow("MGWater");
    if (gkWorldOneOf(state, {175, 266, 284})) {
        for (const char* name : {"PF_BG_WATERCLOSEDark", "PF_BG_WATERCLOSE"}) slow(name);
    }
    if (gkWorldOneOf(state, {22, 23, 24, 147, 174, 205, 206, 225, 227, 267, 274, 378}) ||
        (state == 308 && hero == kPlayerType_Zova)) {
        for (const char* name : kSpaceRain) slow(name);
    }
}

void gkWorld::CreateCamera() {
    m_camera = new tbGameCamera();
    m_camera->Reset();
    m_camera->SetUseBoundsOverride(true);
    m_camera->SetZoomLimits(1.0f, 1.0f);
    if (!m_enlargedBattleScreen) m_camera->SetTopMargin(3.2f);
    m_camera->SetVerticalDeadZone(3.6f);
    m_camera->SetAlignFlags(tbGameCamera::kAlign_Bottom);
    SetCamera(m_camera);
    if (g_sessionManager.IsFlagSet(kFlag_CameraShake)) m_camera->AddShake(5.0f, -1.0f);
}

void gkWorld::ApplyStateLayers(int32 state) {
    if (state != 66) return;
    if (m_layers->IsSetup()) {
        const int32 door = m_layers->GetLayerIndex("PF_DOOR");
        if (door >= 0) m_layers->SetLayerVisible(door, false);
    }
    tbLevel* level = m_env->GetLevel();
    const int32 index = level->FindLayerIndex("no_climb_l");
    if (index < 0) {
        tbLog("The level has no collision layer \"no_climb_l\"; its walls stay climbable\n");
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
    }
}

void gkWorld::ChooseLevelMusic() {
    const tbLevel* level = m_env->GetLevel();
    // A level that names a weighted stage playlist draws from it; the draw becomes the versus
    // screen's choice when the battle music option asks for stage music, and is logged always.
    if (const char* playlist = level->GetMusicTheme()) {
        const int32 pick = SongTables::PickStageMusic(tbHash::HashString(playlist));
        tbLog("Level music: playlist \"%s\" picks music %d\n", playlist, int(pick));
        if (m_screenMode == kScreenMode_Battle && g_saveRecord.uBattleStageMusic == 1 && pick != -1) {
            m_levelMusicChoice = pick;
            return;
        }
    }
    if (m_screenMode != kScreenMode_Battle) return;
    const char* music = level->GetMusic();
    if (!music) return;
    m_levelMusicChoice = tbSoundManager::GetInstance().FindEvent(music);
}

gkWorld::VersusView gkWorld::s_versusView;

gkWorld::~gkWorld() {
    if (m_screenMode == kScreenMode_Battle) s_versusView.valid = false;
    if (m_enlargedBattleScreen && tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->SetCroppedHeight(true);
        tbRenderDevice::GetInstance()->SetGameResolution(tbRenderDevice::kBaseWidth, tbRenderDevice::kBaseHeight);
    }
    delete m_demoPrompt;
    m_demoPrompt = nullptr;
    if (m_screenMode != kScreenMode_Cinematic && !m_keepMusicOnExit) {
        g_menuMusicRestart = 1;
        StopMusic();
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised()) {
            for (int32 i = 0; i < sound.GetSceneCount(); ++i) {
                tbSoundScene* scene = sound.GetScene(i);
                if (scene->IsPaused()) scene->SetPaused(false);
                scene->StopAll(false);
            }
        }
    } else {
        g_menuMusicRestart = 0;
    }
    if (m_pauseComponentOwned) delete m_pauseComponent;
    m_pauseComponent = nullptr;
    if (m_env) {
        m_env->SetGameCamera(nullptr);
        m_env->SetLayerManager(nullptr);
    }
    delete m_overlayEnv;
    delete m_layers;
    delete m_secondLayers;
    delete m_camera;
    delete m_copyCamera;
    delete m_sceneCamera;
    delete m_shapeDraw;
    // The scrollers outlive this list (the screens go with the base world): they unlink from nothing.
    delete m_autoScrolls;
    m_autoScrolls = nullptr;
    m_layers = m_secondLayers = nullptr;
    m_camera = m_copyCamera = m_sceneCamera = nullptr;
    tbRenderPass::ResetCameras();
    m_music.Release();
    TB_ASSERT(s_singleton, "s_singleton");
    s_singleton = nullptr;
}

// --- Cameras ---------------------------------------------------------------------------------------

tbLayerManager* gkWorld::GetLayerManager(int32 index) const { return index == 1 ? m_secondLayers : m_layers; }

void gkWorld::BindCamera(tbGameCamera* camera, int32 slot) {
    for (tbRenderPass* pass : {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground, &passScreenOverlay}) {
        pass->SetCamera(camera, slot);
    }
}

void gkWorld::SetCamera(tbGameCamera* camera) {
    if (!camera) return;
    camera->Update(0.0f);
    BindCamera(camera, 0);
    if (m_layers) m_layers->SetCamera(camera);
    if (m_secondLayers) m_secondLayers->SetCamera(camera);
    if (m_env) m_env->SetGameCamera(camera);
}

tbGameCamera* gkWorld::CreateSceneCamera() {
    if (m_sceneCamera) {
        for (int32 slot = 0; slot < tbRenderPass::kCamera_Count; ++slot) {
            if (passHud.GetCamera(slot) == m_sceneCamera) passHud.SetCamera(passMenu.GetCamera(0), slot);
        }
        delete m_sceneCamera;
    }
    m_sceneCamera = new tbGameCamera();
    m_sceneCamera->Reset();
    if (m_camera) {
        m_sceneCamera->SetPosition(m_camera->GetPosition());
        m_sceneCamera->SetDesiredPosition(m_camera->GetDesiredPosition());
        m_sceneCamera->SetEyePoint(m_camera->GetEyePoint());
        m_sceneCamera->SetZoomLimits(m_camera->GetMinZoom(), m_camera->GetMaxZoom());
        m_sceneCamera->SetZoom(m_camera->GetZoom());
        m_sceneCamera->SetIgnoreBounds(m_camera->IsIgnoringBounds());
        m_sceneCamera->SetBoundsOverride(m_camera->GetBoundsOverride());
        m_sceneCamera->SetUseBoundsOverride(m_camera->IsUsingBoundsOverride());
    }
    m_sceneCamera->SetFollowTargets(false);
    return m_sceneCamera;
}

void gkWorld::CreateCopyCamera() {
    delete m_copyCamera;
    m_copyCamera = new tbGameCamera();
    m_copyCamera->Reset();
    m_copyCamera->SetPosition(m_camera->GetPosition());
    m_copyCamera->SetDesiredPosition(m_camera->GetDesiredPosition());
    m_copyCamera->SetEyePoint(m_camera->GetEyePoint());
    m_copyCamera->SetFollowTargets(m_camera->IsFollowingTargets());
    m_copyCamera->SetIgnoreBounds(m_camera->IsIgnoringBounds());
}

void gkWorld::UseCopyCamera() {
    CreateCopyCamera();
    BindCamera(m_copyCamera, 1);
    if (m_layers) m_layers->SetCamera(m_copyCamera);
    if (m_secondLayers) m_secondLayers->SetCamera(m_copyCamera);
}

// --- Pause states ----------------------------------------------------------------------------------

void gkWorld::SetPauseState(int32 state, tbComponent* component) {
    if (m_pauseComponentOwned && m_pauseComponent != component) delete m_pauseComponent;
    m_pauseComponentOwned = 0;
    m_pauseComponent = component;
    m_pauseState = state;
}

void gkWorld::ClosePause() {
    m_pauseComponent = nullptr;
    m_pauseState = kPause_None;
}

void gkWorld::ForgetPauseComponent(tbComponent* object) {
    if (m_pauseComponent == object) m_pauseComponent = nullptr;
    for (tbComponent*& component : m_pauseComponents) {
        if (component == object) component = nullptr;
    }
    if (m_extraPauseObject == object) m_extraPauseObject = nullptr;
}

void gkWorld::SetPauseComponent(int32 index, tbComponent* object) {
    if (!(index >= 0 && index < kPauseComponentCount)) {
        TB_ASSERT_TEXT("uIndex < kPauseComponentCount", "pause component %i", index);
        return;
    }
    m_pauseComponents[index] = object;
}

tbComponent* gkWorld::GetPauseComponent(int32 index) const {
    return (index >= 0 && index < kPauseComponentCount) ? m_pauseComponents[index] : nullptr;
}

bool gkWorld::IsPauseAllowed() const {
    if (g_saveSlot.uPlayerType == kPlayerType_Devedid && m_env && m_env->GetIntroBanner() &&
        !m_env->GetIntroBanner()->IsDone()) {
        return false;
    }
    return m_pauseAllowed != 0;
}

bool gkWorld::IsMenuGateOpen() const {
    if (g_saveSlot.uPlayerType == kPlayerType_Devedid && m_env && m_env->GetIntroBanner() &&
        !m_env->GetIntroBanner()->IsDone()) {
        return false;
    }
    if (!m_env || m_env->GetTime() <= 0.0f || m_pauseBlocked) return false;
    return m_menuGate != 0;
}

bool gkWorld::IsDialogueBusy() const {
    return !DialogueManager::GetInstance().IsFinished() || m_pauseState == kPause_Travel;
}

bool gkWorld::IsSepiaState(int32 state) { return gkWorldInRange(state, 126, 129) || state == 245; }

// --- Per-frame update ------------------------------------------------------------------------------

void gkWorld::Update(const float& dt) {
    if (m_levelFault) {
        m_overlayEnv->Update(dt);
        return;
    }
    if (m_pendingMusicPosition != 0 && HasMusic() && m_music->SetPlayPosition(uint32(m_pendingMusicPosition))) {
        m_pendingMusicPosition = 0;
    }
    m_timeSinceStart += dt;
    g_sessionManager.GetPlayerRecord(0).m_time += dt;
    if (m_countPlayTime) {
        g_saveRecord.fTotalPlayTime += dt;
        g_saveSlot.fPlayTime += dt;
    }
    UpdateDemo(dt);
    g_sessionManager.UpdateInterlude(dt);

    const bool unheldTransition = CheckTransition(dt);
    const bool held = HoldsLevel(m_pauseState, m_dialoguePause != 0, m_pauseHold != 0, unheldTransition);
    m_wasHeld = held;
    if (held) {
        UpdateHeld(dt);
    } else {
        UpdateNormal(dt);
    }
}

bool gkWorld::HoldsLevel(int32 state, bool dialoguePause, bool pauseHold, bool unheldTransitionFrame) {
    if (state <= kPause_None || state == kPause_Travel) return false;
    if (state == kPause_Card || state == kPause_RoundOver) return true;
    if (state == kPause_Inventory && dialoguePause) return true;
    return !unheldTransitionFrame && (pauseHold || state == kPause_Transition);
}

int32 gkWorld::SelectMusicVersion(int32 id, int32 edition, bool swap) {
    if (!swap || (edition != 3 && edition != 0)) return id;
    for (const auto& pair : kCoreMusicPairs) {
        if (id == pair[0]) return pair[1];
        if (id == pair[1]) return pair[0];
    }
    return id;
}

void gkWorld::UpdateDemo(f32 dt) {
    if (!g_sessionManager.IsFlagSet(kgkWorldFlag_DemoMode)) return;
    const f32 limit = m_pauseState == kPause_Card ? kDemoLongLimit : kDemoLimit;
    uint32& flags = g_sessionManager.RefFrontEndFlags();
    if (g_saveSlot.fPlayTime >= kDemoNoticeTime && (flags & kDemoNoticeBit) == 0) {
        flags |= kDemoNoticeBit;
        tbVector3 offset;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
        m_demoPrompt =
            gkMessagePrompt::Create(0.0f, offset.y + 12.0f - 0.6f, -9.5f, kDemoNoticeKind, &passScreenOverlay);
    }
    if (m_demoPrompt) {
        m_demoPrompt->Update(dt);
        if (m_demoPrompt->IsFinished()) {
            delete m_demoPrompt;
            m_demoPrompt = nullptr;
        }
    }
    if (g_saveSlot.fPlayTime >= limit && m_timeSinceStart > 1.0f)
        tbGameFlow::ChangeState(kgkWorldDemoEndState, kTransition_BoxOpen, kTransition_BoxClose);
}

bool gkWorld::CheckTransition(f32 dt) {
    bool unheld = false;
    const bool transitionFrame = tbGameFlow::IsChangingState() || (tbGameFlow::HasTransition() && m_startDelay > 0.0f &&
                                                                   m_startDelay < kTransitionHoldBelow);
    if (transitionFrame) {
        if (m_transitionHold) {
            SetPauseState(kPause_Transition, nullptr);
        } else if (m_screenMode == kScreenMode_Challenge && m_checkpointWord != 1) {
            SetPauseState(kPause_Challenge, m_env ? m_env->GetChallengeManager() : nullptr);
        } else {
            unheld = true;
        }
    } else if (m_pauseState == kPause_Transition) {
        SetPauseState(kPause_None, nullptr);
    }
    if (m_startDelay > 0.0f) m_startDelay -= dt;
    return unheld;
}

void gkWorld::UpdateHeld(f32 dt) {
    if (m_pauseComponent) m_pauseComponent->Update(dt);
    if (m_extraPauseObject) m_extraPauseObject->Update(dt);
    for (tbComponent* component : m_pauseComponents) {
        if (component) component->Update(dt);
    }
    switch (m_pauseState) {
        case kPause_Menu:
        case kPause_Card:
            for (int32 i = 0; m_env && i < gkEnv::kPlayerMax; ++i) {
                if (gkEnvHud* hud = m_env->GetHud(i)) hud->Update(dt);
            }
            break;
        case kPause_Challenge:
            if (m_env && m_env->GetHud(0)) m_env->GetHud(0)->Update(dt);
            if (m_env) m_env->UpdateChallengeStep(dt);
            break;
        case kPause_Inventory:
        case kPause_ItemInfo:
            if (m_overlayEnv) m_overlayEnv->Update(dt);
            break;
        case kPause_Dialogue: {
            DialogueManager& dialogue = DialogueManager::GetInstance();
            dialogue.Update(dt);
            if (dialogue.IsFinished()) SetPauseState(kPause_None, nullptr);
            break;
        }
        default: break;
    }
    if (m_pauseState == kPause_RoundOver) {
        m_pauseComponentOwned = 1;
        m_transitionHold = 0;
    } else if (tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1();
               recorder && recorder->IsRecording()) {
        recorder->SetRecording(false, false);
        m_recorderHeld = 1;
    }
    m_heldTime += dt;
}

void gkWorld::UpdateNormal(f32 dt) {
    if (m_recorderHeld) {
        if (tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1()) recorder->SetRecording(true, false);
        m_recorderHeld = 0;
    }
    m_heldTime = 0.0f;
    // A scene holds the camera one frame at a time.
    if (m_camera) m_camera->SetHold(false);
    tbWorld::Update(dt);
    if (dt == 0.0f) {
        RefreshRoomEdgeOverlay(dt);
        return;
    }
    if (m_overlayEnv) m_overlayEnv->Update(dt);
    if (m_camera) {
        // A held camera keeps its place this frame; its shake still runs.
        const bool held = m_env && m_env->IsCameraHeld() && m_camera->IsFollowingTargets();
        if (held) m_camera->SetFollowTargets(false);
        m_camera->Update(dt);
        if (held) m_camera->SetFollowTargets(true);
    }
    if (m_camera && m_screenMode == kScreenMode_Battle) {
        tbShape view;
        m_camera->GetViewBounds(view);
        s_versusView.position = m_camera->GetPosition();
        s_versusView.halfWidth = view.GetHalfExtentsRef().x + kVersusViewWidthMargin;
        s_versusView.halfHeight = view.GetHalfExtentsRef().y + kVersusViewHeightMargin;
        s_versusView.depth = kVersusViewDepth;
        s_versusView.valid = true;
    }
    RefreshRoomEdgeOverlay(dt);
    if (m_copyCamera) {
        const bool shake = tbGameCamera::IsShakeEnabled();
        const tbVector3 own = m_copyCamera->GetShakeOffset();
        if (shake) {
            m_copyCamera->SetPosition(m_copyCamera->GetPosition() - own);
            m_copyCamera->SetEyePoint(m_copyCamera->GetEyePoint() - own);
        }
        m_copyCamera->Update(dt);
        if (shake) {
            const tbVector3 main = m_camera->GetShakeOffset();
            m_copyCamera->SetPosition(m_copyCamera->GetPosition() + main);
            m_copyCamera->SetEyePoint(m_copyCamera->GetEyePoint() + main);
        }
        m_copyCamera->UpdateRenderPosition();
    }
    if (m_layers && m_layers->IsSetup()) m_layers->Update(dt);
    if (m_secondLayers && m_secondLayers->IsSetup()) m_secondLayers->Update(dt);
    if (m_env) m_env->UpdatePostTransformObjects(dt);
    if (m_env && m_env->GetBattleManager()) m_env->GetBattleManager()->UpdateMatch(dt);
}

void gkWorld::RefreshRoomEdgeOverlay(f32 dt) {
    if (!m_shapeDraw) return;
    if (m_roomEdgeOverlayAllowed && g_saveSlot.uPlayerType == kPlayerType_Devove && m_camera &&
        m_camera->IsUsingBoundsOverride() && !m_camera->IsIgnoringBounds() && m_env &&
        m_env->GetRoomTransitionRemaining() <= 0.0f) {
        tbShape view;
        m_camera->GetViewBounds(view);
        const tbShape& room = m_camera->GetBoundsOverride();
        const tbVector3& half = room.GetHalfExtentsRef();
        if (half.x <= kEdgeInset || half.y <= kEdgeInset) {
            m_shapeDraw->Update(dt);
            return;
        }
        const tbVector3 lo = room.GetMin(), hi = room.GetMax();
        const tbVector3 vlo = view.GetMin(), vhi = view.GetMax();
        auto edge = [this](f32 x0, f32 y0, f32 x1, f32 y1) {
            tbShape box;
            box.SetFromCorners(tbVector3(x0, y0, 0.0f), tbVector3(x1, y1, 0.0f));
            m_shapeDraw->AddRect(box, kDebugLineColor, false);
        };
        const f32 t = kEdgeThickness;
        if (lo.x > vlo.x && lo.x < vhi.x) edge(lo.x, lo.y + kEdgeInset, lo.x + t, hi.y - kEdgeInset);
        if (hi.x > vlo.x && hi.x < vhi.x) edge(hi.x - t, lo.y + kEdgeInset, hi.x, hi.y - kEdgeInset);
        if (lo.y > vlo.y && lo.y < vhi.y) edge(lo.x + kEdgeInset, lo.y, hi.x - kEdgeInset, lo.y + t);
        if (hi.y > vlo.y && hi.y < vhi.y - kEdgeTopTest) edge(lo.x + kEdgeInset, hi.y - t, hi.x - kEdgeInset, hi.y);
    }
    m_shapeDraw->Update(dt);
}

// --- Music -----------------------------------------------------------------------------------------

void gkWorld::HoldMusic(int32 id) {
    tbSoundScene* scene = gkWorldMusicScene();
    if (!scene) return;
    scene->Play(m_music, id);
    m_musicId = id;
    m_pendingMusicPosition = 0;
}

void gkWorld::PlayMusic(int32 id) {
    if (HasMusic()) m_music->Stop(true);
    m_music.Release();
    HoldMusic(id);
}

void gkWorld::StopMusic() {
    if (HasMusic()) m_music->Stop(true);
    m_music.Release();
    m_musicId = -1;
    m_pendingMusicPosition = 0;
}

void gkWorld::PlayLevelMusic() {
    if (!m_musicAllowed || !m_env) return;
    tbLevel* level = m_env->GetLevel();
    if (m_screenMode == kScreenMode_Battle && g_saveRecord.uBattleStageMusic == 1 && level->HasMusicTheme() &&
        m_levelMusicChoice != -1) {
        m_music.Release();
        HoldMusic(m_levelMusicChoice);
        return;
    }
    const char* music = level->GetMusic();
    if (!music) return;
    int32 id = tbSoundManager::GetInstance().FindEvent(music);
    if (id < 0) {
        tbLog("The level's music \"%s\" is no sound event\n", music);
        return;
    }
    if (tbSoundScene* scene = gkWorldMusicScene(); scene && scene->IsPlaying(id)) {
        scene->FindEvent(m_music, id);
        m_musicId = id;
        return;
    }
    id = SelectMusicVersion(id, Game::GetEdition(), g_sessionManager.IsFlagSet(kFlag_SwapCoreMusic));
    m_music.Release();
    HoldMusic(id);
}

bool gkWorld::IsMusicReady() const { return HasMusic() && m_music->IsInUse(); }

void gkWorld::GetMusicEventRef(tbSoundHandle& out) const { out.Assign(m_music); }

void gkWorld::PauseMusic() {
    if (!HasMusic()) return;
    if (tbSoundScene* scene = gkWorldMusicScene()) scene->SetPaused(true);
}

void gkWorld::ResumeMusic() {
    if (!HasMusic()) return;
    if (tbSoundScene* scene = gkWorldMusicScene()) scene->SetPaused(false);
}

void gkWorld::PauseGameSounds() {
    if (tbSoundScene* effects = EffectScene()) effects->SetPaused(true);
    if (tbSoundScene* music = gkWorldMusicScene()) {
        for (int32 jingle : kVictoryJingles) music->SetEventPaused(jingle, true);
    }
}

void gkWorld::ResumeGameSounds() {
    if (tbSoundScene* effects = EffectScene()) effects->SetPaused(false);
    if (tbSoundScene* music = gkWorldMusicScene()) {
        for (int32 jingle : kVictoryJingles) music->SetEventPaused(jingle, false);
    }
}

void gkWorld::SetMusicParameter(int32 index, f32 value) {
    m_musicParameterIndex = index;
    m_musicParameterValue = value;
    if (HasMusic()) m_music->SetParameterValue(index, value);
}

void gkWorld::ReapplyMusicParameter() {
    if (HasMusic() && m_musicParameterIndex >= 0)
        m_music->SetParameterValue(m_musicParameterIndex, m_musicParameterValue);
}
