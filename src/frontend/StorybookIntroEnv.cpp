#include "frontend/StorybookIntroEnv.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr uint32 kStorybookIntroEnvKing = 3;
bool s_toldPages = false;

}  // namespace

StorybookIntroEnv::StorybookIntroEnv(int32 state) : StateNameEnv(state) {
    tbLogOnce(s_toldPages, "StorybookIntroEnv: storybook pages not built\n");
    m_skip.m_enabled = false;
    m_skip.m_anyButtonShows = true;
    AddComponent(&m_skip, false);
}

StorybookIntroEnv::~StorybookIntroEnv() { tbRenderPass::SetScreenClearColor(kBlack); }

int32 StorybookIntroEnv::GetEndState(int32 state, uint32 heroType) {
    if (state == GAMESTATE_BATTLE_STORY_INTRO) return GAMESTATE_BATTLE_STORYCHAR_INTRO;
    return heroType == kStorybookIntroEnvKing ? GAMESTATE_ZVK_WORLD1_PLAINS_1 : GAMESTATE_PLAINS;
}

void StorybookIntroEnv::Update(float dt) {
    StateNameEnv::Update(dt);
    m_clock += dt;
    if (m_ended) return;
    m_skip.m_enabled = m_clock > kSkipFrom;
    // Without pages the story is over as soon as a skip could end it.
    if (m_clock > kSkipFrom || m_skip.m_skipRequested) {
        if (tbGameFlow::ChangeState(GetEndState(GetState(), g_saveSlot.uPlayerType), kFadeIn, kFadeOut, -1.0f, -1.0f,
                                    kEndHold)) {
            m_ended = true;
            m_skip.m_enabled = false;
        }
    }
}
