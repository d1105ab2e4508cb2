#include "frontend/SplashScreenEnv.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr int32 kSplashScreenEnvDemoModeFlag = 233;
constexpr int32 kSplashScreenEnvDemoType_Versus = 7;
constexpr const char* kSplashScreenEnvSparkleSequence = "sparkleIn";
constexpr f32 kFirstSparkle = 0.5f;
constexpr f32 kSparkleSpacing = 0.13f;
constexpr f32 kSparkleRest = 8.0f;

}  // namespace

SplashScreenEnv::SplashScreenEnv() {
    tbRenderPass::SetScreenClearColor(kBlack);
    tbMenuManager* menu = new tbMenuManager(nullptr);
    MenuLayout::Open(menu, "SplashScreenEnv", kLayout, "loctext/menus.stb");
    // Every page of the splash layout is shown at once.
    if (menu->GetLayout()) menu->LoadPage(nullptr);
    AddComponent(menu, true);
    for (int32 k = 0; k < kSparkleCount; ++k) {
        tbAnimComponent* sparkle = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(sparkle, kSparkleBundle))
            sparkle->PlaySequence(kSplashScreenEnvSparkleSequence, 1, 1.0f, true);
        sparkle->SetVisible(false);
        AddComponent(sparkle, true);
        m_sparkles[k] = sparkle;
        m_sparkleTimers[k] = kFirstSparkle + kSparkleSpacing * f32(k);
    }
}

SplashScreenEnv::~SplashScreenEnv() { tbRenderPass::SetScreenClearColor(kBlack); }

int32 SplashScreenEnv::GetNextState() {
    const bool versusDemo = g_sessionManager.IsFlagSet(kSplashScreenEnvDemoModeFlag) &&
                            g_sessionManager.GetDemoType() == kSplashScreenEnvDemoType_Versus;
    if (Game::IsVersusEdition() || versusDemo || tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_TITLE) {
        return GAMESTATE_BATTLE_TITLE;
    }
    return GAMESTATE_MENU_TITLE;
}

void SplashScreenEnv::Update(float dt) {
    if (!m_jinglePlayed && m_time > kJingleTime) {
        FrontendMusic::Play(kSound_Logo);
        m_jinglePlayed = true;
    }
    // Asked again every update: the flow drops the request while its change runs.
    if (m_time > kLeaveTime && !tbGameFlow::IsChangingState())
        tbGameFlow::ChangeState(GetNextState(), kTransition_SidesOpen, kTransition_SidesClose);
    for (int32 k = 0; k < kSparkleCount; ++k) {
        if (m_sparkleTimers[k] <= 0.0f) continue;
        tbAnimComponent* sparkle = m_sparkles[k];
        // The hidden first play must run out before the wait starts.
        if (sparkle->GetLoopsRemaining() != 0) continue;
        m_sparkleTimers[k] -= dt;
        sparkle->SetVisible(false);
        if (m_sparkleTimers[k] > 0.0f) continue;
        const f32 x = -13.0f + 26.0f * tbRandom::Float(1.0f);
        const f32 y = -8.0f + 16.0f * tbRandom::Float(1.0f);
        sparkle->SetPosition(tbVector3(x, y, -2.0f));
        sparkle->SetVisible(true);
        sparkle->PlaySequence(kSplashScreenEnvSparkleSequence, 1, 1.0f, true);
        sparkle->Update(dt);
        sparkle->GetRenderObject().m_drawDepth = -8.0f + 3.0f * tbRandom::Float(1.0f);
        m_sparkleTimers[k] = kSparkleRest + tbRandom::Float(1.0f);
    }
    tbEnv::Update(dt);
    m_time += dt;
}
