#include "framework/StateNameEnv.h"

#include "framework/GameStateTable.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {
constexpr const char* kStateNameEnvFont = "fonts/pressStart_8.fnt";
// The label sits centred on the middle of the screen.
constexpr uint32 kStateNameEnvCentred =
    tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle | tbRenderObjectFont::kAlign_IgnoreBox;
}  // namespace

StateNameEnv::StateNameEnv(int32 state) : m_state(state) {
    const char* name = (state >= 0 && state < kGameStateCount) ? g_gameStates[state].displayName : "";
    m_label = new tbTextComponent();
    m_label->Init(
        tbTextDef(&passMenu, kStateNameEnvFont).Content(name).Box(true, 40.0f, 0.0f).Align(kStateNameEnvCentred));
    AddComponent(m_label, true);
}

StateNameEnv::~StateNameEnv() = default;
