#include "effects/LightningArea.h"

#include <cmath>
#include <cstdio>

#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/SaveRecord.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

tbList* LightningArea::s_areaList = nullptr;

namespace {

constexpr f32 kLightningAreaPixelsToHalfUnits = 0.05f;
constexpr f32 kDisabledFlicker = 0.05f;
constexpr f32 kLightningAreaFlickerStep = 0.05f;
constexpr f32 kLongFlicker = 0.3f;
constexpr f32 kStrikeFlicker = 0.01f;
constexpr f32 kDarkWaitMin = 1.3f, kDarkWaitMax = 1.8f;
constexpr f32 kLastDarkWaitMax = 0.25f;
constexpr f32 kSeriesFlashMin = 0.3f, kSeriesFlashMax = 0.35f;
constexpr f32 kStartFlash = 0.7f;
constexpr f32 kFlashCap = 0.43f;
constexpr f32 kOffScreenGrace = 0.4f;
constexpr uint32 kSeriesMax = 3;

constexpr uint32 kWhiteAdd = 0x00ffffffu;
constexpr uint32 kLightningAreaReducedFlashing = 1u;
constexpr int32 kLightningAreaSoundScene = 0;

}  // namespace

LightningArea::LightningArea(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnRecord), m_state(this), m_areaNode(this) {
    SetTypeKey(kEntityType);
    AddComponent(&m_state, false);
    m_shape = tbShape(position, std::fabs(size.x) * kLightningAreaPixelsToHalfUnits,
                      std::fabs(size.y) * kLightningAreaPixelsToHalfUnits,
                      std::fabs(size.z) * kLightningAreaPixelsToHalfUnits);
    AddComponent(&m_sound, false);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    for (int32 i = 0; i < kMaxLayers; ++i) m_blackLayers[i] = m_whiteLayers[i] = -1;
    ReadLayers(spawnRecord, "BLACKLAYER", m_blackLayers);
    ReadLayers(spawnRecord, "WHITELAYER", m_whiteLayers);
    auto has = [spawnRecord](const char* key) { return spawnRecord && spawnRecord->HasProperty(key); };
    if (has("DISABLE")) {
        m_flickerTimer = kDisabledFlicker;
        m_state.SetState(kState_Disabled);
        m_dark = 0;
    } else {
        m_state.SetState(kState_Idle);
    }
    if (has("BLACKRIGHT")) m_blackRight = 1;
    if (has("BLACKLEFT")) m_blackLeft = 1;
    if (has("NOSTARTSTRIKE")) m_startStrike = 0;
    if (has("ALWAYSDARK")) {
        m_startStrike = 0;
        m_alwaysDark = 1;
    }
    if (!s_areaList) s_areaList = new tbList();
    s_areaList->PushBack(&m_areaNode);
}

LightningArea::~LightningArea() {
    if (!IsCameraOnBlackSide()) {
        SetDark(false);
        if (GetEnv() && GetEnv()->GetLayerManager(0))
            ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kLightPriority);
        m_dark = 0;
        ClearWhiteAdd();
    }
    m_areaNode.Unlink();
    if (s_areaList && s_areaList->IsEmpty()) {
        delete s_areaList;
        s_areaList = nullptr;
    }
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void LightningArea::ReadLayers(tbSpawnPoint* spawnRecord, const char* key, int32* slots) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!spawnRecord || !layers) return;
    if (const char* name = spawnRecord->GetProperty(key)) slots[0] = layers->GetLayerIndex(name);
    for (int32 i = 1;; ++i) {
        char numbered[32];
        std::snprintf(numbered, sizeof(numbered), "%s%d", key, i);
        const char* name = spawnRecord->GetProperty(numbered);
        if (!name) break;
        if (i >= kMaxLayers) {
            // Level data: a list holds the plain key and numbers 1 to 24; the rest is dropped.
            tbLog("LightningArea: \"%s\" is past the %d layers an area keeps; it and later keys are ignored\n",
                  numbered, kMaxLayers);
            break;
        }
        slots[i] = layers->GetLayerIndex(name);
    }
}

void LightningArea::SetWhiteAdd(uint32 colour) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 index : m_whiteLayers) {
        if (index >= 0) layers->SetLayerAddColor(index, colour);
    }
}

void LightningArea::SetBlackTint(uint32 colour) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 index : m_blackLayers) {
        if (index >= 0) layers->SetLayerTint(index, colour);
    }
}

void LightningArea::ClearWhiteAdd() { SetWhiteAdd(0); }

void LightningArea::SetDark(bool dark) {
    if (!GetEnv() || !GetEnv()->GetLayerManager(0)) return;
    ControllerLight::SetColorAll(dark ? kBlack : kWhite, kLightPriority);
    SetWhiteAdd(dark ? 0 : kWhiteAdd);
    SetBlackTint(dark ? kBlack : kWhite);
}

void LightningArea::SetFlash(bool on) {
    m_dark = on ? 1 : 0;
    SetWhiteAdd(on ? kWhiteAdd : 0);
    SetBlackTint(on ? kBlack : kWhite);
}

void LightningArea::Flicker() {
    const f32 dt = GetDeltaTime();
    if (g_saveRecord.uScreenEffectType & kLightningAreaReducedFlashing) {
        // Reduced flashing: the strike stays lit.
        m_dark = 0;
        SetDark(false);
        if (m_flickerTimer <= 0.0f) {
            m_flickerTimer = kLightningAreaFlickerStep;
        } else {
            m_flickerTimer -= dt;
        }
        return;
    }
    if (m_flickerTimer > 0.0f) m_flickerTimer -= dt;
    if (m_flickerTimer <= 0.0f) {
        m_dark = m_dark ? 0 : 1;
        m_flickerTimer = (m_longFlash && !m_dark) ? kLongFlicker : kLightningAreaFlickerStep;
        SetDark(m_dark != 0);
    }
}

void LightningArea::PlayThunder() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= kLightningAreaSoundScene) return;
    tbSoundHandle handle;
    m_sound.Play(handle, kThunderSound, kLightningAreaSoundScene);
    handle.Release();
}

void LightningArea::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Dark:
            m_dark = 1;
            SetDark(true);
            m_darkWait =
                m_strikesLeft == 0 ? tbRandom::Float(kLastDarkWaitMax) : tbRandom::Range(kDarkWaitMin, kDarkWaitMax);
            break;
        case kState_Strike:
            m_flickerTimer = kStrikeFlicker;
            SetDark(true);
            m_flashTime = tbRandom::Range(m_flashMin, m_flashMax);
            if (m_strikesLeft == 0) {
                m_strikesLeft = int32(tbRandom::Next() % kSeriesMax) + 1;
                m_flashTime = tbRandom::Range(kSeriesFlashMin, kSeriesFlashMax);
            }
            PlayThunder();
            if (m_startStrike) m_flashTime = kStartFlash;
            if (m_flashTime > kFlashCap) m_flashTime = kFlashCap;
            m_strikesLeft -= 1;
            m_startStrike = 0;
            break;
        case kState_Idle:
            SetDark(false);
            ClearWhiteAdd();
            // The layers are lit again: a dark look left over would keep every flash target
            // black over lit scenery.
            m_dark = 0;
            break;
        case kState_Disabled:
            SetDark(false);
            ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kLightPriority);
            m_dark = 0;
            ClearWhiteAdd();
            break;
        default: break;
    }
}

bool LightningArea::IsCameraOnBlackSide() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbVector3 view;
    camera->GetPosition(&view);
    const f32 x = m_shape.GetCenterRef().x;
    return (m_blackRight && x < view.x) || (m_blackLeft && x > view.x);
}

bool LightningArea::IsOnScreen() const {
    if (m_forced) return true;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 centre = view.GetCenterRef() - camera->GetShakeOffset();
    const tbVector3 viewHalf = view.GetHalfExtentsRef(), half = m_shape.GetHalfExtentsRef();
    const tbVector3 at = m_shape.GetCenterRef();
    return std::fabs(at.x - centre.x) <= viewHalf.x + half.x && std::fabs(at.y - centre.y) <= viewHalf.y + half.y;
}

void LightningArea::UpdateState() {
    m_forced = false;
    if (GetDeltaTime() > 0.0f) {
        m_affectsEntities = 1;
    } else {
        m_affectsEntities = 0;
        if (IsCameraOnBlackSide()) {
            m_affectsEntities = 1;
            m_forced = true;
        }
    }
    const bool onScreen = IsOnScreen();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Idle:
            if (!onScreen) break;
            {
                const f32 clock = GetEnv() ? GetEnv()->GetEnvTime() : 0.0f;
                const f32 phase = std::fmod(clock + m_phase, m_darkTime + m_litTime);
                if (m_alwaysDark) {
                    m_state.SetState(kState_Dark);
                } else if (m_startStrike) {
                    m_state.SetState(kState_Strike);
                } else if (phase > m_darkTime) {
                    m_phase = phase - m_darkTime;
                    m_state.SetState(kState_Strike);
                } else {
                    m_state.SetState(kState_Dark);
                }
            }
            break;
        case kState_Strike:
            if (t < m_flashTime) {
                Flicker();
            } else {
                m_dark = 1;
                SetDark(true);
            }
            if (!onScreen && t > kOffScreenGrace) m_state.SetState(kState_Idle);
            if (t > m_litTime + m_phase) {
                m_phase = 0.0f;
                m_state.SetState(kState_Dark);
            }
            break;
        case kState_Dark:
            if (m_alwaysDark) break;
            if (!onScreen) {
                m_state.SetState(kState_Strike);
            } else if (t > m_darkTime + m_phase + m_darkWait) {
                m_phase = 0.0f;
                m_state.SetState(kState_Strike);
            }
            break;
        default: break;
    }
    if (m_flicker) Flicker();
}

tbList& LightningArea::GetAreaList() {
    if (!s_areaList) TB_ASSERT_TEXT("s_singleton");
    return *s_areaList;
}

LightningArea* LightningArea::GetFirst() { return s_areaList ? s_areaList->FrontItem<LightningArea>() : nullptr; }

bool LightningArea::SetFirstFlickering(bool on) {
    LightningArea* area = GetFirst();
    if (!area) return false;
    if (on) {
        area->m_flicker = 1;
        return true;
    }
    area->SetFlash(false);
    area->m_flickerTimer = 0.0f;
    area->m_flicker = 0;
    return true;
}

LightningArea* LightningArea::GetNext(const LightningArea* area) {
    if (!area) return nullptr;
    const tbListNode* next = area->m_areaNode.GetNext();
    return next ? next->Get<LightningArea>() : nullptr;
}
