#include "frontend/CalibrateScreenEnv.h"

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "menus/CalibrateScreenPrompt.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "ui/tbMenuManager.h"

namespace {
constexpr int32 kCalibrateScreenEnvDemoModeFlag = 233;
}  // namespace

CalibrateScreenEnv::CalibrateScreenEnv() {
    m_pMenu = new tbMenuManager(nullptr);
    MenuLayout::Open(m_pMenu, "CalibrateScreenEnv", "menus/title.mnb", "loctext/menus.stb");
    AddComponent(m_pMenu, true);
    m_pPrompt = new CalibrateScreenPrompt(m_pMenu, CalibrateScreenPrompt::kKind_ScreenSize);
    AddComponent(m_pPrompt, true);
    if (!FrontendMusic::IsPlaying(kSound_Music)) FrontendMusic::Play(kSound_Music);
}

CalibrateScreenEnv::~CalibrateScreenEnv() {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    FrontendMusic::StopAll();
}

void CalibrateScreenEnv::Update(float dt) {
    tbEnv::Update(dt);
    m_clock += dt;
    if (m_clock > kMinimumTime && !tbGameFlow::IsChangingState() && (!m_pPrompt || m_pPrompt->m_bDone)) {
        const int32 next = g_sessionManager.IsFlagSet(kCalibrateScreenEnvDemoModeFlag) ? GAMESTATE_MENU_DEMOSELECT
                                                                                       : GAMESTATE_MENU_SPLASH;
        tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose);
    }
}
