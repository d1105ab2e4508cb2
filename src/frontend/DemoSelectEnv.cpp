#include "frontend/DemoSelectEnv.h"

#include <cstdio>
#include <string>

#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/ArrowCursor.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kDemoSelectEnvTitleColour = 0xFF0038FCu;
constexpr uint32 kOptionColour = 0xFFFCC038u;
constexpr uint32 kReturnColour = 0xFF404040u;
constexpr const char* kDemoSelectEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kDemoSelectEnvStrings = "loctext/menus.stb";
constexpr f32 kDemoSelectEnvBoxWidth = 32.0f;
constexpr f32 kDemoSelectEnvSpacing = 0.4f;
constexpr int32 kDemoSelectEnvBlinkFrames = 12;

struct OptionRow {
    const char* key;
    /// The single-campaign editions' test; null for an option they never offer.
    bool (*offered)();
    uint32 colour;
};
constexpr OptionRow kOptions[DemoSelectEnv::kOptionCount] = {
    {"bodyswap_default", nullptr, 0xFFD400DCu},
    {"file_title_gk", &Game::HasCampaignGorvin, 0xFFFCC038u},
    {"menu_coop_playcoop", &Game::HasCampaignGorvin, 0xFFFCC038u},
    {"file_title_dvk", &Game::HasCampaignDevove, 0xFFFCC038u},
    {"file_title_ddvk", &Game::HasCampaignDevedid, 0xFFFCC038u},
    {"file_title_zvk", &Game::HasCampaignZova, 0xFFFCC038u},
    {"ending_cardhouse_title", &Game::HasCampaignZova, 0xFF00B8FCu},
    {"file_title_battle", &Game::HasVersusMode, 0xFF0010AAu},
};
constexpr int32 kOption_Versus = 7;

tbTextComponent* DemoSelectEnvMakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kDemoSelectEnvFont)
                .Content(text)
                .Colour(colour)
                .Box(true, kDemoSelectEnvBoxWidth, 0.0f)
                .Align(align));
    t->SetPosition(at);
    return t;
}

bool DemoSelectEnvPressed(const tbController* c, const char* action) { return c && c->ActionPressed(action) != 0.0f; }

}  // namespace

DemoSelectEnv::DemoSelectEnv() {
    AddComponent(&m_sound, false);
    m_pCursor = new ArrowCursor();
    m_pCursor->m_addTargetPosition = true;
    AddComponent(m_pCursor, true);
    g_sessionManager.SetDemoType(0);
    tbPlatform& platform = tbPlatform::GetInstance();
    m_strings.Load(kDemoSelectEnvStrings, platform.GetLanguage());

    m_pTitleText =
        DemoSelectEnvMakeText(Text("demo_selection_title"), kDemoSelectEnvTitleColour, 12, tbVector3(0.0f, 8.8f, 0.0f));
    m_pTitleText->SetSpacing(kDemoSelectEnvSpacing);
    AddComponent(m_pTitleText, true);

    bool first = true;
    int32 k = 0;
    for (int32 i = 0; i < kOptionCount; ++i) {
        if (!IsOptionOffered(i)) continue;
        if (first) g_sessionManager.SetDemoType(i);
        first = false;
        tbTextComponent* text = DemoSelectEnvMakeText(Text(kOptions[i].key), kOptionColour, 17,
                                                      tbVector3(0.0f, 7.8f - 1.5f * f32(k), 0.0f));
        AddComponent(text, true);
        text->Update(0.0f);
        text->SetColor(kOptions[i].colour);
        m_rOptionTexts[i] = text;
        ++k;
    }
    m_pCursor->m_alignLines = true;
    m_pCursor->MoveToText(m_rOptionTexts[GetSelection()], -1);
    m_pCursor->Update(0.0f);

    m_language = platform.GetLanguage();
    m_pReturnText =
        DemoSelectEnvMakeText(Text("demo_selection_return"), kReturnColour, 36, tbVector3(0.0f, -12.0f, 0.0f));
    m_pReturnText->SetSpacing(kDemoSelectEnvSpacing);
    AddComponent(m_pReturnText, true);
    m_pLanguageText = DemoSelectEnvMakeText("", kWhite, 1, tbVector3(0.0f, -7.0f, 0.0f));
    m_pLanguageText->SetSpacing(kDemoSelectEnvSpacing);
    AddComponent(m_pLanguageText, true);
    m_pTimeText = DemoSelectEnvMakeText("", kWhite, 1, tbVector3(0.0f, -5.5f, 0.0f));
    m_pTimeText->SetSpacing(kDemoSelectEnvSpacing);
    AddComponent(m_pTimeText, true);
    RefreshTexts();
    tbRenderPass::SetScreenClearColor(kBlack);
}

DemoSelectEnv::~DemoSelectEnv() {
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Release();
    RemoveComponent(&m_sound);
}

const char* DemoSelectEnv::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

void DemoSelectEnv::Play(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

int32 DemoSelectEnv::GetSelection() const {
    const int32 selection = g_sessionManager.GetDemoType();
    return (selection >= 0 && selection < kOptionCount) ? selection : 0;
}

// ---- tables --------------------------------------------------------------------------------

bool DemoSelectEnv::IsOptionOffered(int32 index) {
    if (index < 0 || index >= kOptionCount) return false;
    if (!Game::IsSingleCampaignEdition()) return index != kOption_Versus || Game::HasVersusMode();
    return kOptions[index].offered && kOptions[index].offered();
}

const char* DemoSelectEnv::GetOptionKey(int32 index) {
    return (index >= 0 && index < kOptionCount) ? kOptions[index].key : nullptr;
}

int32 DemoSelectEnv::StepOption(int32 from, int32 direction) {
    int32 index = from;
    for (int32 tries = 0; tries < kOptionCount; ++tries) {
        index += direction < 0 ? -1 : 1;
        if (index < 0) index = kOptionCount - 1;
        if (index >= kOptionCount) index = 0;
        if (IsOptionOffered(index)) return index;
    }
    return from;
}

int32 DemoSelectEnv::StepLanguage(int32 from, int32 direction) {
    const tbPlatform& platform = tbPlatform::GetInstance();
    int32 language = from;
    do {
        language += direction < 0 ? -1 : 1;
        if (language >= kLanguage_Count) language = 0;
        if (language < 0) language = kLanguage_Count - 1;
    } while (language != 0 && !platform.IsLanguageAvailable(language));
    return language;
}

// ---- texts ---------------------------------------------------------------------------------

void DemoSelectEnv::RefreshTexts() {
    tbPlatform& platform = tbPlatform::GetInstance();
    m_strings.RefreshLanguage(platform.GetLanguage());
    m_pTitleText->SetText(Text("demo_selection_title"));
    for (int32 i = 0; i < kOptionCount; ++i) {
        if (m_rOptionTexts[i]) m_rOptionTexts[i]->SetText(Text(kOptions[i].key));
    }
    char buffer[256];
    const int32 language = m_language >= 0 && m_language < kLanguage_Count ? m_language : 0;
    std::snprintf(buffer, sizeof(buffer), "<b action=buttonL></b>,<b action=buttonR></b> %s: %s",
                  Text("option_language"), platform.GetLanguageName(language));
    m_pLanguageText->SetText(buffer);
    m_pReturnText->SetText(Text("demo_selection_return"));
    m_pReturnText->Update(0.0f);
    UpdateTimeLimitText();
}

void DemoSelectEnv::UpdateTimeLimitText() {
    char limit[128];
    if (g_sessionManager.IsDemoUnlimitedTime()) {
        std::snprintf(limit, sizeof(limit), "%s", Text("demo_option_unlimited"));
    } else {
        // The text is data: only its first number field is filled, never more.
        const std::string minutes = Text("demo_general_minutes");
        const size_t at = minutes.find("%d") != std::string::npos ? minutes.find("%d") : minutes.find("%i");
        std::string filled = minutes;
        if (at != std::string::npos)
            filled = minutes.substr(0, at) + std::to_string(kDemoMinutes) + minutes.substr(at + 2);
        std::snprintf(limit, sizeof(limit), "%s", filled.c_str());
    }
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "<b action=buttonC></b>   %s: %s", Text("demo_option_timelimit"), limit);
    m_pTimeText->SetText(buffer);
}

// ---- update --------------------------------------------------------------------------------

void DemoSelectEnv::Update(float dt) {
    const tbController* one = tbInput::GetControllerForPlayer(0);
    const int32 selection = GetSelection();
    if (m_bChosen) {
        const bool on = (int32(m_time * 60.0f) % kDemoSelectEnvBlinkFrames) < kDemoSelectEnvBlinkFrames / 2;
        if (m_rOptionTexts[selection]) m_rOptionTexts[selection]->SetVisible(on);
    } else {
        if (DemoSelectEnvPressed(one, "up")) {
            g_sessionManager.SetDemoType(StepOption(selection, -1));
            Play(kSound_Move);
        } else if (DemoSelectEnvPressed(one, "down")) {
            g_sessionManager.SetDemoType(StepOption(selection, 1));
            Play(kSound_Move);
        }
        const bool next = DemoSelectEnvPressed(one, "buttonR");
        if (next || DemoSelectEnvPressed(one, "buttonL")) {
            Play(kSound_Language);
            m_language = StepLanguage(m_language, next ? 1 : -1);
            tbPlatform::GetInstance().SetLanguage(m_language);
            DialogueManager::GetInstance().ReloadLanguage(true);
            RefreshTexts();
        }
        if (DemoSelectEnvPressed(one, "buttonC")) {
            g_sessionManager.SetDemoUnlimitedTime(!g_sessionManager.IsDemoUnlimitedTime());
            UpdateTimeLimitText();
        }
    }
    m_pCursor->MoveToText(m_rOptionTexts[GetSelection()], -1);
    if (m_time > kConfirmFrom && !m_bChosen &&
        (DemoSelectEnvPressed(one, "buttonA") || DemoSelectEnvPressed(one, "start") ||
         DemoSelectEnvPressed(one, "buttonB")) &&
        !tbGameFlow::IsChangingState()) {
        tbSoundManager::GetInstance().PlayOnFirstScene(kSound_Confirm);
        m_bChosen = true;
        tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_SidesOpen, kTransition_SidesClose);
    }
    tbEnv::Update(dt);
    m_time += dt;
}
