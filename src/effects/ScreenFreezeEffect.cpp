#include "effects/ScreenFreezeEffect.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbVector3.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"

namespace {

constexpr int32 kScreenFreezeEffectSoundScene = 0;
/// The manager's own inactive flag, not a slot's.
constexpr int32 kManagerSlot = -1;
constexpr f32 kBiasMin = -3.0f, kBiasMax = -1.0f;
constexpr f32 kCrystalSpeed = 0.75f;

/// The sign of x and y of each quadrant, in the order the crystals visit them.
struct Quadrant {
    f32 x, y;
};
constexpr Quadrant kQuadrants[4] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};

}  // namespace

ScreenFreezeEffect::ScreenFreezeEffect(gkEnv* env) : tbActor(env, nullptr), m_pEnv(env) {
    m_quadrant = uint8(tbRandom::Next() % 4u);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_Never);
    SetFlag(kFlag_UnscaledTime);
}

f32 ScreenFreezeEffect::TimeLeft() const {
    if (!m_pEnv) return 0.0f;
    // A time stop or a slow-down: the frost lasts as long as the longer of the two.
    const f32 freeze = m_pEnv->GetFreezeTime(), slow = m_pEnv->GetSlowMotionTimer();
    return freeze > slow ? freeze : slow;
}

bool ScreenFreezeEffect::HasEnded() const {
    if (TimeLeft() <= 0.0f) return true;
    if (!m_pEnv->IsModeBattle()) return false;
    const gkEnvBattle* battle = m_pEnv->GetBattleManager();
    return battle && battle->IsSlotInactive(kManagerSlot);
}

void ScreenFreezeEffect::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= kScreenFreezeEffectSoundScene) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, kScreenFreezeEffectSoundScene);
    handle.Release();
}

void ScreenFreezeEffect::Update(float dt) {
    if (IsDestroyPending()) return;
    if (HasEnded()) {
        if (m_pEnv && m_pEnv->IsModeBattle() && m_pEnv->GetFreezeEffect() == this) m_pEnv->SetFreezeEffect(nullptr);
        PlaySound(kSound_End);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const f32 left = TimeLeft();
    m_spawnTimer -= dt;
    if (left <= kWarnFrom && !m_sound.IsPlaying(kSound_Warn)) PlaySound(kSound_Warn);
    if (m_spawnTimer <= 0.0f && left > kLastSpawn) SpawnCrystal();
    tbActor::Update(dt);
}

void ScreenFreezeEffect::SpawnCrystal() {
    int32 width = 0, height = 0;
    tbVector3 offset;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    }
    const f32 w = f32(width) * 0.5f * kPixelsToUnits;
    const f32 h = f32(height) * 0.5f * kPixelsToUnits;
    const Quadrant& sign = kQuadrants[m_quadrant % 4];
    const f32 x = tbRandom::Range(0.0f, 1.0f) * w;
    const f32 y = tbRandom::Range(0.0f, 1.0f) * h - offset.y;
    auto* crystal = new AnimEffect(m_pEnv, tbVector3(sign.x * x, sign.y * y, 0.0f), kCrystalType, false);
    crystal->SetDepth(m_depth);
    crystal->SetCullMode(tbActor::kCull_Never);
    if (tbAnimComponent* anim = crystal->GetAnim()) {
        anim->SetRenderPass(&passMenu);
        anim->GetRenderObject().m_drawDepth = tbRandom::Range(kBiasMin, kBiasMax);
        anim->SetSpeed(kCrystalSpeed);
        anim->GetRenderObject().m_tint = m_color;
    }
    crystal->SetFlag(kFlag_UnscaledTime);
    if (TimeLeft() <= kBlinkFrom) crystal->m_blink = true;
    m_pEnv->AddActor(crystal);
    ++m_quadrant;
    ++m_crystals;
    m_spawnTimer = m_spawnInterval;
}
