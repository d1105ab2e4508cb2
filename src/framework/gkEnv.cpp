#include "framework/gkEnv.h"

#include <algorithm>
#include <cmath>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AchievementCounterComponent.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/EnemyHitPoint.h"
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
#include "framework/gkEnvCarrier.h"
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
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbAchievements.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

gkEnv* g_currentEnv = nullptr;
const tbVector3 gkEnv::kCheckpointRespawnOffset(-0.6f, 0.0f, 0.0f);
// The king's second progress word records the staged mirror beaten (the mirror boss sets it);
// the first records its fight reached.
constexpr uint64 kMirrorBeatenProgress = uint64(0x80u) << 32;
constexpr uint64 kMirrorReachedProgress = 0x40000000ull;
void (*gkEnv::s_releasePasserbyTable)() = nullptr;

namespace {

// Session modifier flags this screen reads.
constexpr int32 kFlag_QuickPlay = 188;
constexpr int32 kFlag_Fast = 189;
constexpr int32 kFlag_Faster = 190;
constexpr int32 kFlag_NoSoftCategories = 170;
constexpr int32 kgkEnvFlag_DemoMode = 233;
constexpr int32 kFlag_TimedRun = 266;
constexpr int32 kFlag_RandomRelic = 99;
constexpr int32 kFlag_RandomArmor = 100;

/// The entity type key of every hero.
constexpr int32 kgkEnvPlayerTypeKey = 1;
constexpr int32 kPlayerState_EnterOffscreen = 37;
constexpr int32 kPlayerState_EnterJumpIn = 38;
constexpr int32 kPlayerState_RoomEntry = 89;
constexpr int32 kPlayerState_AirshipArrival = 164;
constexpr uint32 kDialogueNightVisit = 0x80000u;
/// A joining first player moves a kept checkpoint to just below his feet; without one he
/// records his own this far down and to the left of where he stands.
constexpr f32 kgkEnvCheckpointBelowFeet = 1.4007499f;
constexpr f32 kgkEnvStartCheckpointOffset = 1.4f;
constexpr uint64 kProgressNightVisit = 0x800000ull;
constexpr uint32 kLavaLeftFlag = 0x4000u;
constexpr uint32 kLavaRightFlag = 0x2000u;
constexpr uint32 kLavaMiddleFlag = 0x800u;
constexpr f32 kLavaLeftEdge = 545.4f;
constexpr f32 kLavaRightEdge = 548.6f;

bool gkEnvInRange(int32 value, int32 first, int32 last) { return value >= first && value <= last; }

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
            *colour = hero == kPlayerType_Zova
                          ? row.colour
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
        // The airship takes the colour of the level its hub shows behind it.
        case LevelLightRow::kRule_Airship: {
            const gkLevelHooks& hooks = gkLevelHooks::Get();
            const int32 backdrop = hooks.getAirshipBackdropState ? hooks.getAirshipBackdropState() : 0;
            const LevelLightRow* sky = backdrop != row.state ? LevelLightTable::Find(backdrop) : nullptr;
            return sky && sky->rule != LevelLightRow::kRule_Airship && LightColorOfRow(*sky, colour);
        }
        default: return false;
    }
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

gkEnv::gkEnv(int32 mode) : m_mode(mode), m_carrierNode(this) {
    if (gkLevelHooks::Get().resetLayerTriggers) gkLevelHooks::Get().resetLayerTriggers();
    if (gkLevelHooks::Get().resetAirshipHubEvent) gkLevelHooks::Get().resetAirshipHubEvent();
    g_currentEnv = this;
    g_lastEnemyHitPoint = tbVector3();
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
            state == GAMESTATE_ZVK_AIRSHIP ||
            gkEnvInRange(state, GAMESTATE_ZVK_BALLOON_PLAINS, GAMESTATE_ZVK_BALLOON_TOWER)) {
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
    if (tbGameFlow::GetState() != GAMESTATE_HALL_OF_LAURELS) g_sessionManager.SetMuseumStage(0);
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
    if (s_releasePasserbyTable) s_releasePasserbyTable();
    // Objects that outlive the screen must not keep a pointer to it.
    while (tbListNode* node = m_postTransformObjects.GetHead())
        RemovePostTransformObject(node->Get<gkPostTransformObject>());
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
    // The battle manager keeps its fighters too: one deleted here must not be read by it again.
    if (m_pBattleManager && player) m_pBattleManager->OnPlayerRemoved(player);
    if (m_pChallengeManager && player) m_pChallengeManager->OnPlayerRemoved(player);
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
    if (m_pChallengeManager) m_pChallengeManager->OnPlayerRemoved(player);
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

void gkEnv::BeforeActors() {
    // Every computer in a match decides from the same picture of it: the one the screen shows,
    // as a person at the pad does. A brain thinking inside its own fighter's update would see
    // what the fighters before it in the walk started this very frame, and those after it would
    // always answer one frame sooner.
    if (!m_pBattleManager) return;
    for (gkEnvPlayer* fighter : m_pPlayer) {
        tbActor* actor = fighter ? fighter->GetActor() : nullptr;
        const f32 step = actor ? ActorStep(*actor) : -1.0f;
        if (step >= 0.0f) fighter->ThinkBeforeActors(step);
    }
}

void gkEnv::ApplyViewOffset() {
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
}

void gkEnv::RunQueuedFighterSteps() {
    for (gkEnvPlayer*& fighter : m_fighterQueue) {
        gkEnvPlayer* queued = fighter;
        fighter = nullptr;
        if (queued) queued->RunDeferredFighterStep();
    }
}

void gkEnv::ApplyLayerHides() {
    if (tbLayerManager* layers = GetLayerManager(0)) {
        const int32 count = layers->IsSetup() ? int32(layers->GetLayerCount()) : 0;
        for (int32 i = 0; i < kLayerHideCount && i < count; ++i) {
            if (m_layerHide[i]) layers->SetLayerVisible(i, false);
        }
    }
}

void gkEnv::UpdateFreezeAndSlowMotion(f32 previousScaled) {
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
    if (m_hideTimer > 0.0f) m_hideTimer = std::max(0.0f, m_hideTimer - m_unscaledDelta);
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
}

void gkEnv::Update(float dt) {
    ClearBlockSounds();
    m_paletteClock -= kPaletteClockRate * dt;
    m_previousViewOffset = m_viewOffset;
    ApplyViewOffset();
    m_collectables.UpdateGift(dt);

    RunQueuedFighterSteps();

    ApplyLayerHides();

    if (m_stageClearRequested && (!tbAchievements::Exists() || tbAchievements::GetInstance()->GetQueuedCount() == 0)) {
        CompleteStage();
    }
    m_levelEnd.UpdateRestartRequest();

    const f32 previousScaled = m_scaledDelta;
    ScaleDelta(dt);

    if (m_stopMusicRequested) {
        TB_ASSERT(gkWorld::Exists(), "s_singleton");
        if (gkWorld::Exists() && gkWorld::GetInstance()->HasMusic()) {
            gkWorld::GetInstance()->StopMusic();
            m_stopMusicRequested = 0;
        }
    }

    UpdateFreezeAndSlowMotion(previousScaled);
    if (m_collectables.IsCardCountPromptPending()) m_collectables.UpdateCardCountPrompt();
    m_collectables.UpdateCardsLeftNotice();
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
    m_rooms.UpdateRooms(m_scaledDelta);
    if (!m_rooms.IsRoomTransitionRunning() && !m_rooms.IsTransitionFrame()) AdvanceTilePhases();

    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.Update(m_scaledDelta);
    if (m_dialogueWait && dialogue.IsFinished()) {
        m_dialogueWait = 0;
        PlayerUtil::SetInputEnabledAllActive(true);
    }

    if (m_overlayOn) m_overlayTime += m_scaledDelta;

    if (m_pCombatEnv) m_pCombatEnv->UpdateDebugDraw(m_scaledDelta);
    HoldIntroBannerForEntry();
    if (m_pIntroBanner && m_pIntroBanner->IsDone()) RemoveIntroBanner();
    for (gkEnvHud* hud : m_hud) {
        if (hud) hud->Update(m_scaledDelta);
    }
    CheckLastPlayerDeath();
}

void gkEnv::SetOverlayState(bool on, bool reset) {
    m_overlayOn = on ? 1 : 0;
    if (reset) m_overlayTime = 0.0f;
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
        if (dead && !entering && m_pChallengeManager) m_pChallengeManager->ShowFailure();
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
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, kTransition_Cut, kTransition_WipeRightClose, -1.0f, -1.0f,
                                0.0f);
    } else if (first->WantsReturnToMap()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_WipeBottomOpen, kTransition_WipeTopClose, -1.0f,
                                -1.0f, 0.0f);
    } else {
        OnLastPlayerDied(false);
    }
}

// --- Level load and player placement --------------------------------------------------------------

bool gkEnv::LoadLevel(const char* path) {
    const uint8 variant = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_levelVariant;
    tbLevel* level = GetLevel();
    level->SetVariant(variant);
    TB_ASSERT(m_pSpawnManager, "m_pSpawnManager");
    if (!m_pSpawnManager) return false;
    m_pSpawnManager->SetVariant(variant);
    const bool loaded = level->Load(path, m_pPhysicsWorld);
    if (!loaded) tbLog("Level \"%s\" did not load; the screen has no level\n", path);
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
            if (camera &&
                m_pSpawnManager->GetMarkerPosition("alt_cam").y > g_sessionManager.GetPlayerRecord(0).m_keptFloat) {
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
               !checkpointHere && !g_sessionManager.IsFlagSet(kgkEnvFlag_DemoMode)) {
        startAt("locket_start");
    } else if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_HOUSE &&
               previous == GAMESTATE_ZVK_WORLD3_FAIRY_GLADE && !checkpointHere) {
        startAt("zova_bed");
    }

    if (m_mode == kMode_Challenge && m_pChallengeManager) {
        m_pChallengeManager->LoadRules(m_pSpawnManager, level);
        const gkLevelHooks& hooks = gkLevelHooks::Get();
        if (!m_pIntroBanner && m_entryKind != kEntry_LevelExit && hooks.createTextBanner) {
            m_pIntroBanner = hooks.createTextBanner(m_pChallengeManager->GetIntroText());
            if (m_pIntroBanner) AddComponent(m_pIntroBanner, true);
        }
    }
    if (m_mode == kMode_Battle) ApplyBattleArena();
    return loaded;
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
            const uint32 flag =
                x < kLavaLeftEdge ? kLavaLeftFlag : (x > kLavaRightEdge ? kLavaRightFlag : kLavaMiddleFlag);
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
        const bool dig =
            type == 112 || (type == 13 && !point->HasProperty("DIGTHROUGH") && !point->HasProperty("DIGTHROUGHFLOOR"));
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
        tbSpawnPoint* point =
            m_pSpawnManager->AddSpawnPoint(tbSpawnPointDef(kMoneyBagType)
                                               .At(tbVector3(bag.x, bag.y, bag.z))
                                               .Creation(tbVector3(f32(bag.value), f32(bag.kind), 0.0f), 0.0f)
                                               .Persist(2)
                                               .Name(uint32(bag.identifier)));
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
    bool intro = PlaceEnteringPlayer(player, index, ResumesAtCheckpoint(state, hero));
    if (m_mode == kMode_Event || m_mode == kMode_Encounter || m_mode == kMode_Challenge || m_mode == kMode_PassBy)
        intro = false;
    if (state == GAMESTATE_PLAINS && (hero == kPlayerType_Devove || (g_saveSlot.uProgressFlags & 1) != 0))
        intro = false;

    AddHudFor(player, intro);

    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (intro && !m_pIntroBanner && hooks.createTitleBanner) {
        m_pIntroBanner = hooks.createTitleBanner(nullptr);
        if (m_pIntroBanner) AddComponent(m_pIntroBanner, true);
    }
    if (index == 0) ApplyStartCheats(player);
    if (m_mode == kMode_Challenge && m_pChallengeManager) {
        m_pChallengeManager->ApplyToPlayer(player);
        if (index == 0 && m_hud[0]) {
            m_pChallengeManager->SetHUD(m_hud[0]);
            m_hud[0]->SetChallengeManager(m_pChallengeManager);
        }
    }
    if (index == 0 && hero == kPlayerType_Zova && state == GAMESTATE_ZVK_ENCOUNTER_DEVEDID) EnterMirrorLevel(player);
    MoveCameraTo(actor->GetPosition());
    g_sessionManager.SetCheckpointWord(kEntry_FirstJoin);

    if (g_sessionManager.IsFlagSet(kgkEnvFlag_DemoMode)) {
        if (hero == kPlayerType_Devove && state != GAMESTATE_PLAINS && state != GAMESTATE_VILLAGE) {
            g_saveSlot.uDialogueFlags |= kDialogueNightVisit;
        }
        if (m_mode != kMode_Challenge) HeroTypeDefs::ApplyDemoLoadout(player, hero, intro);
        if (m_hud[0]) m_hud[0]->EnterDemoDisplay();
    }
}

bool gkEnv::ResumesAtCheckpoint(int32 state, uint32 hero) {
    bool resume = (hero == kPlayerType_Devove && state == GAMESTATE_VILLAGE &&
                   (g_saveSlot.uDialogueFlags & kDialogueNightVisit) != 0) ||
                  (hero == kPlayerType_Devedid && state == GAMESTATE_TOWER_HUB);
    if (g_sessionManager.IsFlagSet(kFlag_TimedRun) && !g_sessionManager.IsCheckpointSet()) {
        SetCheckpointToTorch(1, false, false);
        resume = true;
    }
    return resume;
}

bool gkEnv::PlaceEnteringPlayer(gkEnvPlayer* player, int32 index, bool resume) {
    const bool stageOrEvent = m_mode == kMode_Stage || m_mode == kMode_Event;
    if (m_entryKind == kEntry_LevelExit) {
        player->TakeCarriedValues(g_sessionManager.GetPlayerRecord(0));
        return false;
    }
    if ((m_entryKind == kEntry_Restart || resume) && stageOrEvent && g_sessionManager.IsCheckpointSet()) {
        if (m_checkpointByte) {
            CheckpointRecord checkpoint;
            g_sessionManager.CopyCheckpoint(&checkpoint);
            player->RespawnAtCheckpoint(checkpoint);
            if (m_hud[0]) m_hud[0]->Refresh();
        }
        return false;
    }
    if (index != 0) return true;
    const tbVector3 position = player->GetActor()->GetPosition();
    if (!m_checkpointByte && g_sessionManager.IsCheckpointSet()) {
        CheckpointRecord checkpoint = g_sessionManager.GetCheckpoint();
        checkpoint.m_position = position - tbVector3(0.0f, kgkEnvCheckpointBelowFeet, 0.0f);
        g_sessionManager.SetCheckpoint(checkpoint);
    } else {
        RecordCheckpoint(position - tbVector3(kgkEnvStartCheckpointOffset, kgkEnvStartCheckpointOffset, 0.0f), -1, -1);
    }
    return true;
}

void gkEnv::EnterMirrorLevel(gkEnvPlayer* player) {
    // A developer's addition: entered from the developer menu with its scene selector set, the
    // king comes as one who has beaten the staged mirror, so the duel can be reached at once.
    if (g_sessionManager.GetDevSceneSelector() != 0) {
        g_saveSlot.uProgressFlags |= kMirrorReachedProgress | kMirrorBeatenProgress;
    }
    // The staged mirror plays once: a king who has beaten it comes back to the plain duel in the
    // level's other room.
    if ((g_saveSlot.uProgressFlags & kMirrorBeatenProgress) != 0 && m_pSpawnManager &&
        m_pSpawnManager->FindMarker("duel_start") && m_pSpawnManager->FindMarker("player_start")) {
        // Moved by the gap between the two starts, the hero keeps his height over the floor.
        const tbVector3 shift =
            m_pSpawnManager->GetMarkerPosition("duel_start") - m_pSpawnManager->GetMarkerPosition("player_start");
        player->SetPosition(player->GetActor()->GetPosition() + shift, false);
    }
}

void gkEnv::ApplyStartCheats(gkEnvPlayer* player) {
    SaveData& slot = g_saveSlot;
    if (g_sessionManager.IsFlagSet(kFlag_RandomRelic)) {
        int32 first = 1, last = 10;
        if (slot.uPlayerType == kPlayerType_Zova) {
            first = 25, last = 34;
        } else if (slot.uPlayerType == kPlayerType_Devedid) {
            first = 13, last = 23;
        }
        const int32 relic = first + int32(tbRandom::Next() % uint32(last - first + 1));
        slot.uSubWeaponCollected = uint64(1) << relic;
        player->SetSubWeapon(relic, false, false, false);
    }
    if (g_sessionManager.IsFlagSet(kFlag_RandomArmor)) {
        const int32 armor = int32(tbRandom::Next() % 7u);
        slot.uArmorCollected = armor > 0 ? 1u << (armor - 1) : 0u;
        player->SetArmor(armor);
    }
    // The first money flag set gives its amount.
    static const struct {
        int32 flag;
        int32 money;
    } kStartMoney[] = {{87, 100}, {88, 500}, {89, 1000}, {90, 2000}, {91, 10000}};
    for (const auto& row : kStartMoney) {
        if (!g_sessionManager.IsFlagSet(row.flag)) continue;
        player->GiveMoney(row.money);
        break;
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
    bool introDisplay = IsHudIntroShown(state, hero);
    (void)introAllowed;
    PlaceArrival(player, state, hero);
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

bool gkEnv::IsHudIntroShown(int32 state, uint32 hero) const {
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
    if (hero == kPlayerType_Devedid &&
        (state == GAMESTATE_TOWER_HUB || gkEnvInRange(state, GAMESTATE_SEPIA_INTRO, GAMESTATE_SEPIA_POST))) {
        introDisplay = false;
    }
    if (hero == kPlayerType_Zova &&
        (state == GAMESTATE_ZVK_AIRSHIP || state == GAMESTATE_ZVK_HOUSE ||
         (state == GAMESTATE_ZVK_WORLD1_PLAINS_1 && (g_saveSlot.uProgressFlags & 1) == 0))) {
        introDisplay = false;
    }
    if (hero != kPlayerType_Zova && state == GAMESTATE_PLAINS && (g_saveSlot.uProgressFlags & 1) == 0)
        introDisplay = false;
    return introDisplay;
}

void gkEnv::PlaceArrival(gkEnvPlayer* player, int32 state, uint32 hero) {
    tbActor* actor = player->GetActor();
    if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_AIRSHIP &&
        tbGameFlow::GetPreviousState() == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        const tbVector3 at = m_pSpawnManager->GetMarkerPosition("cardia_gone") + tbVector3(0.0f, 1.41f, 0.0f);
        player->PlaceAtRespawnPoint(at, false);
        actor->Update(0.0f);
        player->RequestPlayerState(kPlayerState_AirshipArrival);
    }
    const int32 marker = g_sessionManager.GetEntryMarker();
    const bool armorer =
        hero == kPlayerType_Devove && state == GAMESTATE_ARMORER && (g_saveSlot.uDialogueFlags & 0x20000000u) != 0;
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

// --- View offset -------------------------------------------------------------------------------

void gkEnv::SetViewOffset(f32 x, f32 y, f32 z, bool cameraOnly) {
    m_viewOffset = tbVector3(x, y, z);
    m_viewOffsetCameraOnly = cameraOnly;
}

// --- Level components, physics step and intro banner --------------------------------------------

void gkEnv::CreateLevelComponents() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.createCountdownTimer)
        m_pCountdownTimer = hooks.createCountdownTimer(GetLevel(), GetLayerManager(0), "pf_timer");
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
    const bool wrapping = ScreenWrapArea::AnyActive();
    if (wrapping) ScreenWrapArea::WrapActors(env->GetRootActor());
    if (!env->m_pCombatEnv) return;
    if (wrapping) env->m_pCombatEnv->RefreshWrapOffsets();
    env->m_pCombatEnv->ResolveManual();
}

void gkEnv::SetTransitionCarrier(gkEnvCarrier* carrier) {
    m_transitionCarrier = carrier;
    if (carrier) m_rooms.SetRoomTransitionsEnabled(true);
}

void gkEnv::SetCarrierPlatform(tbActor* platform, tbList* links) {
    m_carrierNode.Unlink();
    m_carrierPlatform = platform;
    if (platform && links) links->PushBack(&m_carrierNode);
}

void gkEnv::HoldIntroBannerForEntry() {
    if (!m_pIntroBanner) return;
    for (gkEnvPlayer* player : m_pPlayer) {
        if (!player) continue;
        const int32 state = player->GetPlayerState();
        if (state == kPlayerState_EnterOffscreen || state == kPlayerState_EnterJumpIn) {
            m_pIntroBanner->KeepWaiting();
            return;
        }
    }
}

void gkEnv::SuppressIntroBanner() {
    if (m_pIntroBanner) m_pIntroBanner->Suppress();
}

void gkEnv::ReplaceBanner(gkEnvBanner* banner) {
    RemoveIntroBanner();
    m_pIntroBanner = banner;
    if (banner) AddComponent(banner, true);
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
        if (!owner || owner->GetTypeKey() == kgkEnvPlayerTypeKey) return;
        const int32 cull = owner->GetCullMode();
        if (cull == 0 || cull == 1 || cull == 6) object->PostTransformUpdate(0.0f);
    });
}

namespace {

/// Actors with this flag stay where they are when the view moves for the camera alone.
constexpr uint32 kActorFlag_FixedOnCameraShift = 6;
constexpr uint32 kMaxShiftTransforms = 256;

}  // namespace

int32 gkEnv::GetCurrentState() { return tbGameFlow::GetState(); }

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
        const uint32 bodies =
            actor->FindComponents(kMaxShiftTransforms, found, tbPhysicsComponentBox2D::GetStaticTypeId());
        for (uint32 i = 0; i < bodies; ++i) {
            auto* body = static_cast<tbPhysicsComponentBox2D*>(found[i]);
            body->SetPosition(body->GetPosition() + offset);
        }
        for (uint32 i = 0; i < parentCount; ++i)
            const_cast<tbTransformComponent*>(parents[i])->GetPositionRef() += offset;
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

bool gkEnv::ShowLayer(const char* name, bool shown) {
    tbLayerManager* layers = GetLayerManager(0);
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0) return false;
    layers->SetLayerVisible(index, shown);
    return true;
}

bool gkEnv::SetLayerPaletteByName(const char* name, int32 palette) {
    tbLayerManager* layers = GetLayerManager(0);
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 || !PaletteManager::Exists()) return false;
    layers->SetLayerPalette(index, PaletteManager::GetInstance()->GetPalette(palette, true));
    return true;
}
