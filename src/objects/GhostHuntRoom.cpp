#include "objects/GhostHuntRoom.h"

#include <cstdio>
#include <cstdlib>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/MuseumStage.h"
#include "framework/SessionManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kGhostHuntRoomTile = 1.6f;
constexpr int32 kSoundSlide = 200;
constexpr int32 kSoundLight = 250;
constexpr int32 kSoundFlicker = 386;
constexpr int32 kSoundEndA = 588;
constexpr int32 kSoundEndB = 326;
constexpr f32 kSlideShake = 5.0f, kSlideShakeTime = 0.25f;
constexpr f32 kStopMusicTime = 0.1f, kEndSoundTime = 0.2f;
constexpr int32 kLadderState = 33;
constexpr int32 kRestartFadeOut = kTransition_SidesOpen, kRestartFadeIn = kTransition_SidesClose;
/// The counter's next stage once the level ends.
constexpr int32 kSecondStage = 2, kLastStage = 7;

/// The spawn manager's count leaves out the points its filter answers true for: the guards
/// that do not appear.
bool IsHiddenGuard(const tbSpawnPoint* point) { return !MuseumStage::GuardAppears(point); }

}  // namespace

GhostHuntRoom::GhostHuntRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    for (int32 i = 0; i < kMaxLayers; ++i) m_layers[i] = m_collisionLayers[i] = -1;
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullModeFromSpawn();
    SetPosition(position);
    m_state.ForceState(kState_Dark);
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr)
        camera->GetBoundsAtPoint(m_room, position, true);

    const uint32 hash = spawnPoint ? spawnPoint->GetNameHash() : 0u;
    const char* index = spawnPoint ? spawnPoint->GetProperty("INDEX") : nullptr;
    if (!index || !spawnPoint->GetProperty("LAYER")) {
        tbLog("GhostHuntRoom %08x: no %s; the room is left out\n", hash, index ? "\"LAYER\"" : "\"INDEX\"");
        Remove(1);
        return;
    }
    m_roomIndex = spawnPoint->GetPropertyInt("INDEX", -1);
    if (m_roomIndex < 0 || m_roomIndex > kMaxRoomIndex) {
        tbLog("GhostHuntRoom %08x: \"INDEX\" %d is not a room of 0 to %d; the room is left out\n", hash, m_roomIndex,
              kMaxRoomIndex);
        Remove(1);
        return;
    }
    const uint32 hero = LevelObjectUtil::GetHeroType();
    if (m_roomIndex >= kFirstCampaignRooms && hero == kPlayerType_Gorvin) {
        Remove(13);
        return;
    }
    m_checkTimer = kFirstCheck;
    ReadLayers(spawnPoint);
    if (hero == kPlayerType_Gorvin) {
        if (const char* partnerName = spawnPoint->GetProperty("PARTNER")) {
            const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
            const tbSpawnPoint* partner = (screen && screen->GetSpawnManager())
                                              ? screen->GetSpawnManager()->FindSpawnPoint(partnerName)
                                              : nullptr;
            if (partner) {
                ReadLayers(partner);
            } else {
                tbLog("GhostHuntRoom %08x: no partner \"%s\"\n", hash, partnerName);
            }
        }
    }
    if (hero == kPlayerType_Zova) {
        m_state.ForceState(kState_Sealed);
        return;
    }
    SetLights(false);
    if ((g_saveSlot.uGhostRoomsCleared >> m_roomIndex) & 1u) {
        SetLights(true);
        m_state.ForceState(kState_Lit);
    }
}

GhostHuntRoom::~GhostHuntRoom() { RemoveComponent(&m_state); }

void GhostHuntRoom::Remove(uint32 persistMode) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(persistMode);
    SetFlag(kFlag_DestroyPending);
}

bool GhostHuntRoom::IsAlchemist() const { return LevelObjectUtil::GetHeroType() == kPlayerType_Devove; }

void GhostHuntRoom::ReadLayers(const tbSpawnPoint* point) {
    if (!point) return;
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (layers && !layers->IsSetup()) layers = nullptr;
    const tbLevel* level = env ? env->GetLevel() : nullptr;
    const uint32 hash = point->GetNameHash();
    char key[32];
    // Each family: the plain key, then its numbered keys up to the first one missing.
    auto each = [&](const char* base, const auto& use) {
        for (int32 i = 0; i <= kMaxNumberedKeys; ++i) {
            if (i == 0) {
                std::snprintf(key, sizeof(key), "%s", base);
            } else {
                std::snprintf(key, sizeof(key), "%s%d", base, i);
            }
            const char* text = point->GetProperty(key);
            if (!text) break;
            use(text);
        }
    };
    each("LAYER", [&](const char* name) {
        if (m_layerCount >= uint32(kMaxLayers)) {
            tbLog("GhostHuntRoom %08x: more than %d layers; \"%s\" is left out\n", hash, kMaxLayers, name);
            return;
        }
        const int32 found = layers ? layers->GetLayerIndex(name) : -1;
        if (found < 0) tbLog("GhostHuntRoom %08x: no layer \"%s\"\n", hash, name);
        m_layers[m_layerCount++] = found;
    });
    each("COLLISION_LAYER", [&](const char* name) {
        if (m_collisionLayerCount >= uint32(kMaxLayers)) {
            tbLog("GhostHuntRoom %08x: more than %d collision layers; \"%s\" is left out\n", hash, kMaxLayers, name);
            return;
        }
        const int32 found = level ? level->FindLayerIndex(name) : -1;
        if (found < 0) tbLog("GhostHuntRoom %08x: no collision layer \"%s\"\n", hash, name);
        m_collisionLayers[m_collisionLayerCount++] = found;
    });
    each("offset", [&](const char* text) {
        if (m_offsetCount >= uint32(kMaxLayers)) return;
        m_offsets[m_offsetCount++] = tbVector3(0.0f, f32(std::atof(text)) * kGhostHuntRoomTile, 0.0f);
    });
}

void GhostHuntRoom::SetLights(bool on) {
    m_lightsOn = on ? 1 : 0;
    ControllerLight::SetDefaultColor(on ? kLightOnColor : kLightOffColor, true);
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    for (uint32 i = 0; i < m_layerCount; ++i) {
        if (m_layers[i] < 0) continue;
        const bool first = (i % 4) < 2;
        const uint32 swap = (first == on) ? 1u : 0u;
        if (!layers->HasLayerPaletteSwap(m_layers[i], swap)) {
            // A layer drawn without its lit palette keeps the one it has.
            if (!m_swapLogged) {
                m_swapLogged = 1;
                tbLog("GhostHuntRoom: layer %d has no palette for its lights\n", m_layers[i]);
            }
            continue;
        }
        layers->SetLayerPaletteSwap(m_layers[i], swap);
    }
}

void GhostHuntRoom::ApplyEntryLights(bool on) {
    SetLights(IsAlchemist() ? !on : on);
    m_lightsOn = on ? 1 : 0;
}

bool GhostHuntRoom::IsCameraInRoom() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsPointInBoundsOverride(m_room.GetCenterRef());
}

int32 GhostHuntRoom::CountGhosts() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return 0;
    if (IsAlchemist() && m_state.GetState() == kState_Dark) {
        uint32 count = 0;
        for (uint32 type : kGuardTypes) count += spawns->CountSpawnPointsInBox(type, m_room, &IsHiddenGuard);
        if (g_sessionManager.GetMuseumStage() > kLateGhostStage)
            count += spawns->CountSpawnPointsInBox(kLateGhostType, m_room, nullptr);
        return int32(count);
    }
    return int32(spawns->CountSpawnPointsInBox(kGhostType, m_room, nullptr));
}

void GhostHuntRoom::UpdateGhostCheck(f32 dt) {
    m_countDone = 0;
    m_checkTimer -= dt;
    if (m_checkTimer > 0.0f || !IsCameraInRoom() || dt == 0.0f) return;
    m_countDone = CountGhosts() <= 0 ? 1 : 0;
    m_checkTimer = kCheckPeriod;
}

void GhostHuntRoom::StartSlides(bool sealing) {
    for (tbTween& slide : m_layerSlides) {
        slide.m_begin = sealing ? 0.0f : 1.0f;
        slide.m_change = sealing ? 1.0f : -1.0f;
        slide.Start(kSlideCurve, kSlideTime);
    }
}

void GhostHuntRoom::PlaceLayers() {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    const f32 dt = m_state.GetDeltaTime();
    for (uint32 i = 0; i < m_layerCount; ++i) {
        m_layerSlides[i].Update(dt);
        if (m_layers[i] < 0) continue;
        const tbVector3 offset = (i < m_offsetCount ? m_offsets[i] : tbVector3()) * m_layerSlides[i].m_value;
        layers->SetLayerOffset(m_layers[i], offset.x, offset.y, offset.z);
    }
}

void GhostHuntRoom::SetCollisionLayers(bool solid) {
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    for (uint32 i = 0; i < m_collisionLayerCount; ++i) {
        const int32 layer = m_collisionLayers[i];
        if (layer < 0) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
        const uint32 count = level->GetLayerBodyCount(layer);
        const uint32 category = solid ? level->GetLayerCategory(layer) : 0u;
        for (uint32 b = 0; bodies && b < count; ++b) {
            if (bodies[b]) bodies[b]->SetCollisionFilter(category, 0);
        }
    }
}

void GhostHuntRoom::Update(float dt) {
    if (IsDestroyPending()) return;
    if (IsAlchemist() && (dt == 0.0f || tbGameFlow::HasTransition()) && IsCameraInRoom()) {
        if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetGhostRoom(this);
        ControllerLight::SetColorAll(m_lightsOn ? kLightOnColor : kLightOffColor, kLightPriority);
    }
    tbActor::Update(dt);
}

void GhostHuntRoom::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Dark: ApplyEntryLights(false); break;
        case kState_Flicker:
            g_saveSlot.uGhostRoomsCleared |= 1u << m_roomIndex;
            if (IsAlchemist() && g_saveSlot.FirstMissingProgressBit() != 0) {
                PlayerUtil::SetInputEnabledAllActive(false);
                g_saveSlot.uProgressFlags |= kLevelEndProgressFlag;
            }
            m_flickerTimer = 0.0f;
            LevelObjectUtil::PlaySound(m_sound, kSoundFlicker);
            break;
        case kState_Sealed:
            StartSlides(true);
            SetCollisionLayers(true);
            break;
        case kState_Unsealing:
            StartSlides(false);
            SetCollisionLayers(false);
            break;
        case kState_Lit: ApplyEntryLights(true); break;
        default: break;
    }
}

void GhostHuntRoom::UpdateSealed() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        const f32 left = camera->GetBoundsOverride().GetMin().x;
        tbVector3 leftmost;
        PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
        if (PlayerUtil::GetPlayerActiveCount() > 0 && leftmost.x <= left + kEntranceReach) {
            if (gkWorld::Exists() && !gkWorld::GetInstance()->IsMusicPlaying(kSealedMusic)) {
                gkWorld::GetInstance()->PlayMusic(kSealedMusic);
            }
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::WalkActivePlayersTo(left + kWalkInDistance);
        } else {
            PlayerUtil::SetInputEnabledAllActive(true);
        }
    }
}

void GhostHuntRoom::UpdateLevelEnd() {
    if (!IsAlchemist() || g_saveSlot.FirstMissingProgressBit() == 0 || !IsCameraInRoom()) return;
    if (m_state.PassedTime(kStopMusicTime) && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (m_state.PassedTime(kEndSoundTime)) {
        LevelObjectUtil::PlaySound(m_sound, kSoundEndA);
        LevelObjectUtil::PlaySound(m_sound, kSoundEndB);
    }
    bool ready = true;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        if (player->GetPlayerState() == kLadderState) player->StartFalling();
        player->SetInputEnabled(false);
        player->StartCelebrate(false, 0.0f, false);
        if (!player->IsDeathOrCelebrationDone(kCelebrateReady)) ready = false;
    }
    if (!ready) return;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_dialogueShown) {
        m_dialogueShown = 1;
        dialogue.ShowDialogue(kLevelEndDialogue, true, false);
    }
    if (!m_campaignSoundPlayed && PlayerUtil::GetPlayerActiveCount() > 0) {
        m_campaignSoundPlayed = 1;
        if (gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0)) first->PlayCampaignSound();
    }
    // The stage counter moves on once, with the one restart it asks for.
    if (!m_restartRequested && dialogue.IsFinished() && PlayerUtil::AllCelebrationsDone(kCelebrateDone)) {
        m_restartRequested = 1;
        g_sessionManager.SetMuseumStage(g_sessionManager.GetMuseumStage() >= kSecondStage ? kLastStage : kSecondStage);
        tbGameFlow::ChangeState(tbGameFlow::GetState(), kRestartFadeOut, kRestartFadeIn);
    }
}

void GhostHuntRoom::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Dark:
            UpdateGhostCheck(dt);
            if (m_countDone) m_state.SetState(kState_Flicker);
            break;
        case kState_Flicker: {
            const f32 period = IsAlchemist() ? kAlchemistFlickerTime : kFlickerTime;
            m_flickerTimer -= dt;
            if (m_flickerTimer <= 0.0f) {
                // Ever faster as the lights come on.
                m_flickerTimer = kFlickerStep - (t / period) * kFlickerSpeedUp;
                SetLights(!m_lightsOn);
            }
            if (t >= period) {
                LevelObjectUtil::PlaySound(m_sound, kSoundLight);
                m_state.SetState(kState_Lit);
            }
            break;
        }
        case kState_Sealed:
            UpdateSealed();
            PlaceLayers();
            if (m_state.PassedTime(kSlideTime)) {
                LevelObjectUtil::PlaySound(m_sound, kSoundSlide);
                LevelObjectUtil::ShakeCamera(GetEnv(), kSlideShake, kSlideShakeTime);
            }
            UpdateGhostCheck(dt);
            if (m_countDone) m_state.SetState(kState_Unsealing);
            break;
        case kState_Unsealing:
            PlaceLayers();
            if (m_state.PassedTime(kSlideTime)) {
                LevelObjectUtil::PlaySound(m_sound, kSoundSlide);
                LevelObjectUtil::ShakeCamera(GetEnv(), kSlideShake, kSlideShakeTime);
            }
            if (t >= kSlideTime) m_state.SetState(kState_Unsealed);
            break;
        case kState_Lit: UpdateLevelEnd(); break;
        default: break;
    }
}
