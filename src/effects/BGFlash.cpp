#include "effects/BGFlash.h"

#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kBGFlashTriangles = 2;
constexpr f32 kCover = 0.6f;
/// With this screen-effect bit the lights still change but no fill is drawn.
constexpr uint32 kBGFlashReducedFlashing = 1u;

}  // namespace

BGFlash::BGFlash() {
    m_drawer = new tbShapeDraw(&passWorld, kBGFlashTriangles, 0);
    m_drawer->SetUseStencil(true);
    m_drawer->SetPosition(tbVector3());
}

BGFlash::~BGFlash() {
    if (m_active && g_currentEnv) RestoreLights();
    delete m_drawer;
}

void BGFlash::SetActive(bool on) {
    if (!m_active && on) {
        m_drawer->SetPosition(tbVector3(0.0f, 0.0f, kDepth));
        m_colorTimer = 0.0f;
        m_active = true;
    } else if (m_active && !on) {
        RestoreLights();
        m_drawer->Update(0.0f);
        m_active = false;
    }
}

void BGFlash::Start(f32 seconds) {
    SetActive(true);
    m_time = seconds;
}

void BGFlash::StopWhenDone() {
    if (m_active && m_time <= 0.0f) SetActive(false);
}

void BGFlash::Update(float dt) {
    if (!(m_time > 0.0f) || !m_active) return;
    m_colorTimer -= dt;
    if (m_colorTimer <= 0.0f) {
        m_colorTimer = m_colorInterval;
        const uint32 blue = tbRandom::Next() % 255u;
        const uint32 green = tbRandom::Next() % 255u;
        const uint32 red = tbRandom::Next() % 255u;
        m_color = 0xff000000u | (blue << 16) | (green << 8) | red;
        if (PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive()) {
            m_color = PaletteManager::GetInstance()->GetRandomColor();
        }
        ControllerLight::SetColorAll(m_color, kLightPriority);
    }
    if ((g_saveRecord.uScreenEffectType & kBGFlashReducedFlashing) == 0) {
        if (tbGameCamera* camera = g_currentEnv ? g_currentEnv->GetGameCamera() : nullptr) {
            const tbVector3& c = camera->GetPosition();
            m_drawer->AddRect(tbShape(tbVector3(c.x, c.y, 0.0f), kCover * camera->GetViewWidth(),
                                      kCover * camera->GetViewHeight(), 0.0f),
                              m_color, true);
        }
    }
    m_drawer->Update(dt);
    m_time -= dt;
}

void BGFlash::RestoreLights() {
    if (tbGameFlow::GetState() != GAMESTATE_BATTLE_TARGETS) {
        ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kLightPriority);
        return;
    }
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayer(i);
        if (!player || !player->GetController() || player->IsComputerControlled()) continue;
        ControllerLight::SetColor(player->GetController(), BattleSettings::GetPlayerColor(i), kLightPriority);
    }
}
