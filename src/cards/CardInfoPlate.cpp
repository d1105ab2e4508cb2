#include "cards/CardInfoPlate.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "cards/CardGameManager.h"
#include "data/tbStringTable.h"
#include "framework/MenuAnim.h"
#include "framework/ObjectUtil.h"
#include "framework/TextFormat.h"
#include "menus/TextColorCycle.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kPlateBundle = "cards/carder.anb";
constexpr const char* kPlateFont = "fonts/pressStart_8.fnt";
constexpr uint32 kPlateTextColour = 0xFFFFFFFFu;
const tbVector3 kPlateIn(0.0f, -12.3f, 0.0f);
const tbVector3 kPlateOut(0.0f, -14.7f, 0.0f);
/// The callout's text ends where the fast-forward callout's does, a little inside the view's
/// right edge: set against it, the key's glyph and a longer text grow to the left.
const tbVector3 kCardInfoTextOffset(20.2f, 2.1f, -6.2f);
const tbVector3 kCardInfoPlateOffset(15.6f, 3.2f, -6.1f);

tbVector3 CameraPosition(const tbGameCamera* camera) { return camera ? camera->GetPosition() : tbVector3(); }

bool WideGlyphs(int32 language) {
    return language == kLanguage_JapaneseKanji || language == kLanguage_Korean ||
           language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

}  // namespace

CardInfoPlate::CardInfoPlate(const tbStringTable* strings, const tbGameCamera* camera)
    : m_strings(strings), m_camera(camera), m_state(this) {
    AddComponent(&m_state, false);
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passWorld, kPlateFont)
                     .Content(" ")
                     .Colour(kPlateTextColour)
                     .Box(true, 39.0f, 0.0f)
                     .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Bottom));
    AddComponent(m_text, true);
    m_plate = MenuAnim::Make(&passWorld, kPlateBundle, "buttonCalloutPlateLarge", tbVector3());
    AddComponent(m_plate, true);
    m_cardInfoText = new tbTextComponent();
    m_cardInfoText->Init(tbTextDef(&passWorld, kPlateFont)
                             .Content(Lookup("card_info_cardinfo"))
                             .Colour(kPlateTextColour)
                             .Align(tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Middle));
    m_cardInfoText->SetSpacing(0.2f);
    AddComponent(m_cardInfoText, true);
    m_cardInfoPlate = MenuAnim::Make(&passWorld, kPlateBundle, nullptr, tbVector3());
    if (m_cardInfoPlate->HasSequence("infoPlate")) m_cardInfoPlate->PlaySequence("infoPlate", -1, 0.0f, true);
    AddComponent(m_cardInfoPlate, true);
    SetInfoPlateVisible(false);
    ShowCardInfo(false);
    m_state.SetState(kState_Closed, true);
    PlaceLayers();
}

CardInfoPlate::~CardInfoPlate() {
    RemoveComponent(&m_state);
    if (m_cycle) {
        RemoveComponent(m_cycle);
        delete m_cycle;
        m_cycle = nullptr;
    }
}

const char* CardInfoPlate::Lookup(const char* key) const {
    const char* text = m_strings && m_strings->IsLoaded() ? m_strings->GetString(key) : nullptr;
    return text ? text : key;
}

void CardInfoPlate::CopyKey(char* to, const char* key) {
    // Keys are short literals; a longer one is cut rather than overrun.
    std::snprintf(to, kKeyLength, "%s", key ? key : "");
}

int32 CardInfoPlate::GetPendingOrState() const {
    return m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
}

void CardInfoPlate::OpenPlate() {
    const int32 state = GetPendingOrState();
    if (state == kState_Closing || state == kState_Closed) m_state.SetState(kState_Opening);
}

void CardInfoPlate::ClosePlate() {
    const int32 state = GetPendingOrState();
    if (state == kState_Opening || state == kState_Open) m_state.SetState(kState_Closing);
}

void CardInfoPlate::SetInfoPlateVisible(bool show) {
    m_visible = show;
    m_text->SetVisible(show);
    m_plate->SetVisible(show);
}

void CardInfoPlate::ShowCardInfo(bool show) {
    m_cardInfoShown = show;
    if (!show) {
        m_cardInfoText->SetVisible(false);
        m_cardInfoPlate->SetVisible(false);
    }
}

void CardInfoPlate::SetInfoMessage(const char* key, const char* argKey) {
    m_messageValues[0] = m_messageValues[1] = -1;
    m_colourCycle = false;
    m_messageHash = 0;
    CopyKey(m_message, key);
    CopyKey(m_messageArg, argKey);
    RefreshInfoPlate();
}

void CardInfoPlate::SetInfoMessageValues(const char* key, int32 a, int32 b) {
    m_colourCycle = false;
    m_messageHash = 0;
    CopyKey(m_message, key);
    CopyKey(m_messageArg, nullptr);
    m_messageValues[0] = a;
    m_messageValues[1] = b;
    RefreshInfoPlate();
}

void CardInfoPlate::SetInfoMessageHash(uint32 hash) {
    m_messageHash = hash;
    CopyKey(m_message, nullptr);
    CopyKey(m_messageArg, nullptr);
    m_messageValues[0] = m_messageValues[1] = -1;
    RefreshInfoPlate();
}

void CardInfoPlate::SetInfoText(const char* key, const char* argKey) {
    m_colourCycle = false;
    m_textHash = 0;
    CopyKey(m_textKey, key);
    CopyKey(m_textArg, argKey);
    RefreshInfoPlate();
}

void CardInfoPlate::SetInfoTextHash(uint32 hash) {
    m_textHash = hash;
    CopyKey(m_textKey, nullptr);
    CopyKey(m_textArg, nullptr);
    RefreshInfoPlate();
}

void CardInfoPlate::SetInfoColourCycle(bool on) {
    m_colourCycle = on;
    RefreshInfoPlate();
}

const char* CardInfoPlate::GetShownText() const { return m_text->GetText(); }

void CardInfoPlate::RefreshInfoPlate() {
    if (m_cycle) {
        RemoveComponent(m_cycle);
        delete m_cycle;
        m_cycle = nullptr;
    }
    char lower[1024] = {};
    char upper[1024] = {};
    if (m_textKey[0]) {
        if (m_textArg[0]) {
            TextFormat::Format(lower, sizeof lower, Lookup(m_textKey), {Lookup(m_textArg)});
        } else {
            std::snprintf(lower, sizeof lower, "%s", Lookup(m_textKey));
        }
    }
    if (m_message[0]) {
        const char* format = Lookup(m_message);
        if (m_messageValues[0] >= 0 && m_messageValues[1] >= 0) {
            TextFormat::Format(upper, sizeof upper, format, {m_messageValues[0], m_messageValues[1]});
        } else if (m_messageArg[0]) {
            TextFormat::Format(upper, sizeof upper, format, {Lookup(m_messageArg)});
        } else {
            std::snprintf(upper, sizeof upper, "%s", format);
        }
    }
    if (m_messageHash && m_strings && m_strings->IsLoaded()) {
        const char* text = m_strings->GetStringByHash(m_messageHash);
        std::snprintf(upper, sizeof upper, "%s", text ? text : "");
    }
    if (m_textHash && m_strings && m_strings->IsLoaded()) {
        const char* text = m_strings->GetStringByHash(m_textHash);
        std::snprintf(lower, sizeof lower, "%s", text ? text : "");
    }
    char shown[2048];
    if (upper[0] && lower[0]) {
        std::snprintf(shown, sizeof shown, "%s\n%s", upper, lower);
    } else if (upper[0] || lower[0]) {
        std::snprintf(shown, sizeof shown, "%s", upper[0] ? upper : lower);
    } else {
        std::snprintf(shown, sizeof shown, " ");
    }
    m_text->SetText(shown);
    m_text->SetColor(kPlateTextColour);

    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const int32 lines = m_text->GetLineCount();
    m_multiLine = lines > 1;
    const bool wide = WideGlyphs(language);
    const f32 e = wide ? (m_multiLine ? 0.8f : 0.4f) : 0.0f;
    const bool chinese = language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
    m_text->SetSpacing(language == kLanguage_Korean || chinese ? 0.0f : 0.3f);
    if (!m_multiLine) {
        m_textOffset = tbVector3(0.0f, language == kLanguage_Korean ? 0.3f : (chinese ? 0.1f : 0.0f), -6.5f);
        m_plateOffset = tbVector3(0.0f, e - 2.1f, -6.4f);
    } else {
        m_textOffset = tbVector3(0.0f, language == kLanguage_Korean ? 0.3f : 0.2f, -6.5f);
        if (chinese) m_text->SetSpacing(-0.1f);
        m_plateOffset = tbVector3(0.0f, e - 0.9f, -6.4f);
    }
    if (m_colourCycle) {
        m_cycle = new TextColorCycle(m_text);
        m_cycle->m_holdScale = 0.2f;
        m_cycle->m_holdFirst = m_cycle->m_holdLast = 0.4f;
        AddComponent(m_cycle, true);
        m_cycle->Update(0.0f);
    }
    PlaceLayers();
}

void CardInfoPlate::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            m_slide.Start(kTweenCurve_Linear, 0.3f);
            m_lift.Start(kTweenCurve_OutQuad, 0.2f);
            SetInfoPlateVisible(true);
            m_from = kPlateOut;
            m_to = kPlateIn;
            break;
        case kState_Closing:
            m_slide.Start(kTweenCurve_Linear, 0.3f);
            m_lift.Start(kTweenCurve_OutQuad, 0.3f);
            m_from = kPlateIn;
            m_to = kPlateOut;
            break;
        case kState_Closed:
            SetInfoPlateVisible(false);
            m_current = kPlateOut;
            break;
        default: break;
    }
}

void CardInfoPlate::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Opening:
            m_slide.Update(dt);
            m_current = m_from + (m_to - m_from) * m_slide.m_value;
            if (m_state.GetTimeInState() > 0.1f) m_lift.Update(dt);
            m_calloutOffset = tbVector3(0.0f, -2.0f * (1.0f - m_lift.m_value), 0.0f);
            if (m_slide.IsDone()) m_state.SetState(kState_Open);
            break;
        case kState_Open:
            m_current = kPlateIn;
            m_calloutOffset = tbVector3();
            break;
        case kState_Closing:
            m_slide.Update(dt);
            m_lift.Update(dt);
            m_current = m_from + (m_to - m_from) * m_slide.m_value;
            m_calloutOffset = tbVector3(0.0f, -2.5f * m_lift.m_value, 0.0f);
            if (m_slide.IsDone()) m_state.SetState(kState_Closed);
            break;
        default: break;
    }
}

void CardInfoPlate::PlaceLayers() {
    const tbVector3 base =
        CameraPosition(m_camera) + m_current - tbVector3(0.0f, CardGameManager::ViewEdgeDrop(m_camera), 0.0f);
    m_text->SetPosition(base + m_textOffset);
    m_plate->SetPosition(base + m_plateOffset);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 raise = m_multiLine ? 1.0f : 0.0f;
    if (WideGlyphs(language)) raise += m_multiLine ? 0.8f : 0.4f;
    const tbVector3 callout = base + tbVector3(-0.8f, raise, 0.0f) + m_calloutOffset;
    m_cardInfoText->SetPosition(callout + kCardInfoTextOffset);
    m_cardInfoPlate->SetPosition(callout + kCardInfoPlateOffset);
}

void CardInfoPlate::Update(float dt) {
    UpdateComponents(dt);
    const bool shown = m_cardInfoShown && m_visible;
    m_cardInfoText->SetVisible(shown);
    m_cardInfoPlate->SetVisible(shown);
    // The callout names the key that opens the card's page; a rebinding shows at once.
    if (shown) ObjectUtil::RefreshTextButtons(m_cardInfoText);
    PlaceLayers();
}
