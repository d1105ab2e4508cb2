#include "cutscenes/CinemaEventZovaFlybyStart.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinNPC.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/LightningArea.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "npc/ShipBardBehavior.h"
#include "npc/ShipWheelBehavior.h"
#include "objects/BreakBlock.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipBow.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kZfsScene = "CinemaEventZovaFlybyStart";
constexpr const char* kZfsShopLayers[] = {"FSHOP_PF", "FSHOP_MG", "FSHOP_BG"};
constexpr int32 kZfsShopLayerCount = 3;
constexpr uint32 kZfsRiseCurve = 2;
constexpr f32 kZfsRiseTime = 5.0f;
constexpr f32 kZfsQuakeAt = 1.0f, kZfsQuakeBase = 0.8f, kZfsQuakeLow = 0.5f, kZfsQuakeRange = 3.5f;
constexpr uint32 kZfsQuakeCurve = 40;
constexpr f32 kZfsQuakeTime = 7.0f, kZfsCameraRise = 65.6f, kZfsState0Time = 5.2f;
constexpr f32 kZfsShake1 = 8.0f, kZfsShake1Time = 1.5f;
constexpr f32 kZfsFlashFor = 0.5f, kZfsArrivalShake = 40.0f, kZfsArrivalShakeTime = 0.4f;
constexpr tbVector3 kZfsArrivalOffset(10.0f, 12.0f, 0.0f);
constexpr int32 kZfsHesmalinVariant = 0;
constexpr int32 kZfsHelmsmanAlarm = 6, kZfsHelmsmanDuck = 7, kZfsHelmsmanFlee = 8;
constexpr f32 kZfsDuckAt = 0.75f, kZfsState2Time = 1.6f;
constexpr f32 kZfsShake3 = 20.0f, kZfsShake3Time = 1.0f;
constexpr uint32 kZfsBlockSearch = 120;
constexpr int32 kZfsBlockCull = 5;
constexpr uint32 kZfsPersist = 1;
constexpr f32 kZfsBlockSpreadX = 60.0f, kZfsBlockBaseX = -30.0f, kZfsBlockBaseY = 20.0f, kZfsBlockSpreadY = 40.0f;
constexpr uint32 kZfsPanCurve = 40, kZfsGlideCurve = 0;
constexpr f32 kZfsPanTime = 23.0f, kZfsPan = 153.6f, kZfsGlideTime = 2.8f, kZfsGlide = 62.4f;
constexpr f32 kZfsPanFrom = 1.5f, kZfsLaughAt = 1.0f, kZfsIdleAt = 2.0f, kZfsHesmalinDepth = -10.0f;
constexpr const char* kZfsFogLayer = "fog2";
constexpr f32 kZfsState4Wait = 1.0f;
constexpr f32 kZfsWamselIntro = 2.0f, kZfsWamselLaugh = 2.8f, kZfsBardAt = 6.0f, kZfsRainAllAt = 16.0f;
constexpr int32 kZfsBardState = 7;
constexpr f32 kZfsSlideAt = 11.15f, kZfsSlideShake = 30.0f, kZfsSlideShakeTime = 0.5f, kZfsFallAt = 11.8f;
constexpr f32 kZfsShake5 = 10.0f, kZfsShake5Time = 0.4f, kZfsGoneAt = 0.8f, kZfsState5Time = 1.2f;
constexpr int32 kZfsHesmalinShot = 3, kZfsHesmalinBurst = 6;
constexpr f32 kZfsFallX = 5.0f, kZfsFallY = -35.0f, kZfsSlideSpeed = 16.0f;
constexpr f32 kZfsHatDepth = -13.5f, kZfsShopDepthShift = -12.0f;
constexpr int32 kZfsFadeOut = kTransition_WipeRightOpen, kZfsFadeIn = kTransition_WipeLeftClose;
constexpr f32 kZfsCardHouseHold = 0.3f;
constexpr int32 kZfsLightPriority = 5;

bool s_zfsToldBard = false, s_zfsToldHelmsman = false;

tbLayerManager* ZfsLayers(gkEnv* env) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

}  // namespace

CinemaEventZovaFlybyStart::CinemaEventZovaFlybyStart(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    m_stateMachine.SetState(0);
}

CinemaEventZovaFlybyStart::~CinemaEventZovaFlybyStart() = default;

int32 CinemaEventZovaFlybyStart::HelmsmanBehaviorTypeId() { return ShipWheelBehavior::GetStaticTypeId(); }

HesmalinNPC* CinemaEventZovaFlybyStart::GetHesmalin() const { return static_cast<HesmalinNPC*>(m_hesmalin.Get()); }

void CinemaEventZovaFlybyStart::SetRainLayerVisible(int32 index, bool visible) {
    tbLayerManager* layers = ZfsLayers(m_env);
    if (!layers || index < 0 || index >= kRainLayers) return;
    char name[16];
    std::snprintf(name, sizeof(name), "BGSpaceRain%d", int(index + 1));
    const int32 layer = layers->GetLayerIndex(name);
    if (layer >= 0) layers->SetLayerVisible(layer, visible);
}

void CinemaEventZovaFlybyStart::PlaceCamera() {
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 d = m_cameraEnd - m_cameraStart;
    const tbVector3 p(m_cameraStart.x + d.x * m_panTween.m_value, m_cameraStart.y + d.y * m_riseTween.m_value,
                      m_cameraStart.z + d.z * m_panTween.m_value);
    camera->SetPosition(p);
    camera->SetDesiredPosition(p);
}

void CinemaEventZovaFlybyStart::RequestHelmsman(int32 state) {
    NPCEntity* helmsman = CinemaCast::FindNpc(m_env, "helmsman");
    auto* behaviour =
        helmsman ? static_cast<ShipWheelBehavior*>(helmsman->FindComponent(HelmsmanBehaviorTypeId())) : nullptr;
    if (!behaviour) {
        CinemaCast::NoteMissing(s_zfsToldHelmsman, kZfsScene, "helmsman");
        return;
    }
    behaviour->GetStateMachine().SetState(state);
}

void CinemaEventZovaFlybyStart::SetFlash(bool on) {
    if (!LightningArea::HasAreaList()) return;
    if (LightningArea* area = LightningArea::GetFirst()) area->SetFlash(on);
}

void CinemaEventZovaFlybyStart::EnterKingState(int32 state) {
    HesmalinNPC* hesmalin = GetHesmalin();
    switch (state) {
        case 0:
            m_riseTween.Start(kZfsRiseCurve, kZfsRiseTime);
            for (int32 i = 0; i < kRainLayers; ++i) SetRainLayerVisible(i, false);
            break;
        case 1: CinemaCast::Shake(m_env, kZfsShake1, kZfsShake1Time); break;
        case 2:
            if (hesmalin) hesmalin->RequestState(kZfsHesmalinShot);
            break;
        case 3: {
            CinemaCast::Shake(m_env, kZfsShake3, kZfsShake3Time);
            tbActor* blocks[kZfsBlockSearch];
            const uint32 n = m_env ? m_env->FindActorsByType(kZfsBlockSearch, blocks, BreakBlock::kTypeKey) : 0;
            for (uint32 i = 0; i < n; ++i) {
                auto* block = dynamic_cast<BreakBlock*>(blocks[i]);
                if (!block) continue;
                if (tbSpawnPoint* point = block->GetSpawnPoint()) point->SetPersistMode(kZfsPersist);
                block->SetCullMode(kZfsBlockCull);
                block->Hit(kZfsBlockSpreadX * tbRandom::Unit() + kZfsBlockBaseX,
                           kZfsBlockBaseY + kZfsBlockSpreadY * tbRandom::Unit(), 0.0f);
            }
            // The broken bow goes with the blast.
            tbActor* bows[kZfsBlockSearch];
            const uint32 bowCount = m_env ? m_env->FindActorsByType(kZfsBlockSearch, bows, AirshipBow::kTypeKey) : 0;
            for (uint32 i = 0; i < bowCount; ++i) {
                if (auto* bow = dynamic_cast<AirshipBow*>(bows[i])) bow->SetShown(false);
            }
            RequestHelmsman(kZfsHelmsmanFlee);
            m_panTween.Start(kZfsPanCurve, kZfsPanTime);
            if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) {
                m_cameraStart = camera->GetPosition();
                m_cameraEnd = m_cameraStart - tbVector3(kZfsPan, 0.0f, 0.0f);
                camera->SetIgnoreBounds(true);
            }
            m_glideTween.Start(kZfsGlideCurve, kZfsGlideTime);
            if (hesmalin) {
                m_glideStart = hesmalin->GetPosition();
                m_glideEnd = m_glideStart + tbVector3(kZfsGlide, 0.0f, 0.0f);
            }
            break;
        }
        case 4: m_state4Timer = kZfsState4Wait; break;
        case 5:
            CinemaCast::Shake(m_env, kZfsShake5, kZfsShake5Time);
            if (hesmalin) hesmalin->RequestState(kZfsHesmalinBurst);
            break;
        case 6:
            tbGameFlow::SetStepwiseChange(true);
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            tbGameFlow::ChangeState(GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, kZfsFadeOut, kZfsFadeIn, -1.0f, -1.0f,
                                    kZfsCardHouseHold);
            break;
        default: break;
    }
}

void CinemaEventZovaFlybyStart::UpdateColours(f32 t, f32 dt) {
    m_colourTimer -= dt;
    if (m_colourTimer <= 0.0f && m_colourSteps < kColourSteps) {
        m_colourTimer += kColourStepTime;
        ++m_colourSteps;
        if (tbLayerManager* layers = ZfsLayers(m_env)) {
            const int32 sky = layers->GetLayerIndex("BG");
            if (sky >= 0) {
                layers->SetLayerVisible(sky, true);
                if (layers->HasLayerPaletteSwap(sky, uint32(m_colourSteps)))
                    layers->SetLayerPaletteSwap(sky, uint32(m_colourSteps));
            }
        }
        ControllerLight::SetColorAll(LerpColor(kSkyStart, kSkyEnd, f32(m_colourSteps) / f32(kColourSteps)),
                                     kZfsLightPriority);
    }
    if (t <= kRainFrom) return;
    ControllerLight::SetColorAll(kSkyEnd, kZfsLightPriority);
    m_rainTimer -= dt;
    if (m_rainTimer <= 0.0f) {
        m_rainTimer += kRainStepTime;
        ++m_rainCount;
        SetRainLayerVisible(m_rainCount < kRainLayers ? m_rainCount : kRainLayers - 1, true);
    }
}

void CinemaEventZovaFlybyStart::UpdateHatShop(f32 dt) {
    if (!(m_fall || m_slide) || !(g_saveSlot.uMapEncounterFlags & kHatShopFlag)) return;
    tbVector3 step = m_fall ? tbVector3(kZfsFallX * dt, kZfsFallY * dt, 0.0f) : tbVector3();
    if (m_slide && m_slideDistance < kSlideDistance) {
        step.x += kZfsSlideSpeed * dt;
        m_slideDistance += step.x;
        if (m_slideDistance >= kSlideDistance) step.x = 0.0f;
    }
    m_hatOffset += step;
    if (NPCEntity* hat = CinemaCast::FindNpc(m_env, "hat")) {
        hat->SetPosition(hat->GetPosition() + step);
        hat->Update(0.0f);
        if (tbAnimComponent* anim = CinemaCast::AnimOf(hat))
            anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kZfsHatDepth));
    }
    tbLayerManager* layers = ZfsLayers(m_env);
    if (!layers) return;
    for (int32 i = 0; i < kZfsShopLayerCount; ++i) {
        const int32 layer = layers->GetLayerIndex(kZfsShopLayers[i]);
        if (layer < 0) continue;
        layers->SetLayerOffset(layer, m_hatOffset.x, m_hatOffset.y, m_hatOffset.z);
        layers->SetLayerDepth(layer, m_shopDepths[i] + kZfsShopDepthShift);
    }
}

void CinemaEventZovaFlybyStart::UpdateKingState(int32 state) {
    const f32 dt = StateDt();
    const f32 t = TimeInState();
    HesmalinNPC* hesmalin = GetHesmalin();
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const bool hatShop = (g_saveSlot.uMapEncounterFlags & kHatShopFlag) != 0;
    switch (state) {
        case 0: UpdateQuake(t, dt, camera, hatShop); break;
        case 1: UpdateArrival(t, dt, hesmalin); break;
        case 2:
            SetFlash(false);
            if (PassedStateTime(kZfsDuckAt)) RequestHelmsman(kZfsHelmsmanDuck);
            if (PassedStateTime(kZfsState2Time)) m_stateMachine.SetState(3);
            break;
        case 3: UpdatePan(t, dt, hesmalin); break;
        case 4: UpdateLaughter(dt, hesmalin, hatShop); break;
        case 5:
            SetFlash(t < kZfsFlashFor);
            if (PassedStateTime(kZfsGoneAt)) {
                CinemaCast::Shake(m_env, kZfsShake5, kZfsShake5Time);
                if (hesmalin) hesmalin->SetFlag(tbActor::kFlag_DestroyPending);
            }
            if (PassedStateTime(kZfsState5Time)) m_stateMachine.SetState(6);
            break;
        default: break;
    }
    UpdateHatShop(dt);
}

// The ship quakes and the camera rises over it, the hat shop shown when the map showed it.
void CinemaEventZovaFlybyStart::UpdateQuake(f32 t, f32 dt, tbGameCamera* camera, bool hatShop) {
    if (PassedStateTime(kZfsQuakeAt)) {
        if (camera) m_quake = camera->AddShake(kZfsQuakeBase, -1.0f);
        m_quakeTween.Start(kZfsQuakeCurve, kZfsQuakeTime);
        if (tbLayerManager* layers = ZfsLayers(m_env)) {
            for (int32 i = 0; i < kZfsShopLayerCount; ++i) {
                const int32 layer = layers->GetLayerIndex(kZfsShopLayers[i]);
                if (layer < 0) continue;
                layers->SetLayerVisible(layer, hatShop);
                m_shopDepths[i] = layers->GetLayerDepth(layer);
            }
        }
        if (camera) {
            m_cameraStart = camera->GetPosition();
            m_cameraEnd = m_cameraStart + tbVector3(0.0f, kZfsCameraRise, 0.0f);
            camera->SetFollowTargets(false);
        }
    }
    if (t > kZfsQuakeAt) {
        m_riseTween.Update(dt);
        PlaceCamera();
    }
    if (m_quake && camera && camera->GetShakeCount() > 0) {
        m_quakeTween.Update(dt);
        m_quake->SetMagnitude(kZfsQuakeLow + kZfsQuakeRange * m_quakeTween.m_value);
    }
    UpdateColours(t, dt);
    After(kZfsState0Time, 1);
}

// A flash, and the hesmalin rises out of the storm by the boat with a shake.
void CinemaEventZovaFlybyStart::UpdateArrival(f32 t, f32 dt, HesmalinNPC* hesmalin) {
    m_riseTween.Update(dt);
    PlaceCamera();
    if (t < kZfsFlashFor) SetFlash(true);
    if (t > 0.0f && !hesmalin && m_env) {
        CinemaCast::Shake(m_env, kZfsArrivalShake, kZfsArrivalShakeTime);
        bool found = false;
        const tbVector3 at = CinemaCast::GetMarker(m_env, "boat_idle", &found) + kZfsArrivalOffset;
        auto* arrival = new HesmalinNPC(m_env, at, kZfsHesmalinVariant);
        arrival->FaceLeftward();
        m_env->AddActor(arrival);
        m_hesmalin.Set(arrival);
        RequestHelmsman(kZfsHelmsmanAlarm);
    }
    if (t >= kZfsFlashFor) {
        ControllerLight::SetColorAll(kSkyEnd, kZfsLightPriority);
        m_stateMachine.SetState(2);
    }
}

// The camera pans the ship after her glide; once she idles the helmsman leaves and the fog lifts.
void CinemaEventZovaFlybyStart::UpdatePan(f32 t, f32 dt, HesmalinNPC* hesmalin) {
    if (t > kZfsPanFrom) {
        m_panTween.Update(dt);
        PlaceCamera();
        m_glideTween.Update(dt);
        if (hesmalin) hesmalin->SetHomeX(m_glideStart.x + (m_glideEnd.x - m_glideStart.x) * m_glideTween.m_value);
    }
    if (PassedStateTime(kZfsLaughAt) && hesmalin) hesmalin->PlaySequence("laugh", -1);
    if (PassedStateTime(kZfsIdleAt)) {
        if (hesmalin) {
            hesmalin->PlaySequence("idle", -1);
            if (tbAnimComponent* anim = CinemaCast::AnimOf(hesmalin))
                anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kZfsHesmalinDepth));
        }
        m_stateMachine.SetState(4);
        if (NPCEntity* helmsman = CinemaCast::FindNpc(m_env, "helmsman")) {
            if (tbSpawnPoint* point = helmsman->GetSpawnPoint()) point->SetPersistMode(kZfsPersist);
            helmsman->SetFlag(tbActor::kFlag_DestroyPending);
        }
        if (tbLayerManager* layers = ZfsLayers(m_env)) {
            const int32 fog = layers->GetLayerIndex(kZfsFogLayer);
            if (fog >= 0) {
                layers->SetLayerFlag(fog, 0);
                layers->SetLayerVisible(fog, false);
                layers->RequestRebuild();
            }
        }
    }
}

// She settles at her end mark laughing with the wamsel while the hat shop slides, things fall, the
// bard plays and the rain spreads.
void CinemaEventZovaFlybyStart::UpdateLaughter(f32 dt, HesmalinNPC* hesmalin, bool hatShop) {
    m_glideTween.Update(dt);
    if (hesmalin) {
        if (!m_glideTween.IsDone()) {
            hesmalin->SetHomeX(m_glideStart.x + (m_glideEnd.x - m_glideStart.x) * m_glideTween.m_value);
        } else {
            hesmalin->PlaceAt(CinemaCast::GetMarker(m_env, "hesmalin_end"));
            hesmalin->FaceRightward();
            hesmalin->PlaySequence("laugh", -1, 1.0f, false);
        }
    }
    if (PassedStateTime(kZfsWamselIntro))
        CinemaCast::Play(CinemaCast::FindNpc(m_env, "wamsel"), "laughIntro", 1, 1.0f, true);
    if (PassedStateTime(kZfsWamselLaugh)) CinemaCast::Play(CinemaCast::FindNpc(m_env, "wamsel"), "laugh", -1);
    if (hatShop && PassedStateTime(kZfsSlideAt)) {
        CinemaCast::Shake(m_env, kZfsSlideShake, kZfsSlideShakeTime);
        m_slide = true;
    }
    if (PassedStateTime(kZfsFallAt)) m_fall = true;
    if (PassedStateTime(kZfsBardAt)) {
        NPCEntity* bard = CinemaCast::FindNpc(m_env, "bard");
        auto* behaviour = bard ? bard->FindComponent<ShipBardBehavior>() : nullptr;
        if (behaviour) {
            behaviour->GetStateMachine().SetState(kZfsBardState);
        } else {
            CinemaCast::NoteMissing(s_zfsToldBard, kZfsScene, "bard");
        }
    }
    if (PassedStateTime(kZfsRainAllAt)) {
        for (int32 i = 1; i < kRainLayers; ++i) SetRainLayerVisible(i, true);
    }
    m_panTween.Update(dt);
    PlaceCamera();
    if (m_panTween.IsDone()) {
        m_state4Timer -= dt;
        if (m_state4Timer <= 0.0f) m_stateMachine.SetState(5);
    }
}
