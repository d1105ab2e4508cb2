#include "frontend/FiglinkEnv.h"

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "frontend/FrontendMusic.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr int32 kFiglinkEnvFadeIn = kTransition_SidesOpen;
constexpr int32 kFiglinkEnvFadeOut = kTransition_SidesClose;

}  // namespace

FiglinkEnv::FiglinkEnv() : m_state(this) {
    m_state.SetState(0);
    AddComponent(&m_state, false);
    tbRenderPass::SetScreenClearColor(kBlack);
}

FiglinkEnv::~FiglinkEnv() {
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    RemoveComponent(&m_state);
}

void FiglinkEnv::Update(float dt) { tbEnv::Update(dt); }

void FiglinkEnv::UpdateState() {
    // A change already under way drops the request; asking every frame lets it through later.
    if (m_state.GetState() == 0)
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kFiglinkEnvFadeIn, kFiglinkEnvFadeOut, -1.0f, -1.0f, 0.0f);
}
