#include "framework/gkEnv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AchievementCounterComponent.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/LevelLightTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvCombat.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvTimer.h"
#include "framework/gkPostTransformObject.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbAchievements.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

gkEnv* g_currentEnv = nullptr;
const tbVector3 gkEnv::kCheckpointRespawnOffset(-0.6f, 0.0f, 0.0f);

namespace {

// Session modifier flags this screen reads.
constexpr int32 kFlag_QuickPlay = 188;
constexpr int32 kFlag_Fast = 189;
constexpr int32 kFlag_Faster = 190;
constexpr int32 kFlag_NoSoftCategories = 170;
constexpr int32 kFlag_DemoMode = 233;
constexpr int32 kFlag_TimedRun = 266;

/// The entity type key of every hero.
constexpr int32 kPlayerTypeKey = 1;
constexpr int32 kPlayerState_Ladder = 33;
constexpr int32 kPlayerState_CatapultFlight = 64;
constexpr int32 kPlayerState_RoomEntry = 89;
constexpr int32 kPlayerState_AirshipArrival = 164;
constexpr int32 kTransitionState_Ground = 1;
constexpr int32 kTransitionState_Air = 4;

constexpr f32 kFloatMax = 3.4028235e38f;
constexpr f32 kRaisedTest = 1.4f;
constexpr f32 kTransitionEdge = 2.0f;
constexpr f32 kViewStepX = 40.0f;
constexpr f32 kViewStepY = 18.0f;
constexpr f32 kConstantSpeedVertical = 40.0f;
constexpr f32 kConstantSpeedHorizontal = 20.8f;
constexpr f32 kWallUnit = 1.6f;
constexpr int32 kShortcutFromRoom = 23;
constexpr int32 kShortcutRoom = 14;
constexpr int32 kShortcutBlockedRoom = 9;
constexpr int32 kShortcutSound = 257;
constexpr int32 kNarwhalVetoRoom = 25;
constexpr uint32 kDialogueNightVisit = 0x80000u;
constexpr uint64 kProgressNightVisit = 0x800000ull;
constexpr uint32 kLavaLeftFlag = 0x4000u;
constexpr uint32 kLavaRightFlag = 0x2000u;
constexpr uint32 kLavaMiddleFlag = 0x800u;
constexpr f32 kLavaLeftEdge = 545.4f;
constexpr f32 kLavaRightEdge = 548.6f;

bool InRange(int32 value, int32 first, int32 last) { return value >= first && value <= last; }

bool IsValidRoom(const tbShape& room) {
    const tbVector3& h = room.GetHalfExtentsRef();
    return h.x > 0.0f && h.y > 0.0f;
}

bool IsSameRoom(const tbShape& a, const tbShape& b) {
    const tbVector3 dc = a.GetCenterRef() - b.GetCenterRef();
    const tbVector3 dh = a.GetHalfExtentsRef() - b.GetHalfExtentsRef();
    auto near = [](const tbVector3& v) {
        return std::fabs(v.x) <= gkEnv::kSameRoomTolerance && std::fabs(v.y) <= gkEnv::kSameRoomTolerance &&
               std::fabs(v.z) <= gkEnv::kSameRoomTolerance;
    };
    return near(dc) && near(dh);
}

tbShape WithFullDepth(const tbShape& room) {
    const tbVector3& h = room.GetHalfExtentsRef();
    return tbShape(room.GetCenterRef(), h.x, h.y, kFloatMax);
}

tbShape ViewAt(const tbGameCamera& camera, const tbVector3& centre) {
    const f32 zoom = camera.GetZoom();
    return tbShape(centre, zoom * camera.GetViewWidth() * 0.5f, zoom * camera.GetViewHeight() * 0.5f, 1.0f);
}

int32 WallSlot(int32 side) {
    switch (side) {
        case gkEnv::kWall_Bottom: return 0;
        case gkEnv::kWall_Top: return 1;
        case gkEnv::kWall_Left: return 2;
        default: return 3;
    }
}

void PlayEffect(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() == 0) return;
    tbSoundHandle handle;
    sound.GetScene(0)->Play(handle, event);
    handle.Release();
}

/// The colour of the level a state's row names, for the hero of the slot.
bool LightColorOfRow(const LevelLightRow& row, uint32* colour) {
    const uint32 hero = g_saveSlot.uPlayerType;
    switch (row.rule) {
        case LevelLightRow::kRule_Plain: *colour = row.colour; return true;
        case LevelLightRow::kRule_ReaperOrKing:
            *colour = (hero == kPlayerType_Devedid || hero == kPlayerType_Zova) ? row.colour : row.other;
            return true;
        case LevelLightRow::kRule_King: *colour = hero == kPlayerType_Zova ? row.colour : row.other; return true;
        case LevelLightRow::kRule_CampfirePre:
            *colour = hero == kPlayerType_Zova ? row.colour
                                               : (hero == kPlayerType_Devedid ? LevelLightTable::kCampfirePreReaper : row.other);
            return true;
        case LevelLightRow::kRule_Village: {
            const bool night = hero == kPlayerType_Devove && g_sessionManager.GetEntryMarker() == 0 &&
                               (g_saveSlot.uDialogueFlags & kDialogueNightVisit) != 0;
            *colour = night ? row.colour : row.other;
            return true;
        }
        case LevelLightRow::kRule_BattleStory: {
            const gkLevelHooks& hooks = gkLevelHooks::Get();
            const int32 scene = hooks.getBattleStoryScene ? hooks.getBattleStoryScene() : -1;
            if (scene < 0 || scene >= LevelLightTable::kStorySceneCount) return false;
            *colour = LevelLightTable::GetStoryColor(scene, row.state == GAMESTATE_BATTLE_STORY_OUTRO);
            return true;
        }
        // The airship takes the colour of the level its hub shows behind it; without the hub
        // there is no such level.
        case LevelLightRow::kRule_Airship:
        default: return false;
    }
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

gkEnv::gkEnv(int32 mode) : m_mode(mode), m_carrierNode(this) {
    if (gkLevelHooks::Get().resetLayerTriggers) gkLevelHooks::Get().resetLayerTriggers();
    g_currentEnv = this;
    m_currentRoom = tbShape(tbVector3(), -1.0f, -1.0f, -1.0f);
    m_visitRandom = tbRandom::Next();

    const int32 state = tbGameFlow::GetState();
    const uint32 hero = g_saveSlot.uPlayerType;
    if (hero == kPlayerType_Devove &&
        ((g_saveSlot.uProgressFlags & kProgressNightVisit) != 0 || state == GAMESTATE_CINEMA_ENDING_FLYBY_START ||
         state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE || state == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST)) {
        g_saveSlot.uDialogueFlags |= kDialogueNightVisit;
    }

    const bool noSoft = g_sessionManager.IsFlagSet(kFlag_NoSoftCategories) && state != GAMESTATE_ZVK_AIRSHIP;
    tbPhysicsCharacterBox2D::SetSoftCategories(noSoft ? 0 : kCategoryMask);
    tbRenderPass::SetScreenClearColor(kClearColor);

    if (hero == kPlayerType_Zova) {
        m_kingRandomByte = (tbRandom::Next() % 2 == 0) ? 1 : 0;
        // The airship and balloon scenes ask the session's NPC records, of which there are none.
        if (state == GAMESTATE_ZVK_WORLD2_BRASSNARWHAL_2 || state == GAMESTATE_ZVK_ENCOUNTER_HAMBESK ||
            state == GAMESTATE_ZVK_AIRSHIP || InRange(state, GAMESTATE_ZVK_BALLOON_PLAINS, GAMESTATE_ZVK_BALLOON_TOWER)) {
            m_kingRandomByte = 0;
        }
    }

    if (g_sessionManager.GetPendingReturnState() != state) g_sessionManager.ResetLevelRestartState();
    g_sessionManager.RollNpcDelay();

    CreateManagers();
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);

    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (m_mode == kMode_Challenge) {
        if (g_sessionManager.GetCheckpointWord() != kEntry_LevelExit) g_sessionManager.ResetPlayerRecords();
        // The hero the challenge is played with was chosen by the world just before; a full
        // reset of the slot would lose it.
        const uint32 challengeHero = g_saveSlot.uPlayerType;
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = challengeHero;
        if (hooks.createChallengeManager) m_pChallengeManager = hooks.createChallengeManager(0, 0.0f);
        if (m_pChallengeManager) AddComponent(m_pChallengeManager, true);
    } else if (m_mode == kMode_Battle) {
        g_sessionManager.ResetPlayerRecords();
        if (hooks.createBattleManager) m_pBattleManager = hooks.createBattleManager();
        if (m_pBattleManager) AddComponent(m_pBattleManager, true);
        if (m_pCombatEnv) m_pCombatEnv->SetVersus(true);
    } else if (g_sessionManager.IsFlagSet(kFlag_TimedRun)) {
        TB_ASSERT(gkWorld::Exists(), "s_singleton");
        if (hooks.createChallengeManager) m_pChallengeManager = hooks.createChallengeManager(4, kTimedRunTime);
        if (m_pChallengeManager) {
            AddComponent(m_pChallengeManager, true);
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseComponent(0, m_pChallengeManager);
        }
    }
    if (m_mode == kMode_PassBy) m_roundTimer = kRoundTime;

    if (state == GAMESTATE_SP_ARENA) {
        g_sessionManager.ResetLists(tbGameFlow::GetPreviousState() != GAMESTATE_SP_BATTLEGROUND, true);
    }

    g_sessionManager.GetLevelState().m_levelId = state;
    g_sessionManager.GetPlayerRecord(0).m_conditions[0] = false;
    m_entryKind = g_sessionManager.GetCheckpointWord();

    ApplyLightColor();
}

void gkEnv::CreateManagers() {
    m_pPhysicsWorld = new tbPhysicsWorldComponent(tbVector3(0.0f, kGravity, 0.0f));
    AddComponent(m_pPhysicsWorld, true);
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.createCombatEnv) m_pCombatEnv = hooks.createCombatEnv();
    if (m_pCombatEnv) AddComponent(m_pCombatEnv, true);
    m_pPhysicsWorld->SetPreStepHook(&gkEnv::OnPhysicsStep, this);
    m_pSpawnManager = new tbSpawnManager(this);
    AddComponent(m_pSpawnManager, true);
}

void gkEnv::ApplyLightColor() {
    uint32 colour = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_lightColor;
    m_lightColorFound = GetLevelLightColor(tbGameFlow::GetState(), &colour);
    ControllerLight::SetDefaultColor(colour, true);
}

gkEnv::~gkEnv() {
    BodySwap::LoadFromSave();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.Stop();
    dialogue.ResetBoxValues();
    for (gkEnvHud*& hud : m_hud) {
        delete hud;
        hud = nullptr;
    }
    BodySwap::LoadFromSave();
    if (gkWorld::Exists() && m_pChallengeManager) gkWorld::GetInstance()->ForgetPauseComponent(m_pChallengeManager);
    g_currentEnv = nullptr;
    // The level's actors go while the screen's lists and managers still stand.
    while (tbListNode* node = GetRootActor()->GetChildren().GetHead()) node->Get<tbActor>()->DeleteActor();
    // Objects that outlive the screen must not keep a pointer to it.
    while (tbListNode* node = m_postTransformObjects.GetHead()) RemovePostTransformObject(node->Get<gkPostTransformObject>());
    if (AssetManager::Exists()) AssetManager::GetInstance()->ReleaseLevelAssets(tbGameFlow::GetNextState());
    m_carrierNode.Unlink();
    m_carrierPlatform = nullptr;
}

tbLayerManager* gkEnv::GetLayerManager(int32 index) {
    if (gkWorld::Exists()) {
        if (tbLayerManager* layers = gkWorld::GetInstance()->GetLayerManager(index)) return layers;
    }
    return tbEnv::GetLayerManager(index);
}

// --- Players -------------------------------------------------------------------------------------

void gkEnv::AddPlayer(gkEnvPlayer* player) {
    if (!player || player->GetActor()->HasFlag(tbActor::kFlag_DestroyPending)) return;
    const int32 index = player->GetPlayerIndex();
    if (!IsPlayerIndex(index)) {
        TB_ASSERT_TEXT("uPlayerIndex < BattleDefines::kPlayerMax", "player index %i", index);
        return;
    }
    if (m_pPlayer[index] != nullptr) {
        TB_ASSERT_TEXT("m_pPlayer[uPlayerIndex] == NULL", "player slot %i is taken", index);
        return;
    }
    m_pPlayer[index] = player;
    if (m_activeCount < kPlayerMax) m_activePlayers[m_activeCount++] = player;
    ++m_playerCount;
    if (index == 0) {
        MoveCameraTo(player->GetActor()->GetPosition());
        g_sessionManager.SetCheckpointWord(kEntry_FirstJoin);
    }
    if (m_pBattleManager) m_pBattleManager->OnPlayerAdded(player);
}

void gkEnv::RemovePlayer(gkEnvPlayer* player) {
    for (gkEnvPlayer*& queued : m_fighterQueue) {
        if (queued == player) queued = nullptr;
    }
    for (int32 i = 0; i < kPlayerMax; ++i) {
        if (m_pPlayer[i] != player || !player) continue;
        m_pPlayer[i] = nullptr;
        --m_playerCount;
        delete m_hud[i];
        m_hud[i] = nullptr;
        return;
    }
}

void gkEnv::ReleasePlayer(gkEnvPlayer* player) {
    if (!player) return;
    if (m_pBattleManager) m_pBattleManager->OnPlayerRemoved(player);
    for (gkEnvPlayer*& slot : m_pPlayer) {
        if (slot != player) continue;
        slot = nullptr;
        --m_playerCount;
    }
}

void gkEnv::SetPlayerActive(gkEnvPlayer* player, bool active, bool force) {
    if (!player) return;
    if (active) {
        if (!force && player->IsActive()) return;
        for (gkEnvPlayer*& entry : m_activePlayers) {
            if (entry) continue;
            entry = player;
            ++m_activeCount;
            return;
        }
        return;
    }
    if (!force && !player->IsActive()) return;
    for (int32 i = 0; i < kPlayerMax; ++i) {
        if (m_activePlayers[i] != player) continue;
        const int32 last = m_activeCount - 1;
        if (m_activeCount > 1 && i != last && last >= 0) {
            m_activePlayers[i] = m_activePlayers[last];
            m_activePlayers[last] = nullptr;
        } else {
            m_activePlayers[i] = nullptr;
        }
        --m_activeCount;
        return;
    }
}

void gkEnv::ReplacePlayer(gkEnvPlayer* player, int32 index) {
    if (!IsPlayerIndex(index)) return;
    m_pPlayer[index] = player;
    if (m_hud[index]) m_hud[index]->SetTarget(player);
}

void gkEnv::QueueFighterStep(gkEnvPlayer* fighter) {
    if (!fighter) return;
    const int32 index = fighter->GetPlayerIndex();
    if (IsPlayerIndex(index)) m_fighterQueue[index] = fighter;
}

void gkEnv::SetPlayerAttachments(int32 index, tbActor* object) {
    if (!object || !IsPlayerIndex(index)) return;
    for (tbActor*& entry : m_attachments[index]) {
        if (!entry) entry = object;
    }
}

tbActor* gkEnv::GetPlayerAttachment(int32 index, int32 entry) const {
    return (IsPlayerIndex(index) && entry >= 0 && entry < 2) ? m_attachments[index][entry] : nullptr;
}

void gkEnv::SetLayerHidden(int32 layer, bool hidden) {
    if (layer < 0 || layer >= kLayerHideCount) return;
    m_layerHide[layer] = hidden ? 1 : 0;
}

// --- Per-frame update ----------------------------------------------------------------------------

void gkEnv::Update(float dt) {
    m_previousViewOffset = m_viewOffset;
    if (m_viewOffset.x != 0.0f || m_viewOffset.y != 0.0f || m_viewOffset.z != 0.0f) {
        if (tbGameCamera* camera = GetGameCamera()) {
            camera->SetPosition(camera->GetPosition() + m_viewOffset);
            if (!m_viewOffsetCameraOnly) {
                tbShape room = camera->GetBoundsOverride();
                room.GetCenterRef() += m_viewOffset;
                camera->SetBoundsOverride(room);
            }
        }
        m_viewOffset = tbVector3();
    }

    for (gkEnvPlayer*& fighter : m_fighterQueue) {
        gkEnvPlayer* queued = fighter;
        fighter = nullptr;
        if (queued) queued->RunDeferredFighterStep();
    }

    if (tbLayerManager* layers = GetLayerManager(0)) {
        const int32 count = layers->IsSetup() ? int32(layers->GetLayerCount()) : 0;
        for (int32 i = 0; i < kLayerHideCount && i < count; ++i) {
            if (m_layerHide[i]) layers->SetLayerVisible(i, false);
        }
    }

    const f32 previousScaled = m_scaledDelta;
    ScaleDelta(dt);

    if (m_stopMusicRequested) {
        TB_ASSERT(gkWorld::Exists(), "s_singleton");
        if (gkWorld::Exists() && gkWorld::GetInstance()->HasMusic()) {
            gkWorld::GetInstance()->StopMusic();
            m_stopMusicRequested = 0;
        }
    }

    if (m_freezeTimer > 0.0f) {
        SetUpdateActors(false);
        m_pPhysicsWorld->SetEnabled(false);
        m_freezeTimer -= m_unscaledDelta;
        if (m_freezeTimer <= 0.0f) {
            SetUpdateActors(true);
            m_pPhysicsWorld->SetEnabled(true);
        } else if (m_mode == kMode_Battle) {
            for (int32 i = 0; i < m_activeCount; ++i) {
                if (m_activePlayers[i]) m_activePlayers[i]->KeepBufferedInput(previousScaled);
            }
        }
    }
    if (m_slowMotionTimer > 0.0f) {
        SetUseTimeScale(true);
        m_slowMotion = true;
        m_slowMotionTimer -= m_unscaledDelta;
        if (m_slowMotionTimer <= 0.0f) {
            m_slowMotionTimer = 0.0f;
            SetUseTimeScale(false);
            m_slowMotion = false;
        }
    }

    if (m_pBattleManager) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerCount() && i < kPlayerMax; ++i) {
            if (m_pPlayer[i]) m_pPlayer[i]->UpdateFighter(m_scaledDelta);
        }
    }

    m_time += m_slowMotion ? m_scaledDelta * GetTimeScale() : m_scaledDelta;
    m_frameDelta = m_scaledDelta;
    tbEnv::Update(m_scaledDelta);

    if (m_roomEntryCounter > 0) --m_roomEntryCounter;
    if (m_mode == kMode_Battle) {
        for (gkEnvPlayer* fighter : m_pPlayer) {
            if (fighter) fighter->UpdateFighterHud(m_unscaledDelta);
        }
    }
    UpdateRooms(m_scaledDelta);
    if (!IsRoomTransitionRunning() && !m_transitionThisFrame) AdvanceTilePhases();

    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.Update(m_scaledDelta);
    if (m_dialogueWait && dialogue.IsFinished()) {
        m_dialogueWait = 0;
        PlayerUtil::SetInputEnabledAllActive(true);
    }

    if (m_pCombatEnv) m_pCombatEnv->UpdateDebugDraw(m_scaledDelta);
    if (m_pIntroBanner && m_pIntroBanner->IsDone()) RemoveIntroBanner();
    for (gkEnvHud* hud : m_hud) {
        if (hud) hud->Update(m_scaledDelta);
    }
    CheckLastPlayerDeath();
}

void gkEnv::ScaleDelta(f32 dt) {
    m_unscaledDelta = dt;
    f32 scaled = dt * m_speedFactor;
    const bool battle = m_mode == kMode_Battle;
    if (g_sessionManager.IsFlagSet(kFlag_Fast)) scaled *= 1.5f;
    if (g_sessionManager.IsFlagSet(kFlag_Faster)) scaled *= battle ? 2.2f : 2.5f;
    if (g_sessionManager.IsFlagSet(kFlag_QuickPlay)) scaled *= battle ? 0.75f : 0.5f;
    m_scaledDelta = scaled;
}

void gkEnv::AdvanceTilePhases() {
    const f32 periods[2] = {kTilePeriodA, kTilePeriodB};
    for (int32 i = 0; i < 2; ++i) {
        m_tileTimer[i] += m_scaledDelta;
        if (m_tileTimer[i] >= periods[i]) {
            m_tileTimer[i] = 0.0f;
            m_tileFrame[i] = (m_tileFrame[i] + 1) % 4;
        }
    }
    m_tileClock += m_frameDelta;
}

void gkEnv::CheckLastPlayerDeath() {
    if (m_mode == kMode_Challenge) {
        bool dead = false, entering = false;
        for (int32 i = 0; i < 2; ++i) {
            if (!m_pPlayer[i]) continue;
            dead = dead || m_pPlayer[i]->IsInDeathState();
            entering = entering || m_pPlayer[i]->GetPlayerState() == kPlayerState_RoomEntry;
        }
        if (dead && !entering && m_pChallengeManager) m_pChallengeManager->Fail();
        if (entering) {
            for (int32 i = 0; i < 2; ++i) {
                if (m_pPlayer[i] && m_pPlayer[i]->IsInDeathState()) m_pPlayer[i]->StartFalling();
            }
        }
        return;
    }
    SceneBlock scene;
    g_sessionManager.CopySceneBlock(&scene);
    if (m_deathHandlingSuppressed || m_mode == kMode_Battle || m_mode == kMode_PassBy || scene.m_short != 0) return;
    gkEnvPlayer* first = m_activePlayers[0];
    if (!first || !first->IsDeadSettled() || m_activeCount > 1 || tbGameFlow::IsChangingState() ||
        tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE) {
        return;
    }
    if (m_mode == kMode_Encounter) {
        g_saveSlot.uPlayerHealthSpecial = 0;
        g_sessionManager.GetPlayerRecord(0).m_conditions[8] = true;
        g_sessionManager.SetCheckpointWord(kEntry_LostEncounter);
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, 2, 12, -1.0f, -1.0f, 0.0f);
    } else if (first->WantsReturnToMap()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, 13, 16, -1.0f, -1.0f, 0.0f);
    }
}

// --- Level load and player placement --------------------------------------------------------------

void gkEnv::LoadLevel(const char* path) {
    const uint8 variant = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_levelVariant;
    tbLevel* level = GetLevel();
    level->SetVariant(variant);
    TB_ASSERT(m_pSpawnManager, "m_pSpawnManager");
    if (!m_pSpawnManager) return;
    m_pSpawnManager->SetVariant(variant);
    if (!level->Load(path, m_pPhysicsWorld)) tbLog("Level \"%s\" did not load; the screen has no level\n", path);
    m_pSpawnManager->Setup(*level);

    if (m_entryKind == kEntry_Restart || m_mode == kMode_Event || m_mode == kMode_Encounter) RestoreLevelState();

    const tbPropertyList* properties = level->GetPropertyList();
    if (properties && properties->Has("RirozudoGroup")) m_treasureGroup = properties->GetInt("RirozudoGroup");

    const int32 state = tbGameFlow::GetState();
    const int32 previous = tbGameFlow::GetPreviousState();
    const uint32 hero = g_saveSlot.uPlayerType;
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    const bool checkpointHere = g_sessionManager.IsCheckpointSet() && checkpoint.m_levelId == state;
    auto startAt = [this, state](const char* marker) {
        CheckpointRecord record = {};
        record.m_position = m_pSpawnManager->GetMarkerPosition(marker) + kCheckpointRespawnOffset;
        record.m_levelId = state;
        record.m_order = 1;
        record.m_valid = true;
        record.m_word = 0;
        g_sessionManager.SetCheckpoint(record);
    };
    tbGameCamera* camera = GetGameCamera();
    if (hero == kPlayerType_Devove && state == GAMESTATE_VILLAGE) {
        if (previous == GAMESTATE_VILLAGE) {
            if (camera && m_pSpawnManager->GetMarkerPosition("alt_cam").y > g_sessionManager.GetPlayerRecord(0).m_keptFloat) {
                camera->InvertRooms();
            }
        } else if ((g_saveSlot.uDialogueFlags & kDialogueNightVisit) != 0 &&
                   g_sessionManager.GetEntryMarker() != SessionManager::kEntry_Catapult) {
            if (camera) camera->InvertRooms();
            startAt("interlude_start");
        }
    } else if (hero == kPlayerType_Devedid && state == GAMESTATE_PLAINS) {
        g_saveSlot.uPreviousMapNode = 4;
    } else if (hero == kPlayerType_Devedid && state == GAMESTATE_TOWER_HUB && previous != GAMESTATE_VILLAGE &&
               !checkpointHere && !g_sessionManager.IsFlagSet(kFlag_DemoMode)) {
        startAt("locket_start");
    } else if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_HOUSE && previous == GAMESTATE_ZVK_WORLD3_FAIRY_GLADE &&
               !checkpointHere) {
        startAt("zova_bed");
    }

    if (m_mode == kMode_Challenge && m_pChallengeManager) {
        m_pChallengeManager->SetupLevel(m_pSpawnManager, level);
        const gkLevelHooks& hooks = gkLevelHooks::Get();
        if (!m_pIntroBanner && m_entryKind != kEntry_LevelExit && hooks.createTitleBanner) {
            m_pIntroBanner = hooks.createTitleBanner(m_pChallengeManager->GetTitleText());
            if (m_pIntroBanner) AddComponent(m_pIntroBanner, true);
        }
    }
    if (m_mode == kMode_Battle) ApplyBattleArena();
}

void gkEnv::ApplyBattleArena() {
    tbLevel* level = GetLevel();
    const tbPropertyList* properties = level->GetPropertyList();
    if (properties && properties->Has("WaterPalette") && PaletteManager::Exists()) {
        const int32 palette = PaletteManager::GetInstance()->FindPalette(properties->GetString("WaterPalette"));
        if (palette >= 0) m_waterPalette = palette;
    }
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    if (!m_pBattleManager) return;
    m_pBattleManager->SetupArena(this, m_pSpawnManager, level);

    const bool hazards = !m_pBattleManager->IsNoHazards();
    if (tbLayerManager* layers = GetLayerManager(0); layers && layers->IsSetup()) {
        for (const char* name : {"PF_HAZARD", "BGWATERFALL_HAZARD", "PF_SOFT_HAZARD"}) {
            const int32 index = layers->GetLayerIndex(name);
            if (index >= 0) layers->SetLayerVisible(index, hazards);
        }
        const int32 calm = layers->GetLayerIndex("PF_Water_NOHAZARD");
        if (calm >= 0) layers->SetLayerVisible(calm, !hazards);
    }
    if (!hazards) {
        for (const char* name : {"collision_hard_hazard", "collision_soft_hazard"}) {
            const int32 index = level->FindLayerIndex(name);
            if (index < 0) continue;
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
            for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
                if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
            }
        }
    }
    if (tbGameFlow::GetState() == GAMESTATE_BATTLE_CINDER_CITADEL) {
        const int32 index = level->FindLayerIndex("death_lava");
        if (index < 0) {
            tbLog("The arena has no \"death_lava\" collision layer\n");
            return;
        }
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
            if (!bodies[i]) continue;
            const f32 x = bodies[i]->GetPosition().x;
            const uint32 flag = x < kLavaLeftEdge ? kLavaLeftFlag : (x > kLavaRightEdge ? kLavaRightFlag : kLavaMiddleFlag);
            bodies[i]->AddCollisionFlags(flag, 0);
        }
    }
}

void gkEnv::RestoreLevelState() {
    int32 size = 0;
    const StoredSpawnState* stored = static_cast<const StoredSpawnState*>(g_sessionManager.GetRestartBuffer(&size));
    const int32 storedCount = stored ? size / int32(sizeof(StoredSpawnState)) : 0;
    const bool alchemist = g_saveSlot.uPlayerType == kPlayerType_Devove;
    int32 record = 0;
    // Only as many points as both the level and the stored records have: a level changed since
    // the records were written keeps its remaining points as they are.
    for (tbListNode* node = m_pSpawnManager->GetSpawnPoints().GetHead(); node && record < storedCount;
         node = node->GetNext(), ++record) {
        tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        const StoredSpawnState& s = stored[record];
        point->SetFlag(s.flag != 0);
        point->SetKeptValue(0, s.values[0]);
        point->SetKeptValue(1, s.values[1]);
        if (s.flag != 0) continue;
        const uint32 type = point->GetType();
        const bool gem = type == 11 || type == 12 || type == 137;
        const bool dig = type == 112 ||
                         (type == 13 && !point->HasProperty("DIGTHROUGH") && !point->HasProperty("DIGTHROUGHFLOOR"));
        const bool item = type == 72 && !alchemist;
        if (gem || dig || item) point->MarkRemoved();
    }
    if (storedCount > 0 && record < storedCount) {
        tbLog("The level has %d spawn points; %d stored states were kept for it\n", record, storedCount);
    }

    if (tbGameFlow::GetState() != g_sessionManager.GetPendingReturnState()) return;
    const StoredMoneyBag* bags = static_cast<const StoredMoneyBag*>(g_sessionManager.GetRestartBuffer2(&size));
    const int32 bagCount = bags ? size / int32(sizeof(StoredMoneyBag)) : 0;
    for (int32 i = 0; i < bagCount; ++i) {
        const StoredMoneyBag& bag = bags[i];
        m_pSpawnManager->AddSpawnPoint(tbVector3(bag.x, bag.y, bag.z), tbVector3(f32(bag.value), f32(bag.kind), 0.0f),
                                       0.0f, kMoneyBagType, 0, 2, nullptr, 0, uint32(bag.identifier));
    }
    g_sessionManager.FreeRestartBuffer2();
}

void gkEnv::RecordCheckpoint(const tbVector3& position, int32 order, int32 word) {
    CheckpointRecord record = {};
    record.m_position = position;
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = order;
    record.m_valid = true;
    record.m_word = word;
    g_sessionManager.SetCheckpoint(record);
}

void gkEnv::RegisterPlayer(gkEnvPlayer* player, bool force) {
    if (!player) return;
    if (m_pPlayer[0] && m_mode != kMode_Battle && m_mode != kMode_PassBy && !force) {
        if (m_mode != kMode_Challenge) return;
        if (m_pChallengeManager && m_pChallengeManager->GetAttemptCount() > 0) return;
    }
    tbActor* actor = player->GetActor();
    if (actor->HasFlag(tbActor::kFlag_DestroyPending)) return;
    const int32 index = player->GetPlayerIndex();
    if (!IsPlayerIndex(index)) {
        tbLog("A player of index %d cannot join the level\n", index);
        return;
    }
    if (!m_pPlayer[index]) ++m_playerCount;
    m_pPlayer[index] = player;
    m_activePlayers[index] = player;
    if (m_activeCount < kPlayerMax) ++m_activeCount;

    const int32 state = tbGameFlow::GetState();
    const uint32 hero = g_saveSlot.uPlayerType;
    bool intro = true;
    bool resume = (hero == kPlayerType_Devove && state == GAMESTATE_VILLAGE &&
                   (g_saveSlot.uDialogueFlags & kDialogueNightVisit) != 0) ||
                  (hero == kPlayerType_Devedid && state == GAMESTATE_TOWER_HUB);
    if (g_sessionManager.IsFlagSet(kFlag_TimedRun) && !g_sessionManager.IsCheckpointSet()) {
        SetCheckpointToTorch(1, false, false);
        resume = true;
    }

    const bool stageOrEvent = m_mode == kMode_Stage || m_mode == kMode_Event;
    if (m_entryKind == kEntry_LevelExit) {
        player->TakeCarriedValues(g_sessionManager.GetPlayerRecord(0));
        intro = false;
    } else if ((m_entryKind == kEntry_Restart || resume) && stageOrEvent && g_sessionManager.IsCheckpointSet()) {
        intro = false;
        if (m_checkpointByte) {
            CheckpointRecord checkpoint;
            g_sessionManager.CopyCheckpoint(&checkpoint);
            player->RespawnAtCheckpoint(checkpoint);
            if (m_hud[0]) m_hud[0]->Refresh();
        }
    } else if (index == 0) {
        const tbVector3 position = actor->GetPosition();
        if (!m_checkpointByte && g_sessionManager.IsCheckpointSet()) {
            CheckpointRecord checkpoint = g_sessionManager.GetCheckpoint();
            checkpoint.m_position = position - tbVector3(0.0f, 1.4007499f, 0.0f);
            g_sessionManager.SetCheckpoint(checkpoint);
        } else {
            RecordCheckpoint(position - tbVector3(1.4f, 1.4f, 0.0f), -1, -1);
        }
    }
    if (m_mode == kMode_Event || m_mode == kMode_Encounter || m_mode == kMode_Challenge || m_mode == kMode_PassBy) intro = false;
    if (state == GAMESTATE_PLAINS && (hero == kPlayerType_Devove || (g_saveSlot.uProgressFlags & 1) != 0)) intro = false;

    AddHudFor(player, intro);

    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (intro && !m_pIntroBanner && hooks.createTitleBanner) {
        m_pIntroBanner = hooks.createTitleBanner(nullptr);
        if (m_pIntroBanner) AddComponent(m_pIntroBanner, true);
    }
    if (m_mode == kMode_Challenge && m_pChallengeManager) {
        m_pChallengeManager->AddPlayer(player);
        if (index == 0 && m_hud[0]) {
            m_pChallengeManager->SetHUD(m_hud[0]);
            m_hud[0]->SetChallengeManager(m_pChallengeManager);
        }
    }
    MoveCameraTo(actor->GetPosition());
    g_sessionManager.SetCheckpointWord(kEntry_FirstJoin);

    if (g_sessionManager.IsFlagSet(kFlag_DemoMode)) {
        if (hero == kPlayerType_Devove && state != GAMESTATE_PLAINS && state != GAMESTATE_VILLAGE) {
            g_saveSlot.uDialogueFlags |= kDialogueNightVisit;
        }
        if (m_hud[0]) m_hud[0]->EnterDemoDisplay();
    }
}

void gkEnv::AddHudFor(gkEnvPlayer* player, bool introAllowed) {
    const int32 index = player->GetPlayerIndex();
    const int32 slot = index > kLastHudSlot ? kLastHudSlot : index;
    if (m_hud[slot]) return;
    const int32 state = tbGameFlow::GetState();
    const uint32 hero = g_saveSlot.uPlayerType;
    static constexpr int32 kNoIntroStates[] = {
        GAMESTATE_VILLAGE,
        GAMESTATE_ARMORER,
        GAMESTATE_CATAPULT,
        GAMESTATE_VEVAVUZU_ZOVA,
        GAMESTATE_SP_ARENA,
        GAMESTATE_DREAM_SEQUENCE,
        GAMESTATE_ZVK_WORLD1_CARD_1,
        GAMESTATE_ZVK_WORLD2_CARD_1,
        GAMESTATE_ZVK_WORLD3_CARD_1,
        GAMESTATE_ZVK_WORLD4_CARD_1,
        GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1,
        GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2,
        GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_1,
        GAMESTATE_ZVK_WORLD2_SCREEN_EVENT_2,
        GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1,
        GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_2,
        GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_3,
    };
    bool introDisplay = m_mode != kMode_Encounter;
    for (int32 s : kNoIntroStates) introDisplay = introDisplay && state != s;
    if (hero == kPlayerType_Devedid && (state == GAMESTATE_TOWER_HUB || InRange(state, GAMESTATE_SEPIA_INTRO, GAMESTATE_SEPIA_POST))) {
        introDisplay = false;
    }
    if (hero == kPlayerType_Zova && (state == GAMESTATE_ZVK_AIRSHIP || state == GAMESTATE_ZVK_HOUSE ||
                                     (state == GAMESTATE_ZVK_WORLD1_PLAINS_1 && (g_saveSlot.uProgressFlags & 1) == 0))) {
        introDisplay = false;
    }
    if (hero != kPlayerType_Zova && state == GAMESTATE_PLAINS && (g_saveSlot.uProgressFlags & 1) == 0) introDisplay = false;
    (void)introAllowed;

    tbActor* actor = player->GetActor();
    if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_AIRSHIP &&
        tbGameFlow::GetPreviousState() == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        const tbVector3 at = m_pSpawnManager->GetMarkerPosition("cardia_gone") + tbVector3(0.0f, 1.41f, 0.0f);
        player->PlaceAtRespawnPoint(at, false);
        actor->Update(0.0f);
        player->RequestPlayerState(kPlayerState_AirshipArrival);
    }
    const int32 marker = g_sessionManager.GetEntryMarker();
    const bool armorer = hero == kPlayerType_Devove && state == GAMESTATE_ARMORER &&
                         (g_saveSlot.uDialogueFlags & 0x20000000u) != 0;
    if (marker != 0 || armorer) {
        auto land = [this, player, actor](const char* name, f32 spread) {
            tbVector3 at = m_pSpawnManager->GetMarkerPosition(name);
            at.x += tbRandom::Range(-1.0f, 1.0f) * spread;
            actor->SetPosition(at);
            player->StartCatapultLanding();
        };
        if (state == GAMESTATE_VILLAGE) {
            if (marker == SessionManager::kEntry_Catapult) {
                land("catapult_c", 1.6f);
            } else {
                const bool even = tbRandom::Next() % 2 == 0;
                land((even || g_sessionManager.IsCoop()) ? "catapult_0" : "catapult_1", 1.6f);
            }
        } else if (state == GAMESTATE_ARMORER) {
            if (marker == SessionManager::kEntry_Catapult) {
                land("catapult_c", 1.6f);
            } else if (marker < 2) {
                if (armorer) {
                    tbVector3 at = actor->GetPosition();
                    at.x = m_pSpawnManager->GetMarkerPosition("marker_enter").x;
                    actor->SetPosition(at);
                    actor->FaceLeft();
                } else {
                    tbVector3 at = m_pSpawnManager->GetMarkerPosition("catapult_0");
                    if (hero == kPlayerType_Gorvin) at.x += tbRandom::Range(-1.0f, 1.0f) * 1.6f;
                    actor->SetPosition(at);
                    if (hero == kPlayerType_Devove && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(11);
                    player->StartCatapultLanding();
                }
            } else {
                tbVector3 at = actor->GetPosition();
                at.x = m_pSpawnManager->GetMarkerPosition("marker_respawn").x;
                actor->SetPosition(at);
            }
        } else if (state == GAMESTATE_CATAPULT) {
            tbVector3 at = actor->GetPosition();
            at.x += tbRandom::Range(-2.0f, 2.0f) * 1.6f;
            actor->SetPosition(at);
            player->StartCatapultLanding();
        } else {
            g_sessionManager.SetEntryMarker(0);
        }
    }
    if (g_sessionManager.IsFlagSet(kFlag_TimedRun)) introDisplay = false;

    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (!hooks.createPlayerHud) return;
    const int32 kind = m_mode == kMode_PassBy ? 1 : (g_sessionManager.IsCoop() ? 7 : 0);
    m_hud[slot] = hooks.createPlayerHud(player, kind, introDisplay, slot);
    if (m_hud[slot] && slot == 0 && g_sessionManager.IsFlagSet(kFlag_TimedRun)) {
        m_hud[0]->StartRunTimer(kTimedRunTime);
        if (m_pChallengeManager) m_pChallengeManager->SetHUD(m_hud[0]);
    }
}

void gkEnv::SetCheckpointToTorch(int32 index, bool restart, bool quick) {
    (void)restart;
    (void)quick;
    tbSpawnPoint* torches[kMaxTorches] = {};
    const int32 count = m_pSpawnManager->FindSpawnPointsOfType(torches, kMaxTorches, kTorchType);
    if (index < 0 || index >= count) {
        tbLog("The level has %d checkpoint torches; torch %d cannot be the checkpoint\n", count, index);
        return;
    }
    const tbSpawnPoint* torch = torches[index];
    const int32 order = torch->GetPropertyInt("ORDER", 0);
    RecordCheckpoint(torch->GetPosition() + kCheckpointRespawnOffset, order, g_sessionManager.GetCheckpoint().m_word);
}

// --- Rooms, camera moves and screen walls --------------------------------------------------------

void gkEnv::UpdateRooms(f32 dt) {
    m_transitionThisFrame = 0;
    if (!m_pPlayer[0] || !m_transitionsEnabled || !GetGameCamera()) return;
    if (m_transitionRemaining <= 0.0f) {
        const int32 count = m_allPlayersTrigger ? m_playerCount : 1;
        for (int32 i = 0; i < count && i < kPlayerMax; ++i) {
            gkEnvPlayer* player = m_pPlayer[i];
            if (!player || !player->IsActive()) continue;
            if (TryStartTransition(player, i, false) || TryStartTransition(player, i, true)) break;
        }
    }
    if (m_transitionRemaining > 0.0f && m_transitionStarted) RunTransition(dt);
}

bool gkEnv::TryStartTransition(gkEnvPlayer* player, int32 playerIndex, bool raised) {
    if (raised && player->AllowsInstantRoomChange()) return false;
    tbGameCamera* camera = GetGameCamera();
    tbVector3 position = player->GetActor()->GetPosition();
    if (raised) position.y += kRaisedTest;

    if (m_keepBoundsOnce) {
        m_keepBoundsOnce = 0;
    } else {
        camera->GetBoundsAtPoint(m_currentRoom, position, false);
    }
    tbShape candidate;
    camera->GetBoundsAtPoint(candidate, position, true);
    if (!IsValidRoom(candidate) || IsSameRoom(candidate, m_currentRoom)) return false;

    const bool allowed = player->AllowsRoomChange() || (m_allPlayersTrigger && player->StateAllowsRoomChange());
    if (!allowed) {
        if (m_activeCount > 1) {
            player->StartHiddenPose(nullptr);
            player->GetActor()->Update(0.0f);
        }
        return false;
    }
    if (player->AllowsInstantRoomChange()) {
        InstantSwitch(player, playerIndex, candidate);
        return true;
    }

    const tbVector3& from = m_currentRoom.GetCenterRef();
    const tbVector3& to = candidate.GetCenterRef();
    tbVector3 direction;
    if (m_currentRoom.ContainsPoint(tbVector3(position.x, from.y, from.z)) && std::fabs(to.y - from.y) > kVerticalRoomStep) {
        direction = tbVector3(0.0f, to.y > from.y ? 1.0f : -1.0f, 0.0f);
    } else {
        direction = tbVector3(to.x > from.x ? 1.0f : -1.0f, 0.0f, 0.0f);
    }

    const int32 state = tbGameFlow::GetState();
    const uint32 hero = g_saveSlot.uPlayerType;
    if (hero == kPlayerType_Devove && state == GAMESTATE_BRASS_NARWHAL && direction.y < 0.0f &&
        m_currentRoomIndex == kNarwhalVetoRoom && position.x < candidate.GetMin().x) {
        return false;
    }
    if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_WORLD4_TOWER_3 && std::fabs(direction.x) > 0.5f &&
        std::fabs(to.y - from.y) > 0.5f) {
        return false;
    }
    if (direction.y > 0.0f && !player->AllowsRoomChangeUp()) return false;

    bool shortcut = false;
    if (state == GAMESTATE_PLAINS && (hero == kPlayerType_Gorvin || hero == kPlayerType_Devove)) {
        const bool wholeAbove = candidate.GetMin().y > m_currentRoom.GetMax().y;
        if (m_currentRoomIndex == kShortcutFromRoom && wholeAbove && (direction.y > 0.0f || direction.x < 0.0f)) {
            if (const tbGameCamera::Room* room = camera->GetRoom(kShortcutRoom)) {
                candidate = room->m_box;
                shortcut = true;
            }
        } else if (m_currentRoomIndex == kShortcutBlockedRoom && wholeAbove && direction.x > 0.0f) {
            return false;
        }
    }
    StartTransition(player, playerIndex, candidate, direction, shortcut);
    return true;
}

void gkEnv::StartTransition(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate, const tbVector3& direction,
                            bool shortcut) {
    tbGameCamera* camera = GetGameCamera();
    tbVector3 dir = direction;
    if (m_overlapCut) {
        tbShape shrunk(m_currentRoom.GetCenterRef(), m_currentRoom.GetHalfExtentsRef().x * 0.99f,
                       m_currentRoom.GetHalfExtentsRef().y * 0.99f, m_currentRoom.GetHalfExtentsRef().z * 0.99f);
        if (shrunk.Overlaps(candidate)) dir = tbVector3();
    }
    m_transitionDirection = dir;
    m_transitionRoom = candidate;
    camera->SetBoundsOverride(candidate);
    camera->SetFollowTargets(false);
    m_pSpawnManager->SetEnabled(false);
    SetRoomIndices(candidate);
    m_transitionRemaining = 1.0f;
    m_transitionElapsed = 0.0f;
    m_transitionStarted = 1;
    SetUpdateActors(false);

    const f32 zoom = camera->GetZoom();
    m_cameraStart = camera->GetPosition();
    m_cameraTarget = m_cameraStart + tbVector3(dir.x * zoom * kViewStepX, dir.y * zoom * kViewStepY, 0.0f);
    f32 clampZoom = zoom;
    camera->ClampToBounds(m_cameraTarget, clampZoom);
    const tbVector3 moved = m_cameraTarget - m_cameraStart;
    const bool offAxis = dir.x != 0.0f ? std::fabs(moved.y) > 0.0f : std::fabs(moved.x) > 0.0f;
    m_constantSpeed = (g_sessionManager.IsCoop() && offAxis) ? 1 : 0;

    EnterRoomArea(candidate);
    m_pSpawnManager->SpawnInAreas(candidate, ViewAt(*camera, m_cameraTarget));

    const int32 leadState = lead->GetPlayerState();
    const int32 transitionState = (leadState == kPlayerState_Ladder || leadState == kPlayerState_CatapultFlight)
                                      ? leadState
                                      : (lead->IsOnGround() ? kTransitionState_Ground : kTransitionState_Air);
    lead->BeginRoomTransition(false, 0, nullptr);
    OnRoomChanged();
    RefreshRoomCollision();
    m_leadPlayer = leadIndex;

    for (int32 i = 0; i < kPlayerMax; ++i) {
        if (m_pPlayer[i]) m_playerStart[i] = m_pPlayer[i]->GetActor()->GetPosition();
    }
    m_leadStart = m_leadTarget = lead->GetActor()->GetPosition();
    tbActor* carrier = lead->GetCarrier();
    for (gkEnvPlayer* other : m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->BeginRoomTransition(true, transitionState, carrier);
            other->SetCarrier(carrier);
        } else if (other->IsInDeathState()) {
            other->SetVisible(false);
        }
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);

    if (dir.x > 0.0f) m_leadTarget.x = candidate.GetMin().x + kTransitionEdge;
    if (dir.x < 0.0f) m_leadTarget.x = candidate.GetMax().x - kTransitionEdge;
    if (dir.y > 0.0f) m_leadTarget.y = std::fmax(candidate.GetMin().y + kTransitionEdge, m_leadStart.y);
    if (dir.y < 0.0f) m_leadTarget.y = candidate.GetMax().y - kTransitionEdge;
    if (g_sessionManager.IsCoop()) {
        tbVector3 clamped = m_leadTarget;
        f32 z = zoom;
        camera->ClampToBounds(clamped, z);
        if (clamped.x != m_cameraTarget.x) {
            m_cameraTarget.x = clamped.x;
            m_constantSpeed = 1;
        }
    }
    if (shortcut) {
        m_leadTarget = tbVector3(candidate.GetMin().x + 2.4f, candidate.GetMin().y + 14.4f, m_leadStart.z);
        PlayEffect(kShortcutSound);
    }
    camera->SetIgnoreBounds(true);
}

void gkEnv::RunTransition(f32 dt) {
    tbGameCamera* camera = GetGameCamera();
    const f32 t = 1.0f - m_transitionRemaining;
    gkEnvPlayer* lead = IsPlayerIndex(m_leadPlayer) ? m_pPlayer[m_leadPlayer] : nullptr;
    if (!lead) return;
    tbShape leadRoom;
    camera->GetBoundsAtPoint(leadRoom, lead->GetActor()->GetPosition(), true);
    if (!IsValidRoom(leadRoom)) return;

    if (m_constantSpeed && m_allPlayersTrigger) {
        const f32 speed = m_transitionDirection.x == 0.0f ? kConstantSpeedVertical : kConstantSpeedHorizontal;
        const tbVector3 position = camera->GetPosition();
        const tbVector3 toTarget = m_cameraTarget - position;
        const f32 distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
        const f32 step = speed * dt;
        const tbVector3 next = (distance <= step || distance == 0.0f) ? m_cameraTarget : position + toTarget * (step / distance);
        camera->SetPosition(next);
        camera->SetDesiredPosition(next);
        const tbVector3 total = m_cameraTarget - m_cameraStart;
        const f32 totalDistance = std::sqrt(total.x * total.x + total.y * total.y + total.z * total.z);
        const tbVector3 left = m_cameraTarget - next;
        const f32 leftDistance = std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z);
        m_transitionRemaining = totalDistance > 0.0f ? leftDistance / totalDistance : 0.0f;
    } else {
        m_transitionRemaining -= dt;
        const tbVector3 position = m_cameraStart + (m_cameraTarget - m_cameraStart) * t;
        camera->SetPosition(position);
        camera->SetDesiredPosition(position);
    }
    m_transitionElapsed += dt;
    lead->MoveBetweenPoints(dt, false, m_leadStart, m_leadTarget, t);
    for (gkEnvPlayer* other : m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->MoveBetweenPoints(dt, true, m_leadStart, m_leadTarget, t);
        } else if (other->IsInHurtState()) {
            other->GetActor()->Update(0.0f);
        }
    }
    m_transitionThisFrame = 1;
    tbListIterator it(GetRootActor()->GetChildren());
    while (tbActor* actor = it.NextItem<tbActor>()) {
        const int32 cull = actor->GetCullMode();
        if ((cull == 0 || cull == 1 || cull == 6) && actor->GetTypeKey() != 1) actor->Update(0.0f);
    }
    if (m_transitionRemaining <= 0.0f) EndTransition();
}

void gkEnv::EndTransition() {
    tbGameCamera* camera = GetGameCamera();
    m_transitionRemaining = 0.0f;
    m_transitionStarted = 0;
    SetUpdateActors(true);
    camera->SetIgnoreBounds(false);
    camera->SetFollowTargets(m_cameraFollowAfter != 0);
    const tbVector3& h = m_transitionRoom.GetHalfExtentsRef();
    m_currentRoom = tbShape(m_transitionRoom.GetCenterRef(), h.x, h.y + 0.001f, kFloatMax);
    CullActorsOutside(m_currentRoom);
    m_pSpawnManager->SetEnabled(true);
    camera->SetBoundsOverride(m_transitionRoom);
    m_time = 0.0f;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(true);
    gkEnvPlayer* lead = IsPlayerIndex(m_leadPlayer) ? m_pPlayer[m_leadPlayer] : nullptr;
    if (lead) lead->EndRoomTransition(false);
    if (m_activeCount > 1) {
        for (gkEnvPlayer* other : m_pPlayer) {
            if (other && other != lead && other->IsActive()) other->EndRoomTransition(true);
        }
    }
}

void gkEnv::InstantSwitch(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate) {
    tbGameCamera* camera = GetGameCamera();
    OnRoomChanged();
    EnterRoomArea(candidate);
    camera->SetBoundsOverride(candidate);
    camera->SetPosition(camera->GetDesiredPosition());
    m_time = 0.0f;
    m_roomCounter = 0;
    CullActorsOutside(WithFullDepth(candidate));
    tbShape view;
    camera->GetViewBounds(view);
    m_pSpawnManager->SpawnInAreas(candidate, view);
    SetRoomIndices(candidate);
    RefreshRoomCollision();
    m_leadPlayer = leadIndex;
    lead->SnapToRoom(false);
    const tbVector3 at = lead->GetActor()->GetPosition();
    for (gkEnvPlayer* other : m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->GetActor()->SetPosition(at);
            other->SnapToRoom(true);
        } else if (other->IsInDeathState()) {
            other->SetVisible(false);
        }
    }
}

void gkEnv::EnterRoomArea(const tbShape& room) {
    GetArea() = WithFullDepth(room);
    CullActors(true, GetArea());
}

void gkEnv::SetRoomIndices(const tbShape& room) {
    m_previousRoomIndex = m_currentRoomIndex;
    m_currentRoomIndex = GetGameCamera() ? int32(GetGameCamera()->FindRoomIndex(room)) : -1;
}

void gkEnv::OnRoomChanged() {
    if (m_previousRoomIndex != m_currentRoomIndex && m_mode != kMode_Challenge) {
        PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
        if (record.m_deaths > 1) {
            record.m_deaths = 0;
            g_sessionManager.RequestInterlude(3, m_previousRoomIndex);
        }
    }
    if (m_pCountdownTimer) m_pCountdownTimer->SetTime(0.0f);
}

void gkEnv::SetLayerCollision(int32 roomIndex, bool enabled) {
    const tbGameCamera* camera = GetGameCamera();
    const tbGameCamera::Room* room = camera ? camera->GetRoom(uint32(roomIndex)) : nullptr;
    if (!room) return;
    tbLevel* level = GetLevel();
    const int32 layer = int32(room->m_id);
    if (layer < 0 || uint32(layer) >= level->GetCollisionLayerCount()) {
        tbLog("Room %d names collision layer %d, which the level does not have\n", roomIndex, layer);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 category = enabled ? level->GetLayerCategory(layer) : 0;
    for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(layer); ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, 0);
    }
}

void gkEnv::RefreshRoomCollision() {
    if (m_previousRoomIndex >= 0) SetLayerCollision(m_previousRoomIndex, false);
    if (m_currentRoomIndex >= 0) SetLayerCollision(m_currentRoomIndex, true);
    if (m_pSwitchManager) m_pSwitchManager->Clear();
    if (gkLevelHooks::Get().resetLayerTriggers) gkLevelHooks::Get().resetLayerTriggers();
    ++m_roomEntryCounter;
}

void gkEnv::MoveCameraTo(const tbVector3& point) {
    tbGameCamera* camera = GetGameCamera();
    if (!camera) return;
    tbShape room;
    camera->GetBoundsAtPoint(room, point, true);
    tbShape view;
    camera->GetViewBounds(view);
    m_pSpawnManager->SpawnInAreas(room, view);
    camera->SetBoundsOverride(room);
    SetRoomIndices(room);
    RefreshRoomCollision();
}

void gkEnv::TeleportCameraTo(const tbVector3& point) {
    tbGameCamera* camera = GetGameCamera();
    if (!camera) return;
    MoveCameraTo(point);
    OnRoomChanged();
    const tbShape room = camera->GetBoundsOverride();
    EnterRoomArea(room);
    m_time = 0.0f;
    m_roomCounter = 0;
    CullActorsOutside(GetArea());
    tbShape view;
    camera->GetViewBounds(view);
    m_pSpawnManager->SpawnInAreas(room, view);
    SetRoomIndices(room);
    RefreshRoomCollision();
}

const tbShape& gkEnv::GetCurrentRoom() const {
    static const tbShape s_none;
    const tbGameCamera* camera = GetGameCamera();
    if (!camera) return s_none;
    if (m_currentRoomIndex >= 0) {
        if (const tbGameCamera::Room* room = camera->GetRoom(uint32(m_currentRoomIndex))) return room->m_box;
    }
    return camera->GetBoundsOverride();
}

int32 gkEnv::GetRoomKey(bool raw) const {
    if (!raw && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE) return tbGameFlow::GetPreviousState();
    return m_currentRoomIndex;
}

void gkEnv::SetViewOffset(f32 x, f32 y, f32 z, bool cameraOnly) {
    m_viewOffset = tbVector3(x, y, z);
    m_viewOffsetCameraOnly = cameraOnly;
}

void gkEnv::AddScreenWalls(int32 sides, f32 xOffset, f32 yOffset, f32 extraHeight, f32 thickness, uint32 collisionData,
                           f32 bottomExtension) {
    const tbGameCamera* camera = GetGameCamera();
    if (!camera) return;
    RemoveScreenWalls(sides);
    const tbShape& room = camera->GetBoundsOverride();
    const tbVector3 lo = room.GetMin(), hi = room.GetMax();
    const f32 w = thickness + kWallUnit, dx = xOffset * kWallUnit, dy = yOffset * kWallUnit;
    const f32 h = extraHeight, e = bottomExtension;
    struct Wall {
        int32 side;
        f32 x0, x1, y0, y1;
    };
    const Wall walls[] = {
        {kWall_Left, lo.x + dx - w, lo.x + dx, lo.y + dy - h, hi.y + dy + h},
        {kWall_Right, hi.x + dx, hi.x + dx + w, lo.y + dy - h, hi.y + dy + h},
        {kWall_Top, lo.x + dx, hi.x + dx, hi.y + dy + w - h, hi.y + dy + 2.0f * w + h},
        {kWall_Bottom, lo.x + dx - e, hi.x + dx + e, lo.y + dy - w - h, lo.y + dy + h},
    };
    for (const Wall& wall : walls) {
        if (!(sides & wall.side)) continue;
        tbShape box;
        box.SetFromCorners(tbVector3(wall.x0, wall.y0, -1.0f), tbVector3(wall.x1, wall.y1, 1.0f));
        GetLevel()->AddCollisionShape(&m_walls[WallSlot(wall.side)], box, collisionData);
    }
}

void gkEnv::RemoveScreenWalls(int32 sides) {
    for (int32 side : {kWall_Bottom, kWall_Top, kWall_Left, kWall_Right}) {
        tbPhysicsShape& wall = m_walls[WallSlot(side)];
        if ((sides & side) && wall.IsValid()) wall.SetCollisionFilter(0, 0);
    }
}

const tbPhysicsShape& gkEnv::GetScreenWall(int32 side) const { return m_walls[WallSlot(side)]; }

// --- Level components, physics step and intro banner --------------------------------------------

void gkEnv::CreateLevelComponents() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.createCountdownTimer) m_pCountdownTimer = hooks.createCountdownTimer(GetLevel(), GetLayerManager(0), "pf_timer");
    if (m_pCountdownTimer) AddComponent(m_pCountdownTimer, true);
    m_pSwitchManager = new SwitchManager();
    AddComponent(m_pSwitchManager, true);
    m_pAchievementCounter = new AchievementCounterComponent();
    AddComponent(m_pAchievementCounter, true);
}

void gkEnv::OnPhysicsStep(void* context) {
    gkEnv* env = static_cast<gkEnv*>(context);
    if (!env || !env->m_pCombatEnv) return;
    if (ScreenWrapArea::AnyActive()) env->m_pCombatEnv->RefreshWrapOffsets();
    env->m_pCombatEnv->ResolveManual();
}

void gkEnv::SetCarrierPlatform(tbActor* platform, tbList* links) {
    m_carrierNode.Unlink();
    m_carrierPlatform = platform;
    if (platform && links) links->PushBack(&m_carrierNode);
}

void gkEnv::UpdateIntroBanner(f32 dt) {
    if (m_pIntroBanner) m_pIntroBanner->Update(dt);
}

void gkEnv::SuppressIntroBanner() {
    if (m_pIntroBanner) m_pIntroBanner->Suppress();
}

void gkEnv::RemoveIntroBanner() {
    if (!m_pIntroBanner) return;
    RemoveComponent(m_pIntroBanner);
    delete m_pIntroBanner;
    m_pIntroBanner = nullptr;
}

void gkEnv::UpdateChallengeStep(f32 dt) {
    if (m_pChallengeManager) m_pChallengeManager->UpdateHeld(dt);
}

// --- Post-transform objects ----------------------------------------------------------------------

void gkEnv::AddPostTransformObject(gkPostTransformObject* object) {
    if (!object) {
        TB_ASSERT_TEXT("pPostTransformObject", "a null post-transform object");
        return;
    }
    if (object->m_env) object->m_env->RemovePostTransformObject(object);
    m_postTransformObjects.PushBack(&object->m_node);
    object->m_env = this;
}

void gkEnv::RemovePostTransformObject(gkPostTransformObject* object) {
    if (!object) {
        TB_ASSERT_TEXT("pPostTransformObject", "a null post-transform object");
        return;
    }
    if (object->m_node.GetList() == &m_postTransformObjects) object->m_node.Unlink();
    if (object->m_env == this) object->m_env = nullptr;
}

void gkEnv::UpdatePostTransformObjects(f32 dt) {
    if (IsUpdatingActors()) {
        const f32 step = m_slowMotion ? dt * GetTimeScale() : dt;
        m_postTransformObjects.ForEach<gkPostTransformObject>(
            [step](gkPostTransformObject* object) { object->PostTransformUpdate(step); });
        return;
    }
    if (!IsRoomTransitionRunning()) return;
    // During a room transition only what stays through it follows the moving camera.
    m_postTransformObjects.ForEach<gkPostTransformObject>([](gkPostTransformObject* object) {
        const tbActor* owner = object->GetOwnerActor();
        if (!owner || owner->GetTypeKey() == kPlayerTypeKey) return;
        const int32 cull = owner->GetCullMode();
        if (cull == 0 || cull == 1 || cull == 6) object->PostTransformUpdate(0.0f);
    });
}

// --- Level light colours -------------------------------------------------------------------------

bool gkEnv::GetLevelLightColor(int32 state, uint32* colour) {
    const LevelLightRow* row = LevelLightTable::Find(state);
    if (!row || !colour) return false;
    uint32 found = 0;
    if (!LightColorOfRow(*row, &found)) return false;
    *colour = found;
    return true;
}
