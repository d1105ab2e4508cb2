#include "framework/gkEnv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "framework/AchievementCounterComponent.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/EnemyHitPoint.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/LevelLightTable.h"
#include "framework/LevelProgressTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvCarrier.h"
#include "framework/gkEnvCombat.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvMoneyBag.h"
#include "framework/gkEnvNpc.h"
#include "framework/gkEnvPickup.h"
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
#include "scene/tbTransformFollowerComponent.h"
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
    g_lastEnemyHitPoint = tbVector3();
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
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetChallengeByte(false);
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
    g_layerWobbleCallback = nullptr;
    if (tbGameFlow::GetState() != GAMESTATE_HALL_OF_LAURELS) g_sessionManager.SetHallOfLaurelsWord(0);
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
    // A hero enters the table from its own constructor; adding it again changes nothing.
    if (m_pPlayer[index] == player) return;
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

uint8 gkEnv::s_blockSounds[kBlockSoundKinds] = {};

bool gkEnv::TakeBlockSound(int32 kind) {
    if (kind < 0 || kind >= kBlockSoundKinds) return true;
    if (s_blockSounds[kind]) return false;
    s_blockSounds[kind] = 1;
    return true;
}

bool gkEnv::WasBlockSoundPlayed(int32 kind) { return kind >= 0 && kind < kBlockSoundKinds && s_blockSounds[kind] != 0; }

void gkEnv::ClearBlockSounds() {
    for (uint8& played : s_blockSounds) played = 0;
}

void gkEnv::Update(float dt) {
    ClearBlockSounds();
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
        ShiftWorld(m_viewOffset, GetRootActor());
        m_viewOffset = tbVector3();
    }
    UpdateGift(dt);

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

    if (m_stageClearRequested && (!tbAchievements::Exists() || tbAchievements::GetInstance()->GetQueuedCount() == 0)) {
        CompleteStage();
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
    if (m_cardPromptPending) UpdateCardCountPrompt();
    UpdateLayerSwap();

    if (m_pBattleManager) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerCount() && i < kPlayerMax; ++i) {
            if (m_pPlayer[i]) m_pPlayer[i]->UpdateFighter(m_scaledDelta);
        }
    }

    m_time += m_slowMotion ? m_scaledDelta * GetTimeScale() : m_scaledDelta;
    m_frameDelta = m_scaledDelta;
    tbEnv::Update(m_scaledDelta);
    // The blocks of a boss's grid are struck by the frame's attacks once the registry has run.
    if (m_pCombatEnv && gkLevelHooks::Get().hitBlockGrid) gkLevelHooks::Get().hitBlockGrid(m_pCombatEnv);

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
        g_sessionManager.GetPlayerRecord(0).m_conditions[9] = true;
        g_sessionManager.SetCheckpointWord(kEntry_LostEncounter);
        StoreLevelState();
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, 2, 12, -1.0f, -1.0f, 0.0f);
    } else if (first->WantsReturnToMap()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, 13, 16, -1.0f, -1.0f, 0.0f);
    } else {
        OnLastPlayerDied(false);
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
    AssignRirozudoIds();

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
        tbSpawnPoint* point = m_pSpawnManager->AddSpawnPoint(tbVector3(bag.x, bag.y, bag.z),
                                                             tbVector3(f32(bag.value), f32(bag.kind), 0.0f), 0.0f,
                                                             kMoneyBagType, 0, 2, nullptr, 0, uint32(bag.identifier));
        // The bag's owner, where the bag operations look for it.
        if (point) point->SetKeptValue(1, f32(bag.identifier));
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
    if (slot == 0 && m_standaloneHud) {
        delete m_hud[0];
        m_hud[0] = nullptr;
        m_standaloneHud = false;
    }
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
    tbSpawnPoint* torches[kMaxTorches] = {};
    const int32 count = m_pSpawnManager->FindSpawnPointsOfType(torches, kMaxTorches, kTorchType);
    if (index < 0 || index >= count) {
        tbLog("The level has %d checkpoint torches; torch %d cannot be the checkpoint\n", count, index);
        return;
    }
    const tbSpawnPoint* torch = torches[index];
    const int32 order = torch->GetPropertyInt("ORDER", 0);
    RecordCheckpoint(torch->GetPosition() + kCheckpointRespawnOffset, order, g_sessionManager.GetCheckpoint().m_word);
    if (restart) RestartLevel(quick);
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
    if (m_transitionCarrier) m_transitionCarrier->FollowRoomTransition(lead, false, m_leadStart, m_leadTarget, t);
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
        // The record's stage word and count are the room of the last deaths and their number.
        PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
        if (record.m_stageWord == m_previousRoomIndex && record.m_stageCount > 1) {
            record.m_stageCount = 0;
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
    // Until a hero joins, player 0 still has a HUD: it owns the stage's pause menu.
    if (!m_hud[0] && m_mode != kMode_Battle && hooks.createPlayerHud) {
        m_hud[0] = hooks.createPlayerHud(nullptr, 0, false, 0);
        m_standaloneHud = m_hud[0] != nullptr;
    }
}

void gkEnv::OnPhysicsStep(void* context) {
    gkEnv* env = static_cast<gkEnv*>(context);
    if (!env) return;
    if (gkLevelHooks::Get().displaceCharacters) gkLevelHooks::Get().displaceCharacters(env->m_frameDelta);
    if (gkLevelHooks::Get().applyScrollBounds) gkLevelHooks::Get().applyScrollBounds(env->m_frameDelta);
    if (!env->m_pCombatEnv) return;
    if (ScreenWrapArea::AnyActive()) env->m_pCombatEnv->RefreshWrapOffsets();
    env->m_pCombatEnv->ResolveManual();
}

void gkEnv::SetTransitionCarrier(gkEnvCarrier* carrier) {
    m_transitionCarrier = carrier;
    if (carrier) m_transitionsEnabled = 1;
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

// --- Level completion, exits and restarts ------------------------------------------------------

namespace {

constexpr int32 kFlag_NoTorches = 70;
/// Spawn persistence modes: back on every room entry, and gone for good.
constexpr uint32 kPersist_RoomRespawn = 5;
constexpr uint32 kPersist_Gone = 13;
constexpr int32 kFlag_ClearSubWeapons = 152;
constexpr uint32 kEncounter_TowerOfEnd = 0xc0u;
constexpr uint32 kEncounter_Fenmok = 0x80u;
constexpr uint32 kReaperTowerMapNode = 6;
constexpr f64 kTimedRunPlayTime = 180.0;
/// The stage result's flag word: a card house won with the bonus, and one won without it.
constexpr uint32 kResultFlag_CardBonus = 0x2u;
constexpr uint32 kResultFlag_CardHouse = 0x4u;
/// The first card house's introduction is done (low byte of uDialogueFlags).
constexpr uint32 kDialogue_CardHouseIntro = 0x10u;
/// The player state of the king's house clear.
constexpr int32 kPlayerState_HouseClear = 135;
constexpr uint32 kWhiteWipeColour = 0xffb4e0fcu;
constexpr uint32 kWhiteColour = 0xffffffffu;
constexpr f32 kQuickRestartTime = 0.083333336f;
constexpr f32 kSlowExitHold = 0.13333334f;
constexpr int32 kDeathCountCap = 100;
/// From this word on a death restarts the level; the word then becomes the last.
constexpr int32 kHallOfLaurelsRestartWord = 3;
constexpr int32 kHallOfLaurelsLastWord = 8;
constexpr int32 kGuestBikeDeaths = 4;
constexpr int32 kMaxStoredBags = 25;
/// The money-bag spawn records a removal looks at.
constexpr uint8 kMaxBagRecords = 24;
/// Bags looked at before the stored ones are chosen; a bag beyond these is not seen.
constexpr uint32 kMaxLiveBags = 256;
constexpr int32 kMaxFoundPickups = 256;
constexpr int32 kMaxNamedObjects = 32;
constexpr int32 kNpcType = 90;
constexpr int32 kPickupType_King = 446;
constexpr int32 kPickupType_KingGamePlus = 441;
constexpr int32 kPickupState_Held = 26;
constexpr int32 kCardPromptCards = 148;
constexpr int32 kCardPrompt = 189;
constexpr f32 kCardPromptDelay = 0.033333335f;
constexpr uint32 kDialogue_CardPromptSeen = 0x20000000u;
constexpr int32 kGiftSound = 384;
constexpr int32 kItem_MealTicketA = 141;
constexpr int32 kItem_MealTicketB = 142;
constexpr int32 kItem_WithObject = 170;
constexpr f32 kBagLift = 0.8f;
/// Actors with this flag stay where they are when the view moves for the camera alone.
constexpr uint32 kActorFlag_FixedOnCameraShift = 6;
constexpr uint32 kMaxShiftTransforms = 256;
constexpr uint64 kFirstHubMask = 0x800000ull;

bool IsBalloonState(int32 state) {
    return InRange(state, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, GAMESTATE_ZVK_BALLOON_TOWER);
}

/// The king table's record of a state: in the king campaign the card boss's encounter counts
/// as the airship.
const ZovaLevelRecord* FindKingRecord(int32 state) {
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && state == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        state = GAMESTATE_ZVK_AIRSHIP;
    }
    return LevelProgressTable::FindZovaRecord(state);
}

void ChangeWithTransitions(int32 state, int32 kindA, f32 timeA, f32 holdA, int32 kindB, f32 timeB, f32 holdB,
                           uint32 colour = tbGameFlowTransitionFade::kDefaultColor) {
    auto* first = new tbGameFlowTransitionFade(kindA, timeA, holdA);
    auto* second = new tbGameFlowTransitionFade(kindB, timeB, holdB);
    first->SetColor(colour);
    second->SetColor(colour);
    tbGameFlow::ChangeStateWithTransitions(state, first, second);
}

void ClearWorldChallengeByte() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetChallengeByte(false);
}

/// The campaign bits of a finished campaign, saved.
void RecordCampaignCleared(uint32 hero) {
    SaveRecord& record = SaveManager::GetSaveData();
    const uint32 bit = HeroTypeDefs::GetHeroDef(hero).m_campaignBit;
    record.uCampaignsCleared |= bit;
    if (g_saveSlot.uGameCompleteCount != 0) record.uGamePlusCampaignsCleared |= bit;
    g_saveManager.Save(true);
}

void ToEnding(uint32 hero) {
    if (hero == kPlayerType_Devove) {
        ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, 9, 1.0f, 0.0f, 12, 1.0f, 2.4f);
    } else {
        ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, 18, 2.0f, 0.0f, 19, 4.0f, 2.4f);
    }
}

bool IsStatsOnlyState(int32 state) {
    return state == GAMESTATE_SEPIA_INTRO || state == GAMESTATE_SEPIA_DIZADI ||
           InRange(state, GAMESTATE_ZVK_WORLD1_RELIC_1, GAMESTATE_ZVK_WORLD1_RELIC_3) ||
           InRange(state, GAMESTATE_ZVK_WORLD2_RELIC_1, GAMESTATE_ZVK_WORLD2_RELIC_3) ||
           state == GAMESTATE_ZVK_WORLD3_RELIC_1;
}

/// A bag that a restart keeps.
struct KeptBag {
    int32 identifier;
    int32 value;
    int16 kind;
    tbVector3 position;
};

int32 AddSaturated(int32 a, int32 b) {
    const int64 sum = int64(a) + int64(b);
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : int32(sum));
}

/// Merges bags until `limit` are left: the two smallest bags of one owner become one, so no
/// money is lost when a level holds more bags than a restart keeps.
void MergeSmallestBags(std::vector<KeptBag>& bags, size_t limit) {
    while (bags.size() > limit) {
        size_t a = bags.size(), b = bags.size();
        int64 best = INT64_MAX;
        for (size_t i = 0; i < bags.size(); ++i) {
            for (size_t j = i + 1; j < bags.size(); ++j) {
                if (bags[i].identifier != bags[j].identifier) continue;
                const int64 sum = int64(bags[i].value) + int64(bags[j].value);
                if (sum < best) {
                    best = sum;
                    a = i;
                    b = j;
                }
            }
        }
        if (a == bags.size()) {
            // Every bag has an owner of its own: the two smallest merge whoever owns them.
            a = 0;
            b = 1;
            for (size_t i = 0; i < bags.size(); ++i) {
                if (bags[i].value < bags[a].value) a = i;
            }
            if (b == a) b = 0;
            for (size_t i = 0; i < bags.size(); ++i) {
                if (i != a && bags[i].value < bags[b].value) b = i;
            }
        }
        const size_t keep = bags[a].value >= bags[b].value ? a : b;
        const size_t drop = keep == a ? b : a;
        bags[keep].value = AddSaturated(bags[keep].value, bags[drop].value);
        bags.erase(bags.begin() + std::ptrdiff_t(drop));
    }
}

}  // namespace

int32 gkEnv::GetCurrentState() { return tbGameFlow::GetState(); }

uint64 gkEnv::GetLevelProgressMask(int32 state) {
    if (g_saveSlot.uPlayerType != kPlayerType_Zova) return LevelProgressTable::GetFixedMask(state);
    const ZovaLevelRecord* record = FindKingRecord(state);
    return (record && record->kind == ZovaLevelRecord::kKind_Progress) ? record->mask : 0;
}

bool gkEnv::IsCurrentLevelCompleted() {
    const uint64 mask = GetCurrentLevelProgressMask();
    return mask != 0 && (g_saveSlot.uProgressFlags & mask) == mask;
}

bool gkEnv::IsStageCleared(int32 stage) {
    return stage >= 0 && stage < 64 && (g_saveSlot.uProgressFlags & (uint64(1) << stage)) != 0;
}

bool gkEnv::IsLevelCompleted(int32 state) {
    if (g_saveSlot.uGameCompleteCount != 0) return true;
    const uint64 mask = GetLevelProgressMask(state);
    return (g_saveSlot.uProgressFlags & mask) == mask;
}

void gkEnv::MarkLevelProgress(SaveData* slotRecord, int32 state) {
    const ZovaLevelRecord* record = FindKingRecord(state);
    if (!slotRecord || !record) return;
    if (record->kind == ZovaLevelRecord::kKind_Progress) {
        slotRecord->uProgressFlags |= record->mask;
        slotRecord->uProgressSecretFlags |= record->mask;
    } else {
        slotRecord->uMapEncounterFlags |= uint32(record->mask);
    }
}

void gkEnv::CompleteStage() {
    if (m_stageClearDone) return;
    const uint32 hero = g_saveSlot.uPlayerType;
    if (hero == kPlayerType_Zova) {
        CompleteLevel(true, false, true);
        return;
    }
    bool normal = true;
    bool ending = false;
    StageResultRecord& result = g_sessionManager.GetStageResult();
    if (m_mode == kMode_Encounter) {
        result.m_kind = StageResultRecord::kStageLeft;
        normal = false;
    }
    if (m_mode == kMode_Challenge) {
        if (m_pChallengeManager) m_pChallengeManager->ShowClear();
        return;
    }
    const int32 state = GetCurrentState();
    if (m_mode == kMode_Stage) {
        const uint64 mask = GetLevelProgressMask(state);
        uint64& progress = g_saveSlot.uProgressFlags;
        if (state == GAMESTATE_PLAINS && hero == kPlayerType_Devove) normal = false;
        if (state == GAMESTATE_TOWER_OF_END_1) {
            g_saveSlot.uMapEncounterFlags |= kEncounter_TowerOfEnd;
            if (hero == kPlayerType_Devedid && (progress & mask) != mask) g_saveSlot.uPreviousMapNode = kReaperTowerMapNode;
            normal = false;
        }
        if (state == GAMESTATE_TOWER_OF_END_3) normal = false;
        if (state == GAMESTATE_TOWER_OF_END_4) {
            normal = false;
            ending = true;
        }
        if (mask != 0 && (progress & mask) == mask) {
            // A replay: the map shows no new clear.
            if (hero == kPlayerType_Devedid) g_saveSlot.uMapActionState = 1;
            normal = false;
        } else {
            result.m_stageBits[0] |= mask;
        }
        progress |= mask;
        g_sessionManager.GetLevelState().m_stageMask = mask;
    }
    if (state == GAMESTATE_ENCOUNTER_FENMOK_RUZEZE && hero == kPlayerType_Devove) {
        g_saveSlot.uMapEncounterFlags |= kEncounter_Fenmok;
        normal = true;
    }

    if (g_sessionManager.IsFlagSet(kFlag_DemoMode)) {
        const int32 target = (g_sessionManager.IsCoop() && hero == kPlayerType_Gorvin)
                                 ? GAMESTATE_MENU_STAGE_TALLY
                                 : (hero == kPlayerType_Devedid ? GAMESTATE_MENU_DEMOEND : GAMESTATE_MENU_HIGHSCORE);
        tbGameFlow::ChangeState(target, 6, 5, -1.0f, -1.0f, 0.0f);
    } else {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
        if (g_sessionManager.IsFlagSet(kFlag_TimedRun)) {
            StoreLevelState();
            ClearWorldChallengeByte();
            g_saveSlot.fPlayTime = kTimedRunPlayTime;
            ChangeWithTransitions(GAMESTATE_MENU_DEATHTALLY, 18, 1.0f, 0.0f, 19, 1.0f, 0.0f);
        } else if (ending) {
            RecordCampaignCleared(hero);
            ClearWorldChallengeByte();
            ToEnding(hero);
        } else if (normal) {
            ClearWorldChallengeByte();
            int32 next = g_sessionManager.GetNextStateAfterStage(false);
            if (hero == kPlayerType_Devedid) g_saveManager.Save(true);
            if (state == GAMESTATE_SEPIA_DIZADI) {
                ExitWithWhiteWipe();
            } else {
                if (hero == kPlayerType_Devove && state != GAMESTATE_ALCHEMY_LAB) next = GAMESTATE_VILLAGE;
                if (hero == kPlayerType_Gorvin) next = GAMESTATE_DREAM_SEQUENCE;
                ChangeWithTransitions(next, 18, 2.0f, 0.0f, 19, 3.0f, 1.0f);
            }
        } else {
            if (hero == kPlayerType_Devedid) g_saveManager.Save(true);
            ChangeWithTransitions(g_sessionManager.GetNextStateAfterStage(m_mode == kMode_Event || m_mode == kMode_Encounter),
                                  4, 0.75f, 0.0f, 19, 2.0f, 1.0f);
        }
    }
    m_stageClearDone = 1;
}

void gkEnv::CompleteLevel(bool markProgress, bool secret, bool wipe) {
    if (m_completionLock) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
    StageResultRecord& result = g_sessionManager.GetStageResult();
    if (m_mode == kMode_Encounter) result.m_kind = StageResultRecord::kStageLeft;
    if (m_mode == kMode_Challenge) {
        if (m_pChallengeManager) m_pChallengeManager->ShowClear();
        return;
    }
    const uint32 hero = g_saveSlot.uPlayerType;
    if (g_sessionManager.IsFlagSet(kFlag_DemoMode)) {
        tbGameFlow::ChangeState(hero == kPlayerType_Zova ? GAMESTATE_MENU_HIGHSCORE : GAMESTATE_MENU_DEMOEND, 6, 5,
                                -1.0f, -1.0f, 0.0f);
        return;
    }

    const int32 state = GetCurrentState();
    const ZovaLevelRecord* row = FindKingRecord(state);
    const uint64 mask = row ? row->mask : 0;
    const bool encounter = row && row->kind == ZovaLevelRecord::kKind_Encounter;
    uint64 before;
    if (encounter) {
        before = g_saveSlot.uMapEncounterFlags;
    } else {
        before = secret ? g_saveSlot.uProgressSecretFlags : g_saveSlot.uProgressFlags;
    }
    bool firstClear = markProgress && (before & mask) == 0;
    if (mask != 0 && markProgress) {
        const uint64 after = before | mask;
        if (encounter) {
            g_saveSlot.uMapEncounterFlags = uint32(after);
        } else if (secret) {
            g_saveSlot.uProgressSecretFlags = after;
        } else {
            g_saveSlot.uProgressFlags = after;
        }
        if (after != before) {
            if (encounter) {
                result.m_stageBits[2] |= mask & 0xffffffffull;
            } else {
                result.m_stageBits[secret ? 1 : 0] |= mask;
            }
        }
    }
    g_sessionManager.GetLevelState().m_stageMask = mask;

    int32 next = g_sessionManager.GetNextStateAfterStage(m_mode == kMode_Event || m_mode == kMode_Encounter);
    bool scene = row && row->sceneAfterFirstClear != 0;
    if (firstClear && row && row->kind == ZovaLevelRecord::kKind_Progress) {
        // The first clear of each world's last levels also brings its balloon scene, until
        // the scene has played.
        const uint32 seen = g_saveSlot.uMapEncounterFlags;
        if ((mask & 0x640ull) && !(seen & 0x10000000u)) scene = true;
        if ((mask & 0x46000ull) && !(seen & 0x20000000u)) scene = true;
        if ((mask & (0x30000000ull | (1ull << 33))) && !(seen & 0x40000000u)) scene = true;
    }
    if (state == GAMESTATE_ZVK_HOUSE) {
        gkEnvPlayer* first = m_pPlayer[0];
        if (first && (first->IsHoldingFlaggedObject() || first->GetPlayerState() == kPlayerState_HouseClear)) {
            firstClear = true;
        } else {
            scene = false;
        }
    }
    if (m_kingBonus) scene = true;
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.isCardHouseLevel && hooks.isCardHouseLevel(state)) {
        if (m_kingBonus) {
            if (state != GAMESTATE_ZVK_WORLD1_CARD_1) firstClear = true;
            result.m_flags |= kResultFlag_CardBonus;
        } else if (state != GAMESTATE_ZVK_WORLD1_CARD_1) {
            result.m_flags |= kResultFlag_CardHouse;
        }
    }
    const bool introPending = state == GAMESTATE_ZVK_WORLD1_CARD_1 &&
                              (g_saveSlot.uDialogueFlags & kDialogue_CardHouseIntro) == 0;
    if (introPending || (firstClear && scene)) next = row ? row->next : GAMESTATE_ZVK_BALLOON_PLAINS;

    if (state == GAMESTATE_ZVK_WORLD4_TOWER_4) {
        RecordCampaignCleared(hero);
        ClearWorldChallengeByte();
        if (hero == kPlayerType_Devove) {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, 6, 2.0f, 0.0f, 5, 5.0f, 2.4f);
        } else if (hero == kPlayerType_Zova) {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, 11, 0.75f, 0.0f, 10, 0.75f, 0.0f);
        } else {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, 18, 2.0f, 0.0f, 19, 4.0f, 2.4f);
        }
    } else if (wipe) {
        ChangeWithTransitions(next, 4, 0.75f, 0.0f, 19, 2.0f, 1.0f);
    } else if (IsBalloonState(next)) {
        tbGameFlow::ChangeState(next, 15, 14, 1.0f, 1.5f, 1.0f);
    } else {
        tbGameFlow::ChangeState(next, 6, 5, 1.0f, 1.5f, 1.0f);
    }
}

void gkEnv::ExitLevel(int32 state, bool carry, bool instant, bool slow) {
    for (int32 i = 0; i < m_activeCount && i < kPlayerMax; ++i) {
        gkEnvPlayer* player = m_activePlayers[i];
        if (!player) continue;
        PlayerStageRecord record;
        g_sessionManager.CopyPlayerRecord(&record, 0);
        player->WriteCarriedValues(record, carry);
        g_sessionManager.SetPlayerRecord(record, i);
    }
    g_sessionManager.SetCheckpointWord(kEntry_LevelExit);
    if (instant) {
        tbGameFlow::ChangeState(state, 1, 0, -1.0f, -1.0f, 0.0f);
    } else if (slow) {
        tbGameFlow::ChangeState(state, 6, 5, 1.0f, 1.0f, kSlowExitHold);
    } else {
        tbGameFlow::ChangeState(state, 4, 3, -1.0f, -1.0f, 0.0f);
    }
}

void gkEnv::OnLevelExit() {
    if (m_levelExitDone) return;
    m_levelExitDone = 1;
    if (m_mode == kMode_Stage) {
        g_sessionManager.EvaluateStageEnd();
        if (g_sessionManager.IsFlagSet(kFlag_ClearSubWeapons)) g_saveSlot.uSubWeaponCollected = 0;
    } else if (IsStatsOnlyState(GetCurrentState())) {
        g_sessionManager.RecordStageStats();
    }
    if (m_mode != kMode_Challenge) g_sessionManager.RequestInterlude(1, GetRoomKey(false));
}

void gkEnv::RestartLevel(bool quick) {
    g_sessionManager.SetCheckpointWord(kEntry_Restart);
    const f32 time = quick ? kQuickRestartTime : -1.0f;
    tbGameFlow::ChangeState(GetCurrentState(), 1, 0, time, time, 0.0f);
    StoreLevelState();
}

void gkEnv::OnLastPlayerDied(bool quick) {
    g_saveSlot.uPlayerHealthSpecial = 0;
    // The record's stage word and count are the room of the last deaths and how many there were.
    PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
    const int32 room = GetRoomKey(false);
    if (room != record.m_stageWord) {
        record.m_stageWord = room;
        record.m_stageCount = 1;
    } else if (record.m_stageCount <= kDeathCountCap) {
        ++record.m_stageCount;
    }
    record.m_conditions[9] = true;
    if (m_respawnKind) g_sessionManager.SetCheckpointWord(kEntry_Restart);
    StoreLevelState();

    const int32 state = GetCurrentState();
    if (g_sessionManager.GetHallOfLaurelsWord() >= kHallOfLaurelsRestartWord) {
        g_sessionManager.SetHallOfLaurelsWord(kHallOfLaurelsLastWord);
        tbGameFlow::ChangeState(state, 4, 3, -1.0f, -1.0f, 0.0f);
        return;
    }
    if (state == GAMESTATE_ENCOUNTER_BR && g_sessionManager.GetGuestDeathWord() == 1 &&
        record.m_stageCount >= kGuestBikeDeaths) {
        record.m_stageCount = 0;
        tbGameFlow::ChangeState(GAMESTATE_BR_GROUND, 4, 3, -1.0f, -1.0f, 0.0f);
        return;
    }
    tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, 2, quick ? 2 : 12, -1.0f, -1.0f, 0.0f);
}

void gkEnv::StoreLevelState() {
    const tbList& points = m_pSpawnManager->GetSpawnPoints();
    const int32 count = points.GetSize();
    StoredSpawnState* states =
        count > 0 ? static_cast<StoredSpawnState*>(std::malloc(sizeof(StoredSpawnState) * size_t(count))) : nullptr;
    if (count > 0 && !states) tbLog("gkEnv: no memory to keep the state of %d spawn points\n", count);
    int32 stored = 0;
    for (tbListNode* node = points.GetHead(); node && states && stored < count; node = node->GetNext(), ++stored) {
        const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        StoredSpawnState& s = states[stored];
        s.index = uint16(stored);
        s.flag = point->GetFlag() ? 1 : 0;
        s.values[0] = point->GetKeptValue(0);
        s.values[1] = point->GetKeptValue(1);
    }
    g_sessionManager.SetRestartBuffer(states, stored * int32(sizeof(StoredSpawnState)));
    g_sessionManager.SetPendingReturnState(GetCurrentState());

    StoreMoneyBags();

    if (!m_checkpointByte) return;
    g_sessionManager.ClearRestartData();
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    int32 recorded = 0;
    for (tbListNode* node = points.GetHead(); node; node = node->GetNext()) {
        const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        if (point->GetType() != uint32(kTorchType) || point->GetPersistMode() == kPersist_Gone) continue;
        if (recorded >= SessionManager::kCheckpointTableSize) {
            // The session keeps ten checkpoints; the level's later torches start unlit.
            tbLog("gkEnv: the level has more than %d checkpoint torches; the later ones are not kept\n",
                  SessionManager::kCheckpointTableSize);
            break;
        }
        if (!hooks.storeCheckpointRecord) break;
        hooks.storeCheckpointRecord(point, recorded++);
    }
    g_sessionManager.SetCheckpointCount(recorded);
    g_sessionManager.SetRestartFlag(recorded > 0);
}

void gkEnv::StoreMoneyBags() {
    std::vector<KeptBag> bags;
    tbActor* actors[kMaxLiveBags];
    const uint32 found = FindActorsByType(kMaxLiveBags, actors, kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        const gkEnvMoneyBag* bag = dynamic_cast<const gkEnvMoneyBag*>(actors[i]);
        if (!bag || bag->IsTaken()) continue;
        bool kept = bag->GetIdentifier() == 0;
        for (int32 p = 0; p < kPlayerMax && !kept; ++p) {
            for (const tbActor* attachment : m_attachments[p]) kept = kept || (attachment && bag->BelongsTo(attachment));
        }
        if (!kept) continue;
        tbVector3 position = actors[i]->GetPosition();
        if (!bag->IsOnGround()) position.y -= kBagLift;
        bags.push_back({bag->GetIdentifier(), bag->GetValue(), int16(bag->GetKind()), position});
    }
    if (g_sessionManager.IsCoop()) {
        // Bags that wait in their spawn points were kept by the last restart already.
        for (tbListNode* node = m_pSpawnManager->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
            const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
            if (point->GetType() != uint32(kMoneyBagType) || point->IsSpawned() || point->IsRemoved()) continue;
            const tbVector3& creation = point->GetCreationVector();
            bags.push_back({int32(point->GetKeptValue(1)), int32(creation.x), int16(creation.y), point->GetPosition()});
        }
    }
    MergeSmallestBags(bags, size_t(kMaxStoredBags));
    StoredMoneyBag* records =
        bags.empty() ? nullptr : static_cast<StoredMoneyBag*>(std::malloc(sizeof(StoredMoneyBag) * bags.size()));
    if (!bags.empty() && !records) tbLog("gkEnv: no memory to keep %zu money bags\n", bags.size());
    const int32 count = records ? int32(bags.size()) : 0;
    for (int32 i = 0; i < count; ++i) {
        const KeptBag& bag = bags[size_t(i)];
        records[i] = StoredMoneyBag{bag.identifier, bag.value, bag.kind, bag.position.x, bag.position.y,
                                    bag.position.z, {0, 0}};
    }
    g_sessionManager.SetRestartBuffer2(records, count * int32(sizeof(StoredMoneyBag)));
}

void gkEnv::SetBossReward(int32 value, bool onlyFirst) {
    if (onlyFirst && IsCurrentLevelCompleted()) value = 0;
    g_sessionManager.GetLevelState().m_bossReward = value;
}

void gkEnv::ExitWithWhiteWipe() {
    ChangeWithTransitions(g_sessionManager.GetNextStateAfterStage(false), 20, 2.0f, 0.0f, 21, 3.0f, 1.0f,
                          kWhiteWipeColour);
}

void gkEnv::ExitToZovaScene(bool toGlade) {
    ChangeWithTransitions(toGlade ? GAMESTATE_ZVK_WORLD3_FAIRY_GLADE : GAMESTATE_ZVK_HOUSE, 20, toGlade ? 2.0f : 4.0f,
                          0.0f, 21, 4.0f, 0.0f, kWhiteColour);
}

bool gkEnv::AreAllCheckpointsBroken() const {
    tbSpawnPoint* torches[kMaxTorches] = {};
    const int32 count = m_pSpawnManager->FindSpawnPointsOfType(torches, kMaxTorches, kTorchType);
    for (int32 i = 0; i < count; ++i) {
        const tbSpawnPoint* torch = torches[i];
        if (torch->GetKeptValue(0) >= 0.0f && torch->GetPersistMode() != kPersist_Gone &&
            !torch->GetPropertyBool("UNBREAKABLE")) {
            return false;
        }
    }
    return count > 0;
}

bool gkEnv::AreAllCheckpointsBrokenNow() { return g_currentEnv && g_currentEnv->AreAllCheckpointsBroken(); }

void gkEnv::SetGuestCheckpointCount(int32 count) {
    m_checkpointByte = 0;
    CheckpointRecord& checkpoint = g_sessionManager.RefCheckpoint();
    checkpoint.m_order = count;
    checkpoint.m_word = count;
    for (int32 i = 0; i < count && i < SessionManager::kCheckpointTableSize; ++i) g_sessionManager.RefGuestCheckpoint(i) = 1;
}

// --- Collectables, money bags and item gifts -----------------------------------------------------

int32 gkEnv::GetCollectableLevelIndex() {
    const uint64 mask = GetCurrentLevelProgressMask();
    if (mask == 0) return -1;
    // The hubs (the village and the tower at 0x800000, the armorer at 0x1000000) number
    // nothing outside the king campaign.
    if (g_saveSlot.uPlayerType != kPlayerType_Zova && mask >= kFirstHubMask) return -1;
    return 63 - __builtin_clzll(mask);
}

bool gkEnv::IsTreasureHeld(const tbSpawnPoint& point) const {
    constexpr int32 kGroupCount = int32(sizeof(g_saveSlot.rRirozudoFlags) / sizeof(g_saveSlot.rRirozudoFlags[0]));
    const int32 id = point.GetPropertyInt("RIROZUDOID", -1);
    if (m_treasureGroup < 0 || m_treasureGroup >= kGroupCount) {
        tbLog("gkEnv: treasure group %d is not one of the slot's %d; treasure %d counts as not held\n",
              m_treasureGroup, kGroupCount, id);
        return false;
    }
    if (id < 0 || id >= 32) {
        tbLog("gkEnv: treasure id %d lies beyond the 32 of its group word; it counts as not held\n", id);
        return false;
    }
    return (g_saveSlot.rRirozudoFlags[m_treasureGroup] >> id) & 1u;
}

void gkEnv::AssignRirozudoIds() {
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool king = hero == kPlayerType_Zova;
    const bool gamePlus = g_saveSlot.uGameCompleteCount > 0;
    const int32 levelIndex = GetCollectableLevelIndex();
    uint32 coinType = 0;
    const char* coinName = nullptr;
    switch (hero) {
        case kPlayerType_Devove:
            coinType = 196;
            coinName = "devoveCoin";
            break;
        case kPlayerType_Devedid:
            coinType = 242;
            coinName = "devedidSkull";
            break;
        case kPlayerType_Zova:
            coinType = 269;
            coinName = "crownCoin";
            break;
        default: break;
    }
    const int32 laurels = g_sessionManager.GetHallOfLaurelsWord();
    auto held = [levelIndex](int32 number) {
        return levelIndex < SaveData::kStageCount && number >= 0 && number < 32 &&
               ((g_saveSlot.rStageCollectables[levelIndex] >> number) & 1u) != 0;
    };
    auto notGamePlus = [](const tbSpawnPoint* point) {
        return point->HasProperty("GAMEPLUS") && !point->GetPropertyBool("GAMEPLUS");
    };

    int32 running = 0;
    for (tbListNode* node = m_pSpawnManager->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
        tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        const uint32 type = point->GetType();
        if (type == 113 || type == 127 || type == 138) {
            point->SetPersistMode(kPersist_RoomRespawn);
        } else if (type == uint32(kTorchType)) {
            if (g_sessionManager.IsFlagSet(kFlag_NoTorches) || (gamePlus && notGamePlus(point))) {
                point->SetPersistMode(kPersist_Gone);
            }
        } else if (type == 174 && laurels != 1) {
            g_saveSlot.uGhostRoomsCleared = 0;
        } else if (InRange(int32(type), 201, 203) && laurels != 1) {
            point->SetKeptValue(1, 0.0f);
        } else {
            if (gamePlus && king && (type == 31 || type == 32) && notGamePlus(point)) point->SetPersistMode(kPersist_Gone);
            if (type == 137 && point->GetOwner() && point->HasProperty("RIROZUDOID") && IsTreasureHeld(*point)) {
                // Taken before: the treasure stays gone.
                point->SetPersistMode(kPersist_Gone);
                point->SetFlag(false);
            }
        }

        if (levelIndex >= 0) {
            if (coinType != 0 && type == coinType) {
                int32 number = running;
                if (king) {
                    const int32 order = point->GetPropertyInt("ORDER", 0);
                    if (order >= 1) number = order - 1;
                }
                point->SetKeptValue(0, f32(number));
                if (held(number)) point->SetKeptValue(1, 1.0f);
                ++running;
            } else if (type == 104 && coinName && point->HasProperty("FISH") &&
                       std::strcmp(point->GetProperty("FISH"), coinName) == 0) {
                point->SetKeptValue(0, f32(running));
                point->SetKeptValue(1, held(running) ? 1.0f : 0.0f);
                ++running;
            } else if (king && type == 20 && point->HasProperty("MERIT")) {
                ++running;
                if (held(running)) point->SetKeptValue(1, 1.0f);
            }
        }

        // What an owner gives out once it is opened is gone with it.
        if (tbSpawnPoint* owner = point->GetOwner(); owner && !point->GetFlag()) owner->SetReleasesContents(false);
    }
}

gkEnvPlayer* gkEnv::GetGiftReceiver() const {
    const gkEnv* screen = this;
    if (gkWorld::Exists() && gkWorld::GetInstance()->GetEnv()) screen = gkWorld::GetInstance()->GetEnv();
    return screen->GetPlayer(0);
}

void gkEnv::UpdateGift(f32 dt) {
    if (m_giftTimer <= 0.0f) return;
    m_giftTimer -= dt;
    if (m_giftTimer <= 0.0f) GiveItem(m_giftItem, m_giftExtra, m_giftValue, 0.0f);
}

void gkEnv::GiveItem(int32 itemId, int32 extra, int32 value, f32 delay) {
    m_giftItem = itemId;
    m_giftExtra = extra;
    m_giftValue = value;
    m_giftTimer = delay > 0.0f ? delay : 0.0f;
    if (delay > 0.0f) return;

    gkEnvPlayer* player = GetGiftReceiver();
    if (!player) {
        tbLog("gkEnv: item %d has no first player to go to; the gift is dropped\n", itemId);
        return;
    }
    tbActor* body = player->GetActor();
    const bool ticket = itemId == kItem_MealTicketA || itemId == kItem_MealTicketB;
    tbVector3 offset;
    player->GetItemOffset(&offset);
    if (ticket) offset += tbVector3(body->IsFacingLeft() ? 0.8f : -0.8f, -0.4f, 0.0f);
    const tbVector3 at = body->GetPosition() + offset;
    tbActor* actor = EntityFactory::CreateItemPickup(this, nullptr, itemId, at);
    gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actor);
    if (!pickup) {
        tbLog("gkEnv: no pickup of item %d could be made; the gift is dropped\n", itemId);
        delete actor;
        return;
    }
    pickup->SetValue(value);
    AddActor(actor);
    if (itemId == kItem_WithObject) pickup->SetExtra(extra);
    if (ticket) {
        if (body->IsFacingLeft()) actor->FlipFacing();
        if (extra >= 0 && extra < 32) {
            g_saveSlot.uMealTicketCollected |= 1u << extra;
        } else {
            tbLog("gkEnv: meal ticket %d lies beyond the 32 the slot records\n", extra);
        }
        pickup->SetHolder(player, at);
    } else {
        pickup->TryCollectBy(player);
    }
    player->PresentItem(itemId);
    PlayEffect(kGiftSound);
}

void gkEnv::CollectPickupsOfType446() {
    gkEnvPlayer* player = m_activePlayers[0];
    if (!player) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = FindActorsByType(kMaxFoundPickups, actors, kPickupType_King);
    for (uint32 i = 0; i < found; ++i) {
        if (gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i])) pickup->OnTouchedBy(player, true);
    }
}

void gkEnv::CollectPickupsOfType441(gkEnvPlayer* player) {
    if (!player || g_saveSlot.uPlayerType != kPlayerType_Zova || g_saveSlot.uGameCompleteCount == 0) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = FindActorsByType(kMaxFoundPickups, actors, kPickupType_KingGamePlus);
    for (uint32 i = 0; i < found; ++i) {
        gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i]);
        if (!pickup) continue;
        if (pickup->GetPickupState() == kPickupState_Held) {
            pickup->Detach();
        } else {
            pickup->OnTouchedBy(player, true);
        }
    }
}

void gkEnv::CollectMoneyBags(gkEnvPlayer* player) {
    if (!player) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = FindActorsByType(kMaxFoundPickups, actors, kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        if (gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i])) pickup->OnTouchedBy(player, true);
    }
}

void gkEnv::RemoveMoneyBags(int32 identifier, bool destroy) {
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = FindActorsByType(kMaxFoundPickups, actors, kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        gkEnvMoneyBag* bag = dynamic_cast<gkEnvMoneyBag*>(actors[i]);
        if (bag && (identifier < 0 || bag->GetIdentifier() == identifier)) bag->Vanish();
    }
    tbSpawnPoint* records[kMaxBagRecords] = {};
    const int32 count = m_pSpawnManager->FindSpawnPointsOfType(records, kMaxBagRecords, kMoneyBagType);
    for (int32 i = 0; i < count; ++i) {
        tbSpawnPoint* record = records[i];
        if (identifier >= 0 && int32(record->GetKeptValue(1)) != identifier) continue;
        if (record->IsSpawned()) continue;
        if (destroy) {
            tbSpawnManager::FreeSpawnPoint(record);
        } else {
            record->SetPersistMode(kPersist_Gone);
        }
    }
}

void gkEnv::FlagCollectables() {
    static constexpr int32 kTypes[] = {kMoneyBagType, 135, 137};
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = FindActorsByTypes(kMaxFoundPickups, actors, kTypes, TB_ARRAY_SIZE(kTypes));
    // Flag bit 0: they leave the screen at the end of its update.
    for (uint32 i = 0; i < found; ++i) actors[i]->SetFlag(tbActor::kFlag_DestroyPending);
}

void gkEnv::UpdateCardCountPrompt() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    const int32 cards = hooks.getCardCollectionCount ? hooks.getCardCollectionCount() : 0;
    if (g_saveSlot.uPlayerType != kPlayerType_Zova || (g_saveSlot.uDialogueFlags & kDialogue_CardPromptSeen) != 0 ||
        cards < kCardPromptCards || GetCurrentState() == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        m_cardPromptPending = 0;
        return;
    }
    gkEnvHud* hud = m_hud[0];
    if ((hud && hud->HasPromptOpen()) || !DialogueManager::GetInstance().IsFinished()) {
        m_cardPromptPending = 1;
        return;
    }
    m_cardPromptPending = 0;
    if (hud) hud->ShowItemInfoPrompt(kCardPrompt, kCardPromptDelay);
}

bool gkEnv::HasIntroPlayer() const {
    const tbPropertyList* properties = m_mode == kMode_Event ? GetLevel()->GetPropertyList() : nullptr;
    return properties && properties->Has("IntroPlayer");
}

tbActor* gkEnv::FindObjectByName(const char* name) {
    if (!name) return nullptr;
    tbActor* actors[kMaxNamedObjects];
    const uint32 found = FindActorsByType(kMaxNamedObjects, actors, kNpcType);
    for (uint32 i = 0; i < found; ++i) {
        const gkEnvNpc* npc = dynamic_cast<const gkEnvNpc*>(actors[i]);
        if (npc && npc->IsNamed(name)) return actors[i];
    }
    return nullptr;
}

// --- Layer swap, wobble and the world shift ------------------------------------------------------

void gkEnv::StartLayerSwap(bool active, bool restart, f32 duration) {
    m_layerSwap.Start(active, restart, duration, GetLayerManager(0));
}

void gkEnv::UpdateLayerSwap() { m_layerSwap.Update(m_frameDelta, GetLayerManager(0)); }

void gkEnv::SetLayerSwap(bool showMain, bool wobble) { m_layerSwap.Apply(showMain, wobble, GetLayerManager(0)); }

void gkEnv::ShiftWorld(const tbVector3& offset, tbActor* parent) {
    if (!parent) return;
    const int32 transformType = tbTransformComponent::GetStaticTypeId();
    tbListIterator it(parent->GetChildren());
    while (tbActor* actor = it.NextItem<tbActor>()) {
        if (m_viewOffsetCameraOnly && actor->HasFlag(kActorFlag_FixedOnCameraShift)) continue;
        tbTransformComponent* own = &actor->GetTransform();
        own->GetPositionRef() += offset;

        tbComponent* found[kMaxShiftTransforms];
        const uint32 count = actor->FindComponents(kMaxShiftTransforms, found, transformType);
        const tbTransformComponent* moved[kMaxShiftTransforms + 1];
        uint32 movedCount = 0;
        moved[movedCount++] = own;
        tbTransformFollowerComponent* followers[kMaxShiftTransforms];
        uint32 followerCount = 0;
        for (uint32 i = 0; i < count; ++i) {
            auto* transform = static_cast<tbTransformComponent*>(found[i]);
            if (auto* follower = dynamic_cast<tbTransformFollowerComponent*>(transform)) {
                followers[followerCount++] = follower;
            } else if (transform != own) {
                transform->GetPositionRef() += offset;
                moved[movedCount++] = transform;
            }
        }
        // A follower copies its target's position: moving the target moves it too.
        const tbTransformComponent* parents[kMaxShiftTransforms];
        uint32 parentCount = 0;
        for (uint32 i = 0; i < followerCount; ++i) {
            const tbTransformComponent* target = followers[i]->GetFollowTarget();
            if (!target) {
                followers[i]->GetPositionRef() += offset;
                continue;
            }
            bool known = false;
            for (uint32 m = 0; m < movedCount && !known; ++m) known = moved[m] == target;
            for (uint32 p = 0; p < parentCount && !known; ++p) known = parents[p] == target;
            if (known) continue;
            if (parentCount >= kMaxShiftTransforms) {
                TB_ASSERT_TEXT("transformCount < uMaxSize", "more than %u follower targets", kMaxShiftTransforms);
                break;
            }
            parents[parentCount++] = target;
        }
        const uint32 bodies = actor->FindComponents(kMaxShiftTransforms, found, tbPhysicsComponentBox2D::GetStaticTypeId());
        for (uint32 i = 0; i < bodies; ++i) {
            auto* body = static_cast<tbPhysicsComponentBox2D*>(found[i]);
            body->SetPosition(body->GetPosition() + offset);
        }
        for (uint32 i = 0; i < parentCount; ++i) const_cast<tbTransformComponent*>(parents[i])->GetPositionRef() += offset;
        actor->OffsetStoredPositions(offset);
        ShiftWorld(offset, actor);
    }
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
