#include "framework/DataFaultNotice.h"

#include <cstdio>

#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "core/tbAssert.h"
#include "data/tbFileFault.h"
#include "framework/GameStateTable.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kDataFaultTextColour = 0xFFFFFFFFu;
constexpr f32 kDataFaultBoxWidth = 32.0f;
constexpr f32 kDataFaultDepth = 50.0f;
// A key still held from the screen before (the one that started the level) must not leave.
constexpr f32 kDataFaultKeyDelay = 0.25f;
constexpr uint32 kDataFaultAlign = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle;

const char* const kWayOutLines[] = {
    "Press Return to quit.",
    "Press Return to go back to the title.",
};

}  // namespace

DataFaultNotice* DataFaultNotice::s_shown = nullptr;

DataFaultNotice::DataFaultNotice(const char* path, int32 wayOut) : m_wayOut(wayOut) {
    if (m_wayOut < kWayOut_Quit || m_wayOut > kWayOut_Title) m_wayOut = kWayOut_Quit;
    char fault[tbFileFault::kLineLength];
    if (!tbFileFault::Find(path, fault, sizeof(fault))) {
        std::snprintf(fault, sizeof(fault), "\"%s\" could not be used", path ? path : "");
    }
    char text[tbFileFault::kLineLength + 96];
    std::snprintf(text, sizeof(text), "The game cannot go on:\n%s.\n\n%s", fault, kWayOutLines[m_wayOut]);
    tbLog("DataFaultNotice: %s\n", fault);
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passMenu, kFont)
                     .Content(text)
                     .Colour(kDataFaultTextColour)
                     .Box(true, kDataFaultBoxWidth, 0.0f)
                     .Align(kDataFaultAlign));
    m_text->SetPosition(tbVector3());
    m_text->SetDepth(kDataFaultDepth);
    m_text->SetVisible(true);
    s_shown = this;
}

DataFaultNotice::~DataFaultNotice() {
    delete m_text;
    if (s_shown == this) s_shown = nullptr;
}

const char* DataFaultNotice::GetText() const { return m_text ? m_text->GetText() : ""; }

void DataFaultNotice::Update(float dt) {
    if (m_text) m_text->Update(dt);
    m_age += dt;
    if (m_leaving || m_age < kDataFaultKeyDelay) return;
    // The keys themselves, whatever the action map says (it may be the damaged file), and a
    // pad's confirm and start through the first player's controls.
    const tbKeyboard* keys = tbKeyboard::Exists() ? tbKeyboard::GetInstance() : nullptr;
    const tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const bool keyed = keys && (keys->GetKeyDown(kKey_Return) != 0.0f || keys->GetKeyDown(kKey_Escape) != 0.0f);
    const bool padded = pad && (pad->ActionPressed("start") != 0.0f || pad->ActionPressed("selectMenu") != 0.0f);
    if (keyed || padded) Leave();
}

void DataFaultNotice::Leave() {
    m_leaving = true;
    if (m_wayOut == kWayOut_Title) {
        if (!tbGameFlow::IsChangingState())
            tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kTransition_BoxOpen, kTransition_BoxClose);
        return;
    }
    tbMain::RequestQuit();
}
