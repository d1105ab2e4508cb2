#include "menus/FiglinkDisplay.h"

#include <cmath>
#include <cstdio>

#include "app/tbGameFlow.h"
#include "data/tbStringTable.h"
#include "framework/Game.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/FiglinkPrompt.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kFiglinkDisplayFont = "fonts/pressStart_8.fnt";
constexpr int32 kFiglinkDisplayKorean = 9, kFiglinkDisplayChineseS = 10, kFiglinkDisplayChineseT = 11;

/// The second screen's copies go to pass 16, which this platform does not show.
tbRenderPass* const kFiglinkDisplayPasses[2] = {&passMenu, &passSpare2};

int32 FiglinkDisplayLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

bool UsesSelect(int32 mode) { return mode == 0 || mode == 1 || mode == 2 || mode == 4; }

tbTextComponent* MakeText(tbRenderPass* pass) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(pass, kFiglinkDisplayFont).Colour(kWhite).Box(true, 9.0f, 0.0f).Align(4));
    text->GetRenderObject().SetPixelSnap(true);
    text->SetVisible(false);
    return text;
}

}  // namespace

FiglinkDisplay::FiglinkDisplay(const tbStringTable* stringTable, int32 mode, bool showFrames)
    : m_stringTable(stringTable), m_mode(mode), m_bShowFrames(showFrames ? 1 : 0) {
    const bool coop = Game::HasCampaignGorvin();
    for (int32 i = 0; i < 2; ++i) {
        m_hintTexts[i] = MakeText(kFiglinkDisplayPasses[i]);
        AddComponent(m_hintTexts[i], true);
        if (coop) {
            m_coopTexts[i] = MakeText(kFiglinkDisplayPasses[i]);
            AddComponent(m_coopTexts[i], true);
        }
        m_frames[i] = new TiledRectAnim(kFrameType);
        m_frames[i]->SetRenderList(kFiglinkDisplayPasses[i]);
        m_frames[i]->SetSize(kFrameWidth, 2, true);
        m_frames[i]->SetVisible(false);
        AddComponent(m_frames[i], true);
    }
    Layout();
    ReadTexts();
}

// A prompt still open when the display goes is the display's to end.
FiglinkDisplay::~FiglinkDisplay() { delete m_pPrompt; }

const char* FiglinkDisplay::String(const char* key) const {
    const char* text = (m_stringTable && m_stringTable->IsLoaded()) ? m_stringTable->GetString(key) : nullptr;
    return text ? text : key;
}

const char* FiglinkDisplay::GetOpenAction() const {
    return UsesSelect(m_mode) ? "select" : Game::GetCancelButtonName();
}

const char* FiglinkDisplay::GetHintKey() const { return UsesSelect(m_mode) ? "menu_button_select" : "menu_button_b"; }

const char* FiglinkDisplay::GetCaptionKey() const {
    return UsesSelect(m_mode) ? "figlink_taporpress_select" : "figlink_taporpress";
}

void FiglinkDisplay::SetActive(bool active) {
    if (active && !m_bActive) ReadTexts();
    m_bActive = active ? 1 : 0;
}

void FiglinkDisplay::Layout() {
    m_language = FiglinkDisplayLanguage();
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    const f32 y =
        offset.y + ((m_language == kFiglinkDisplayChineseS || m_language == kFiglinkDisplayChineseT) ? 11.84f : 11.44f);
    const f32 hintX = offset.x + (m_mode == kMode_Versus ? -16.6f : -11.8f);
    const f32 coopX = offset.x + (m_language == kFiglinkDisplayKorean ? -16.4f : -16.8f);
    const f32 frameX = offset.x + (m_mode == kMode_Versus ? -26.8f : -22.0f);
    for (int32 i = 0; i < 2; ++i) {
        m_hintTexts[i]->SetPosition(tbVector3(hintX, y, offset.z - 11.0f));
        if (m_coopTexts[i]) m_coopTexts[i]->SetPosition(tbVector3(coopX, y, offset.z - 11.0f));
        m_frames[i]->SetPosition(frameX, offset.y + 13.2f, offset.z - 10.0f);
    }
}

void FiglinkDisplay::ReadTexts() {
    std::snprintf(m_hint, sizeof(m_hint), "%s %s", String(GetHintKey()), String(GetCaptionKey()));
    for (int32 i = 0; i < 2; ++i) {
        m_hintTexts[i]->SetText(m_hint);
        if (m_coopTexts[i]) m_coopTexts[i]->SetText(String("menu_coop_playcoop"));
    }
    FitFrames();
}

// The hint is centred on its point near the panel's right edge: a caption or key cap wider
// than the panel leaves room for widens the panel, so that the text ends inside its border.
void FiglinkDisplay::FitFrames() {
    constexpr f32 kTile = 1.6f;
    m_hintTexts[0]->LayOutNow();
    const f32 right = m_hintTexts[0]->GetPosition().x + 0.5f * m_hintTexts[0]->GetTextWidth();
    int32 width = int32(std::ceil((right - m_frames[0]->GetPosition().x) / kTile)) + 1;
    if (width < kFrameWidth) width = kFrameWidth;
    if (width == m_frameWidth) return;
    m_frameWidth = width;
    for (TiledRectAnim* frame : m_frames) {
        const bool visible = frame->IsVisible();
        frame->SetSize(width, 2, true);
        frame->SetVisible(visible);
    }
}

void FiglinkDisplay::HideAll() {
    for (int32 i = 0; i < 2; ++i) {
        m_frames[i]->SetVisible(false);
        m_hintTexts[i]->SetVisible(false);
        if (m_coopTexts[i]) m_coopTexts[i]->SetVisible(false);
    }
}

void FiglinkDisplay::Update(float dt) {
    HideAll();
    if (!m_bActive || (m_mode == kMode_Versus && !m_bCoopHidden)) {
        UpdateComponents(dt);
        return;
    }
    if (FiglinkDisplayLanguage() != m_language) {
        Layout();
        ReadTexts();
    }
    if (m_pPrompt) {
        m_pPrompt->Update(dt);
        if (m_pPrompt->IsDone()) {
            delete m_pPrompt;
            m_pPrompt = nullptr;
            ReadTexts();
        }
    } else {
        if (m_bShowFrames) {
            m_frames[0]->SetVisible(true);
            m_hintTexts[0]->SetVisible(true);
            if (m_coopTexts[0] && !m_bCoopHidden) m_coopTexts[0]->SetVisible(true);
        }
        if (m_bInputEnabled && tbInput::Exists() && !tbGameFlow::HasTransition()) {
            const char* action = GetOpenAction();
            for (int32 channel = 0; channel < kPadCount; ++channel) {
                const tbController* pad = tbInput::GetController(channel);
                if (!pad || pad->ActionPressed(action) == 0.0f) continue;
                m_pPrompt = new FiglinkPrompt(0.0f, 0.0f, 0.0f, m_mode);
                // The second player of a co-op session answers the prompt with its own pad.
                if (PlayerUtil::IsCoop() && channel == tbInput::GetPlayerChannel(1)) m_pPrompt->SetPlayerIndex(1);
                break;
            }
        }
    }
    UpdateComponents(dt);
}
