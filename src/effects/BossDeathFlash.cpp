#include "effects/BossDeathFlash.h"

#include <cmath>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

bool g_bossDeathFlashActive = false;
BossDeathFlash* g_activeBossDeathFlash = nullptr;
bool g_bossDeathSilhouettes = false;

BossDeathFlash* BossDeathFlash::s_current = nullptr;

namespace {

constexpr int32 kKingTriangles = 96;
constexpr int32 kPlainTriangles = 12;
constexpr f32 kStepInterval = 0.12f;
constexpr f32 kKingStepInterval = 0.2f;
constexpr f32 kBossDeathFlashMainDepth = 4.0f, kBossDeathFlashSecondDepth = 4.1f;
/// The fill reaches this far past the view on every side.
constexpr f32 kFillMargin = 1.6f;
/// The king's bars grow in whole tiles.
constexpr f32 kBossDeathFlashTile = 1.6f;
/// How far the king's bars reach past the screen edge they grow from.
constexpr f32 kBarOverhang = 10.0f;
constexpr f32 kBackgroundDepth = 10.0f;
constexpr int32 kRevealTypeKey = 46;
constexpr uint32 kRevealMax = 128;
constexpr uint32 kScreenEffectOneColour = 1u;
constexpr int32 kPulseFrames = 18;
constexpr f32 kBossDeathFlashHealth = 1.0f, kBossDeathFlashKingHealth = 2.0f;

bool BossDeathFlashIsKingCampaign() { return g_saveSlot.uPlayerType == uint32(kPlayerType_Zova); }

tbLayerManager* LayersOf(tbActor* owner) {
    tbEnv* env = owner ? owner->GetEnv() : nullptr;
    return env ? env->GetLayerManager(0) : nullptr;
}

tbGameCamera* CameraOf(tbActor* owner) {
    tbEnv* env = owner ? owner->GetEnv() : nullptr;
    return env ? env->GetGameCamera() : nullptr;
}

void SetGameplayTimeScale(f32 scale) {
    if (g_currentEnv) g_currentEnv->SetSpeedFactor(scale);
}

/// The corners of a band or a bar: (x0, y0) to (x1, y1).
struct FlashBox {
    f32 x0, y0, x1, y1;
};

/// A filled rectangle at depth z.
void AddBox(tbShapeDraw* drawer, const FlashBox& box, f32 z, uint32 colour) {
    if (!drawer) return;
    const tbVector3 centre((box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f, z);
    drawer->AddRect(tbShape(centre, std::fabs(box.x1 - box.x0) * 0.5f, std::fabs(box.y1 - box.y0) * 0.5f, 0.0f), colour,
                    true);
}

}  // namespace

BossDeathFlash::BossDeathFlash() {
    if (BossDeathFlashIsKingCampaign()) {
        m_mainDrawer = new tbShapeDraw(&passWorld, kKingTriangles, 0);
        m_secondDrawer = new tbShapeDraw(&passWorld, kKingTriangles, 0);
    } else {
        m_mainDrawer = new tbShapeDraw(&passWorld, kPlainTriangles, 0);
    }
}

BossDeathFlash::~BossDeathFlash() {
    if (m_active) Stop();
    if (s_current == this) s_current = nullptr;
    if (g_activeBossDeathFlash == this) {
        g_activeBossDeathFlash = nullptr;
        g_bossDeathFlashActive = false;
    }
    delete m_mainDrawer;
    delete m_secondDrawer;
}

void BossDeathFlash::SetOwner(tbActor* owner) {
    m_owner = owner;
    if (owner) s_current = this;
    const uint32 type = g_saveSlot.uPlayerType;
    m_style =
        (type == kStyle_Alchemist || type == kStyle_Reaper || type == kStyle_King) ? int32(type) : kStyle_FirstHero;
}

void BossDeathFlash::Trigger(bool on) {
    if (on && !m_active) Start();
    if (!on && m_active) Stop();
}

uint32 BossDeathFlash::GetStepColor(int32 count) {
    if (count == 0) return kBlack;
    return count == 2 ? kDarkRed : kGold;
}

void BossDeathFlash::Start() {
    m_colorChosen = false;
    m_stepInterval = kStepInterval;
    const f32 z = m_owner ? m_owner->GetPosition().z : 0.0f;
    if (m_mainDrawer) m_mainDrawer->SetPosition(tbVector3(0.0f, 0.0f, z + kBossDeathFlashMainDepth));
    if (m_secondDrawer) m_secondDrawer->SetPosition(tbVector3(0.0f, 0.0f, z + kBossDeathFlashSecondDepth));
    m_stepCount = 0;
    if (m_style == kStyle_Reaper) {
        g_bossDeathSilhouettes = true;
        tbAnimRenderObject::SetSilhouette(true);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->EndInvulnerability();
        }
    }
    if (m_style == kStyle_King) {
        m_stepInterval = kKingStepInterval;
        m_color = kBlack;
    }
    m_stepTimer = 0.0f;
    SetGameplayTimeScale(kTimeScale);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    m_savedVisible.clear();
    if (tbLayerManager* layers = LayersOf(m_owner)) {
        const int32 count = int32(layers->GetLayerCount());
        m_savedVisible.assign(size_t(count), 0);
        for (int32 i = 0; i < count; ++i) {
            if (!layers->IsLayerVisible(i)) continue;
            m_savedVisible[size_t(i)] = 1;
            layers->SetLayerVisible(i, false);
        }
    }
    m_active = true;
}

void BossDeathFlash::Stop() {
    ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kLightPriority);
    m_colorChosen = false;
    g_bossDeathFlashActive = false;
    g_activeBossDeathFlash = nullptr;
    SetGameplayTimeScale(1.0f);
    if (tbLayerManager* layers = LayersOf(m_owner)) {
        const int32 count = int32(layers->GetLayerCount());
        for (int32 i = 0; i < count && i < int32(m_savedVisible.size()); ++i) {
            if (m_savedVisible[size_t(i)]) layers->SetLayerVisible(i, true);
        }
    }
    if (m_revealOnStop && m_owner && m_owner->GetEnv()) {
        tbActor* found[kRevealMax];
        const uint32 n = m_owner->GetEnv()->FindActorsByType(kRevealMax, found, kRevealTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            if (tbAnimComponent* anim = found[i]->FindComponent<tbAnimComponent>()) anim->SetVisible(true);
        }
    }
    if (m_style == kStyle_Reaper) {
        g_bossDeathSilhouettes = false;
        tbAnimRenderObject::SetSilhouette(false);
    }
    if (m_mainDrawer) m_mainDrawer->Update(0.0f);
    if (m_secondDrawer) m_secondDrawer->Update(0.0f);
    m_active = false;
}

void BossDeathFlash::Update(float dt) {
    if (!m_owner || !m_active) return;
    g_bossDeathFlashActive = true;
    g_activeBossDeathFlash = this;
    // A frozen owner must not stop the flash's clock (or divide by zero).
    const f32 ownerScale = m_owner->GetTimeScale();
    m_stepTimer -= ownerScale != 0.0f ? dt / ownerScale : dt;
    m_elapsed += dt;
    if (m_style == kStyle_King) {
        UpdateKing(dt);
    } else {
        UpdateFill(dt);
    }
    RevivePlayers();
}

void BossDeathFlash::UpdateFill(float dt) {
    if (m_stepTimer <= 0.0f) {
        switch (m_style) {
            case kStyle_FirstHero:
                m_stepTimer = m_stepInterval;
                if (!((g_saveRecord.uScreenEffectType & kScreenEffectOneColour) && m_colorChosen)) {
                    const uint32 blue = tbRandom::Next() % 255u;
                    const uint32 green = tbRandom::Next() % 255u;
                    const uint32 red = tbRandom::Next() % 255u;
                    m_color = 0xff000000u | (blue << 16) | (green << 8) | red;
                    ControllerLight::SetColorAll(m_color, kLightPriority);
                    m_colorChosen = true;
                }
                break;
            case kStyle_Alchemist: {
                const int32 frames = int32(m_elapsed * 60.0f);
                const f32 t = f32(frames % kPulseFrames) / f32(kPulseFrames);
                const uint32 green = uint32(t * 207.0f) + 32u;
                const uint32 red = uint32(t * 66.0f);
                ControllerLight::SetColorAll(0xff000000u + green * 256u + red, kLightPriority);
                break;
            }
            case kStyle_Reaper: {
                const bool pale = PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive();
                m_color = pale ? kPaleReaper : kWhite;
                ControllerLight::SetColorAll(m_color, kLightPriority);
                break;
            }
            default: break;
        }
    }
    const f32 z = m_owner->GetPosition().z;
    if (m_mainDrawer) m_mainDrawer->SetPosition(tbVector3(0.0f, 0.0f, z + kBossDeathFlashMainDepth));
    if (tbGameCamera* camera = CameraOf(m_owner)) {
        const tbVector3& c = camera->GetPosition();
        const f32 hw = camera->GetViewWidth() * 0.5f + kFillMargin;
        const f32 hh = camera->GetViewHeight() * 0.5f + kFillMargin;
        AddBox(m_mainDrawer, {c.x - hw, c.y - hh, c.x + hw, c.y + hh}, c.z, m_color);
    }
    if (m_mainDrawer) m_mainDrawer->Update(dt);
}

void BossDeathFlash::UpdateKing(float dt) {
    if (m_stepTimer <= 0.0f) {
        m_stepTimer = m_stepInterval;
        m_color = GetStepColor(m_stepCount);
        ++m_stepCount;
        ControllerLight::SetColorAll(GetStepColor(m_stepCount), kLightPriority);
        for (int32 i = 0; i < kBarCount; ++i) {
            const f32 share = 1.0f - 0.2f * (1.0f - 0.5f * f32(std::abs(i - 2)));
            m_bars[i].m_begin = 0.0f;
            m_bars[i].m_change = 1.0f;
            m_bars[i].Start(kTweenCurve_Linear, m_stepTimer * share);
        }
    }
    const f32 z = m_owner->GetPosition().z;
    if (m_mainDrawer) {
        m_mainDrawer->SetPosition(tbVector3(0.0f, 0.0f, z + kBossDeathFlashMainDepth));
        m_mainDrawer->SetDrawValue(kMainDrawValue);
    }
    if (m_secondDrawer) {
        m_secondDrawer->SetPosition(tbVector3(0.0f, 0.0f, z + kBossDeathFlashSecondDepth));
        m_secondDrawer->SetDrawValue(kSecondDrawValue);
    }
    int32 width = 0, height = 0;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenSize(&width, &height);
    const f32 hw = f32(width / 2) * kPixelsToUnits;
    const f32 hh = f32(height / 2) * kPixelsToUnits;
    const uint32 bar = GetStepColor(m_stepCount);
    const bool across = (m_stepCount % 2) != 0;
    const f32 span = across ? 2.5f * hw + kBossDeathFlashTile : 2.5f * hh + kBossDeathFlashTile;
    for (tbTween& tween : m_bars) tween.Update(dt);

    tbGameCamera* camera = CameraOf(m_owner);
    const tbVector3 c = camera ? camera->GetPosition() : tbVector3();
    for (int32 i = 0; i < kBarCount; ++i) {
        const f32 d = std::trunc(m_bars[i].m_value * span / kBossDeathFlashTile) * kBossDeathFlashTile;
        if (across) {
            const f32 b = 0.35f * hh;
            const f32 thick = 0.4f * b;
            const f32 y = 2.0f * (f32(i) / f32(kBarCount)) * b;
            AddBox(m_secondDrawer, {c.x - hw - kBarOverhang, c.y - b + y, c.x - hw + d, c.y - b + y + thick}, c.z, bar);
            AddBox(m_mainDrawer,
                   {c.x + hw - d, c.y - 3.0f * b + y, c.x + hw + kBarOverhang, c.y - 3.0f * b + y + thick}, c.z, bar);
            AddBox(m_mainDrawer, {c.x + hw - d, c.y + b + y, c.x + hw + kBarOverhang, c.y + b + y + thick}, c.z, bar);
        } else {
            const f32 column = 0.1f * hw;
            const f32 x = 0.1f * f32(i) * hw;
            const f32 bottom = c.y - hh, top = c.y + hh;
            AddBox(m_mainDrawer, {c.x - hw + x, bottom - kBarOverhang, c.x - hw + x + column, bottom + d}, c.z, bar);
            AddBox(m_secondDrawer, {c.x - 0.5f * hw + x, top - d, c.x - 0.5f * hw + x + column, top + kBarOverhang},
                   c.z, bar);
            AddBox(m_mainDrawer, {c.x + x, bottom - kBarOverhang, c.x + x + column, bottom + d}, c.z, bar);
            AddBox(m_secondDrawer, {c.x + 0.5f * hw + x, top - d, c.x + 0.5f * hw + x + column, top + kBarOverhang},
                   c.z, bar);
        }
    }
    AddBox(m_mainDrawer, {c.x - 1.3f * hw, c.y - 1.3f * hh, c.x + 1.3f * hw, c.y + 1.3f * hh}, c.z + kBackgroundDepth,
           m_color);
    if (m_mainDrawer) m_mainDrawer->Update(dt);
    if (m_secondDrawer) m_secondDrawer->Update(dt);
}

void BossDeathFlash::RevivePlayers() {
    if (!m_revivePlayers) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || player->GetCombatHealth() > 0.0f) continue;
        player->SetCombatHealth(BossDeathFlashIsKingCampaign() ? kBossDeathFlashKingHealth : kBossDeathFlashHealth);
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
    }
}
