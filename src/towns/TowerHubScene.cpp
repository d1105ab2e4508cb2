#include "towns/TowerHubScene.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "core/tbList.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningArea.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbActorComponent.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kHubLocketMarker = "locket_start";
constexpr const char* kHubHesmalinMarker = "hesmalin_spawn";
constexpr const char* kHubTowerFallMarker = "tower_fall";
constexpr const char* kHubCometBundle = "effects/comet.anb";
constexpr const char* kHubRivalBundle = "NPCs/darkRirirActor.anb";
constexpr const char* kHubAcolyteBundle = "NPCs/darkAcolyte.anb";
constexpr const char* kHubIntroLine = "Tower_Hesmalin_intro_01";
constexpr const char* kHubFallLineRival = "towerFall_02";
constexpr const char* kHubFallLineAcolyte = "towerFall_01";
const tbVector3 kHubLocketOffset(0.0f, 0.00075f, 0.0f);
const tbVector3 kHubCometOffset(8.0f, 1.8f, 0.0f);
const tbVector3 kHubFallMove(0.0f, -4.79925f, 0.0f);
const tbVector3 kHubApparitionEffectOffset(0.0f, 2.4f, 0.0f);

// The comet.
constexpr f32 kHubCometStart = 28.75f;
constexpr f32 kHubCometAchievementTime = 30.0f;
constexpr f32 kHubCometSpeed = 32.0f;
constexpr f32 kHubCometTravel = 17.6f;
constexpr int32 kHubLocketSepiaState = 122;

// The intro.
constexpr int32 kHubArrivalState = 123;
constexpr f32 kHubArrivalControl = 1.0f;
constexpr f32 kHubArrivalDone = 3.0f;
constexpr f32 kHubFlashPhase = 0.5f;
constexpr f32 kHubApparitionAt = 0.2f;
constexpr f32 kHubApparitionEnd = 1.75f;
constexpr f32 kHubVanishGone = 0.8f;
constexpr f32 kHubVanishEnd = 1.5f;
constexpr int32 kHubThunderSound = 410;
constexpr int32 kHubPlayerStartleSound = 326;
constexpr int32 kHubStartleEffect = 12;
constexpr int32 kHubStartleState = 51;
constexpr int32 kHubMusic = 13;

// The tower fall.
constexpr f32 kHubWalkDistance = 12.8f;
constexpr f32 kHubWalkSpeed = 8.0f;
constexpr uint32 kHubWalkCurve = 6;
constexpr f32 kHubWalkTime = 2.5f;
constexpr uint8 kHubTrailCopies = 3;

constexpr int32 kEncounter_Knight = 102;
constexpr int32 kEncounter_Rival = 105;

bool TowerDialogueFinished() { return DialogueManager::GetInstance().IsFinished(); }

tbActor* HubActorOf(tbActorComponent* c) { return c ? static_cast<tbActor*>(c->GetOwner()) : nullptr; }

}  // namespace

TowerHubScene::TowerHubScene(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 unused)
    : tbActor(env, spawnPoint), m_state(this) {
    (void)unused;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.SetState(kState_Idle);
    PlayerUtil::SetNoDeathDropAll(true);

    const int32 previous = tbGameFlow::GetPreviousState();
    if ((!(SaveManager::GetSaveSlot().uProgressFlags & kProgress_IntroSeen) && previous == GAMESTATE_PLAINS) ||
        g_sessionManager.GetDevSceneSelector() == kDevSelect_Intro)
        m_state.SetState(kState_IntroWait);

    const tbVector3 locket = Marker(kHubLocketMarker) + kHubLocketOffset;
    CheckpointRecord checkpoint{};
    g_sessionManager.CopyCheckpoint(&checkpoint);
    if (previous == GAMESTATE_MENU_DEATHTALLY && checkpoint.m_position.x == locket.x &&
        checkpoint.m_position.y == locket.y && checkpoint.m_position.z == locket.z)
        m_state.SetState(kState_TowerFall);
}

TowerHubScene::~TowerHubScene() { RemoveComponent(&m_state); }

bool TowerHubScene::IsRivalWalker() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool towerClosed =
        slot.CountProgressFlags(kStageMask, 0) < kStageCount || !(slot.uDialogueFlags & kDialogue_TowerUnlocked);
    return towerClosed && (slot.uDialogueFlags & kDialogue_RivalSeen);
}

int32 TowerHubScene::ChooseBossScene(bool rivalHolds, int32 gameState, int32 selector, uint64 progressFlags,
                                     uint32 dialogueFlags) {
    if (rivalHolds || gameState == GAMESTATE_CHALLENGE_DARKRIRIRDDVK) return kBoss_Rival;
    if (selector == kBoss_Rival) return kBoss_Rival;
    if (selector == kBoss_Radar) return kBoss_Radar;
    const bool allStages = (progressFlags & kStageMask) == kStageMask;
    if (selector == kBoss_Knight || (!(dialogueFlags & kDialogue_KnightScene) && allStages)) return kBoss_Knight;
    return kBoss_None;
}

int32 TowerHubScene::GetTowerEncounter() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    // Before the level loads the mirror's spawn point is not there to say whether the rival
    // holds the acolyte.
    switch (ChooseBossScene(false, GAMESTATE_TOWER_HUB, g_sessionManager.GetDevSceneSelector(), slot.uProgressFlags,
                            slot.uDialogueFlags)) {
        case kBoss_Knight: return kEncounter_Knight;
        case kBoss_Rival: return kEncounter_Rival;
        default: return -1;
    }
}

TowerHubScene::ApparitionHooks& TowerHubScene::Apparition() {
    static ApparitionHooks s_hooks;
    return s_hooks;
}

void TowerHubScene::InstallHooks() {
    AssetManager::PreloadHooks hooks = AssetManager::GetPreloadHooks();
    hooks.getTowerEncounter = &TowerHubScene::GetTowerEncounter;
    AssetManager::SetPreloadHooks(hooks);
}

tbVector3 TowerHubScene::Marker(const char* name) const {
    gkEnv* env = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    return spawns ? spawns->GetMarkerPosition(name) : tbVector3();
}

// --- Lightning -------------------------------------------------------------------------------------

void TowerHubScene::ResetLightning() {
    LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr;
    if (!area) return;
    area->SetFlash(false);
    area->m_longFlash = 0;
    area->m_flicker = 0;
}

void TowerHubScene::FlickerLightning() {
    if (LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr) area->m_flicker = 1;
}

// --- The comet -----------------------------------------------------------------------------------

void TowerHubScene::UpdateComet() {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        const int32 state = player->GetPlayerState();
        if (state != DaveravEruzar::kState_LocketRest && state != kHubLocketSepiaState) continue;
        const f32 t = player->GetTimeInState();
        if (t > kHubCometStart && !m_comet) {
            m_cometSepia = state == kHubLocketSepiaState;
            const tbVector3 start = Marker(kHubHesmalinMarker) + kHubCometOffset;
            m_comet = ObjectUtil::SpawnSimpleActor(GetEnv(), start, kHubCometBundle);
            tbActor* comet = HubActorOf(m_comet);
            m_cometRef.Set(comet);
            m_comet->PlayAnim(m_cometSepia ? "introSepia" : "intro", 1, 1.0f);
            m_comet->SetSpeed(kHubCometSpeed);
            comet->FaceLeft();
            comet->SetCullMode(kCull_OutsideActive);
            m_comet->MoveTo(start.x - kHubCometTravel, start.y, start.z);
        } else if (t > kHubCometAchievementTime) {
            if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kCometAchievement, 0.0f, false);
        }
    }
    if (m_comet && !m_cometRef.Get()) m_comet = nullptr;
    if (!m_comet) return;
    tbAnimComponent* anim = m_comet->GetAnim();
    if (!anim || anim->GetLoopsRemaining() != 0) return;
    const bool sepia = m_cometSepia;
    if (anim->IsPlaying(sepia ? "introSepia" : "intro")) {
        m_comet->PlayAnim(sepia ? "idleSepia" : "idle", 1, 1.0f);
    } else if (anim->IsPlaying(sepia ? "idleSepia" : "idle")) {
        tbVector3 v = m_comet->GetVelocity();
        v.x = 0.0f;
        m_comet->SetVelocity(v);
        m_comet->PlayAnim(sepia ? "outroSepia" : "outro", 1, 1.0f);
    } else if (anim->IsPlaying(sepia ? "outroSepia" : "outro")) {
        if (tbActor* comet = m_cometRef.Get()) comet->SetFlag(kFlag_DestroyPending);
        m_cometRef.Set(nullptr);
        m_comet = nullptr;
    }
}

// --- States --------------------------------------------------------------------------------------

void TowerHubScene::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Apparition:
            LevelObjectUtil::ShakeCamera(GetEnv(), 8.0f, 1.5f);
            LevelObjectUtil::PlaySound(m_sound, kHubThunderSound);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            break;
        case kState_Dialogue: DialogueManager::GetInstance().ShowDialogue(kHubIntroLine, true, false); break;
        case kState_Vanish:
            LevelObjectUtil::ShakeCamera(GetEnv(), 5.0f, 0.4f);
            if (m_hesmalin && Apparition().vanish) Apparition().vanish(m_hesmalin);
            LevelObjectUtil::PlaySound(m_sound, kHubThunderSound);
            break;
        case kState_TowerFall: EnterTowerFall(); break;
        default: break;
    }
}

void TowerHubScene::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Idle: UpdateComet(); break;
        case kState_IntroWait: {
            UpdateComet();
            if (!m_lightningDone && LightningArea::HasAreaList() && LightningArea::GetFirst()) {
                ResetLightning();
                m_lightningDone = true;
            }
            const int32 count = PlayerUtil::GetPlayerActiveCount();
            for (int32 i = 0; i < count; ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (!player || player->GetPlayerState() != kHubArrivalState) continue;
                const f32 pt = player->GetTimeInState();
                if (pt > kHubArrivalControl) PlayerUtil::SetInputEnabledAllActive(true);
                if (pt > kHubArrivalDone) m_state.SetState(kState_Apparition);
            }
            break;
        }
        case kState_Apparition:
            if (t < kHubFlashPhase) {
                FlickerLightning();
                if (!m_hesmalin && t > kHubApparitionAt) {
                    LevelObjectUtil::ShakeCamera(GetEnv(), 40.0f, 0.4f);
                    const f32 faceX = PlayerUtil::GetPlayerActiveCount() > 0
                                          ? PlayerUtil::GetPlayerActiveEntity(0)->GetPosition().x
                                          : GetPosition().x;
                    if (Apparition().spawn) {
                        m_hesmalin = Apparition().spawn(GetEnv(), Marker(kHubHesmalinMarker), faceX, this);
                    } else {
                        static bool s_told = false;
                        tbLogOnce(
                            s_told,
                            "TowerHubScene: no maker of the hesmalin's apparition is installed; she does not appear\n");
                    }
                }
            } else {
                ResetLightning();
            }
            if (m_state.PassedTime(kHubApparitionAt)) {
                const int32 count = PlayerUtil::GetPlayerActiveCount();
                for (int32 i = 0; i < count; ++i) {
                    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                    tbActor* actor = player ? player->GetActor() : nullptr;
                    if (!actor) continue;
                    if (auto* hero = dynamic_cast<Player*>(actor)) {
                        hero->PlaySound(kHubPlayerStartleSound);
                        hero->ResetGravity();
                    }
                    if (auto* effect = new (std::nothrow) AnimEffect(
                            GetEnv(), actor->GetPosition() + kHubApparitionEffectOffset, kHubStartleEffect, false))
                        GetEnv()->AddActor(effect);
                    player->RequestPlayerState(kHubStartleState);
                }
            }
            if (t > kHubApparitionEnd) m_state.SetState(kState_Dialogue);
            break;
        case kState_Dialogue:
            if (TowerDialogueFinished()) m_state.SetState(kState_Vanish);
            break;
        case kState_Vanish:
            if (t < kHubFlashPhase)
                FlickerLightning();
            else
                ResetLightning();
            if (m_state.PassedTime(kHubVanishGone)) {
                LevelObjectUtil::ShakeCamera(GetEnv(), 10.0f, 0.4f);
                if (m_hesmalin) m_hesmalin->SetFlag(kFlag_DestroyPending);
                m_hesmalin = nullptr;
            }
            if (t > kHubVanishEnd) {
                SaveManager::GetSaveSlot().uProgressFlags |= kProgress_IntroSeen;
                g_saveManager.Save(true);
                PlayerUtil::SetInputEnabledAllActive(true);
                if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kHubMusic);
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_TowerFall: UpdateTowerFall(dt); break;
        default: break;
    }
}

// --- The tower fall ------------------------------------------------------------------------------

void TowerHubScene::EnterTowerFall() {
    const bool rival = IsRivalWalker();
    DialogueManager::GetInstance().ShowDialogue(rival ? kHubFallLineRival : kHubFallLineAcolyte, true, false);
    m_walking = false;
    m_walker = ObjectUtil::SpawnSimpleActor(GetEnv(), Marker(kHubTowerFallMarker),
                                            rival ? kHubRivalBundle : kHubAcolyteBundle);
    tbActor* walker = HubActorOf(m_walker);
    m_walker->PlayAnim("idle", -1, 1.0f);
    walker->FaceLeft();
    walker->SetCullMode(kCull_OutsideActive);
    m_walkerRef.Set(walker);
    m_walkerTrail = nullptr;
    if (rival && m_walker->GetAnim()) {
        m_walkerTrail = new (std::nothrow) AnimTrailComponent(m_walker->GetAnim(), kHubRivalBundle, "teleport");
        if (m_walkerTrail) {
            m_walkerTrail->SetEnabled(false);
            walker->AddComponent(m_walkerTrail, true);
        }
    }
    PlayerUtil::SetAllActiveIdle(true);
    PlayerUtil::MoveAllActiveBy(kHubFallMove.x, kHubFallMove.y, kHubFallMove.z);
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::FaceAllActiveRight();
}

void TowerHubScene::StartWalking() {
    tbActor* walker = m_walkerRef.Get();
    m_walking = true;
    m_walkStart = walker->GetPosition();
    m_walker->PlayAnim("walk", -1, 1.0f);
    if (!m_walkerTrail) {
        m_walker->MoveTo(m_walkStart.x + kHubWalkDistance, m_walkStart.y, m_walkStart.z);
    } else {
        walker->FaceRight();
        m_walker->PlayAnim("teleport", -1, 1.0f);
        m_walkerTrail->SetEnabled(true);
        m_walkerTrail->PlayAnim("teleport");
        m_walkerTrail->SetCopyCount(kHubTrailCopies);
        m_walkTween.Start(kHubWalkCurve, kHubWalkTime);
    }
    m_walker->SetSpeed(kHubWalkSpeed);
    PlayerUtil::SetInputEnabledAllActive(true);
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || player->GetCharacterType() != DaveravEruzar::kHeroType) continue;
        auto* reaper = dynamic_cast<DaveravEruzar*>(player->GetActor());
        if (!reaper) continue;
        if (reaper->HasFancyArmor())
            if (AnimTrailComponent* trail = reaper->GetBlinkTrail()) trail->SetEnabled(true);
        reaper->SetMusicRestart(true);
    }
}

void TowerHubScene::UpdateTowerFall(f32 dt) {
    if (!m_walking) {
        if (!m_walkerRef.Get()) {
            m_walker = nullptr;
            m_walkerTrail = nullptr;
            m_state.SetState(kState_Idle);
            return;
        }
        if (TowerDialogueFinished()) StartWalking();
        return;
    }
    if (!m_walkerRef.Get()) {
        m_walker = nullptr;
        m_walkerTrail = nullptr;
        m_state.SetState(kState_Idle);
        return;
    }
    if (m_walkerTrail) {
        m_walkTween.Update(dt);
        m_walkerRef.Get()->SetPosition(m_walkStart + tbVector3(kHubWalkDistance, 0.0f, 0.0f) * m_walkTween.m_value);
    }
}
