#include "menus/TextRibbon.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

struct RibbonStyle {
    const char* bundle;
    f32 titleBox;
    f32 wideTitleBox;  ///< Italian and Spanish
    f32 barThreshold;
    int32 fixedBars;  ///< -1: from the title's width
    bool settles;     ///< ends on the bare title after the intro
};
const RibbonStyle kTextRibbonStyles[] = {
    {"cards/carder.anb", 20.0f, 22.5f, 9.0f, -1, true},
    {"menus/textRibbon.anb", 20.0f, 20.0f, 11.0f, 7, false},
};

constexpr const char* kTextRibbonFont = "fonts/pressStart_8.fnt";
constexpr uint32 kTextRibbonAlign = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle;
constexpr f32 kSubtitleBox = 200.0f;
constexpr f32 kSubtitleBarThreshold = 14.0f;
constexpr f32 kTextRibbonBarWidth = 1.8f;
constexpr f32 kBarSpacing = 1.6f;
constexpr f32 kSubtitleBarSpacing = 0.8f;
constexpr f32 kCardSlide = 20.0f;
constexpr f32 kTextRibbonIntroTime = 0.4f;
constexpr f32 kFlashFrom = 0.97f;
constexpr f32 kFlashSoundTime = 0.3f;
constexpr f32 kTextRibbonSettleTime = 0.8f;
constexpr int32 kMinSubtitleChars = 6;
constexpr f32 kOrnamentDepth = 4.0f;
constexpr f32 kTextRibbonTextDepth = 4.5f;

enum TextRibbonLanguage : int32 {
    kTextRibbonItalian = 2,
    kTextRibbonSpanish = 4,
    kTextRibbonKorean = 9,
    kTextRibbonSimplified = 10,
    kTextRibbonTraditional = 11
};

const RibbonStyle& TextRibbonStyleOf(int32 style) {
    return kTextRibbonStyles[style == TextRibbon::kStyle_Menu ? 1 : 0];
}

int32 TextRibbonLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

void TextRibbonShow(tbAnimComponent* anim, bool shown) {
    if (anim) anim->SetVisible(shown);
}

}  // namespace

TextRibbon::TextRibbon(tbRenderPass* pass, const tbVector3& position, const char* title, int32 style, int32 palette)
    : m_pass(pass), m_stateMachine(this), m_position(position), m_palette(palette),
      m_style(style == kStyle_Menu ? kStyle_Menu : kStyle_Card) {
    AddComponent(&m_stateMachine, false);
    AddComponent(&m_sound, false);
    const RibbonStyle& s = TextRibbonStyleOf(m_style);
    const int32 language = TextRibbonLanguage();
    const f32 box = (language == kTextRibbonItalian || language == kTextRibbonSpanish) ? s.wideTitleBox : s.titleBox;
    const bool raised =
        language == kTextRibbonKorean || language == kTextRibbonSimplified || language == kTextRibbonTraditional;

    m_titleText = new tbTextComponent();
    m_titleText->Init(tbTextDef(pass, kTextRibbonFont)
                          .Content(title ? title : " ")
                          .Colour(kTitleColour)
                          .Box(true, box, 0.0f)
                          .Align(kTextRibbonAlign));
    m_titleText->SetSpacing(0.2f);
    m_titleText->SetPosition(
        tbVector3(position.x, position.y - (raised ? 0.1f : 0.2f), position.z - kTextRibbonTextDepth));
    m_titleText->SetVisible(false);
    AddComponent(m_titleText, true);

    m_subtitleText = new tbTextComponent();
    m_subtitleText->Init(tbTextDef(pass, kTextRibbonFont)
                             .Content(" ")
                             .Colour(kWhite)
                             .Box(true, kSubtitleBox, 0.0f)
                             .Align(kTextRibbonAlign));
    m_subtitleText->SetSpacing(0.2f);
    m_subtitleText->SetPosition(tbVector3(position.x, position.y - 1.8f, position.z - kTextRibbonTextDepth));
    m_subtitleText->SetVisible(false);
    AddComponent(m_subtitleText, true);

    for (int32 side = 0; side < kSides; ++side) {
        m_titleGems[side] = MakeOrnament("textBarIntroGem", side);
        m_subtitleGems[side] = MakeOrnament("subtitle", side);
        for (int32 i = 0; i < kMaxBars; ++i) {
            m_titleBars[side][i] = MakeOrnament("textBarExtensionIntroGem", side);
            m_subtitleBars[side][i] = MakeOrnament("subtitleExtension", side);
        }
    }
    LayoutTitle();
    LayoutSubtitle();
    m_stateMachine.SetState(kState_Intro, false);
}

TextRibbon::~TextRibbon() {
    RemoveComponent(&m_stateMachine);
    RemoveComponent(&m_sound);
}

tbAnimComponent* TextRibbon::MakeOrnament(const char* sequence, int32 side) {
    tbAnimComponent* anim = new tbAnimComponent(m_pass);
    if (MenuAnim::Load(anim, TextRibbonStyleOf(m_style).bundle)) {
        MenuAnim::SetPalette(anim, m_palette);
        anim->PlaySequence(sequence, -1, 0.0f, false);
    }
    anim->SetScale(tbVector3(side == 0 ? -1.0f : 1.0f, 1.0f, 1.0f));
    anim->SetVisible(false);
    AddComponent(anim, true);
    return anim;
}

void TextRibbon::Update(float dt) { UpdateComponents(dt * m_timeScale); }

f32 TextRibbon::GetSlideDistance() const {
    if (m_style == kStyle_Card) return kCardSlide;
    return (f32(tbRenderDevice::kBaseWidth) * 0.5f + 72.0f) * 0.1f;
}

int32 TextRibbon::CountBars(f32 width, f32 limit) {
    if (width <= limit) return 0;
    const int32 extra = int32(std::ceil((width - limit) / kTextRibbonBarWidth));
    return (extra < kMaxBars - 1 ? extra : kMaxBars - 1) + 1;
}

void TextRibbon::LayoutTitle() {
    m_titleText->Update(0.0f);
    m_titleBarCount = CountBars(m_titleText->GetTextWidth(), TextRibbonStyleOf(m_style).barThreshold);
    if (TextRibbonStyleOf(m_style).fixedBars >= 0) m_titleBarCount = TextRibbonStyleOf(m_style).fixedBars;
}

void TextRibbon::LayoutSubtitle() {
    m_subtitleText->Update(0.0f);
    m_subtitleBarCount = CountBars(m_subtitleText->GetTextWidth(), kSubtitleBarThreshold);
    if (m_subtitleText->IsVisible()) SetSubtitleVisible(true);
}

void TextRibbon::SetTitle(const char* text) {
    ReplaceTitle(text);
    // Once a title wrapped, the ribbon keeps the two-line sequences.
    if (m_titleText->GetLineCount() > 1) m_titleVariant = 2;
    LayoutTitle();
    m_stateMachine.SetState(kState_Intro, true);
}

void TextRibbon::SetTitleText(const char* text) {
    ReplaceTitle(text);
    LayoutTitle();
}

void TextRibbon::ReplaceTitle(const char* text) {
    m_titleText->SetText(text ? text : " ");
    m_titleText->Relayout();
    m_subtitleText->SetText(" ");
    m_subtitleText->Relayout();
    m_titleText->Update(0.0f);
    m_subtitleText->Update(0.0f);
    for (int32 side = 0; side < kSides; ++side) {
        TextRibbonShow(m_subtitleGems[side], false);
        for (tbAnimComponent* bar : m_subtitleBars[side]) TextRibbonShow(bar, false);
    }
}

void TextRibbon::SetSubtitle(const char* text) {
    m_subtitleText->SetText(text ? text : " ");
    m_subtitleText->Relayout();
    m_subtitleText->Update(0.0f);
    LayoutSubtitle();
}

bool TextRibbon::IsShowing() const {
    const int32 state = m_stateMachine.GetState();
    return state == kState_Intro || state == kState_Outro;
}

void TextRibbon::SetVisible(bool visible) {
    for (int32 side = 0; side < kSides; ++side) {
        TextRibbonShow(m_titleGems[side], visible);
        for (int32 i = 0; i < m_titleBarCount; ++i) TextRibbonShow(m_titleBars[side][i], visible);
    }
    m_titleText->SetVisible(visible);
    SetSubtitleVisible(visible);
}

void TextRibbon::SetSubtitleVisible(bool visible) {
    for (int32 side = 0; side < kSides; ++side) {
        TextRibbonShow(m_subtitleGems[side], visible);
        for (int32 i = 0; i < m_subtitleBarCount; ++i) TextRibbonShow(m_subtitleBars[side][i], visible);
    }
    m_subtitleText->SetVisible(visible);
}

void TextRibbon::SetPalette(int32 index) {
    m_palette = index;
    for (int32 side = 0; side < kSides; ++side) {
        MenuAnim::SetPalette(m_titleGems[side], index);
        MenuAnim::SetPalette(m_subtitleGems[side], index);
        for (int32 i = 0; i < kMaxBars; ++i) {
            MenuAnim::SetPalette(m_titleBars[side][i], index);
            MenuAnim::SetPalette(m_subtitleBars[side][i], index);
        }
    }
}

void TextRibbon::StartIntro() {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutQuad, kTextRibbonIntroTime);
    m_titleText->SetVisible(false);
    SetSubtitleVisible(false);
    const bool twoLines = m_titleVariant == 2;
    for (int32 side = 0; side < kSides; ++side) {
        m_titleGems[side]->PlaySequence(twoLines ? "textBarIntro" : "textBarIntroGem", -1, 0.0f, true);
        for (tbAnimComponent* bar : m_titleBars[side]) {
            bar->PlaySequence(twoLines ? "textBarExtensionIntro" : "textBarExtensionIntroGem", -1, 0.0f, true);
        }
    }
}

void TextRibbon::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_Hidden: SetVisible(false); break;
        case kState_Intro:
            StartIntro();
            MenuSound::Play(m_sound, kSound_Intro, MenuSound::kScene_Game);
            break;
        case kState_Outro: StartIntro(); break;
        default: break;
    }
}

void TextRibbon::PlaceTitleRow(f32 d, const Flash* flash, bool arrived) {
    const bool twoLines = m_titleVariant == 2;
    const f32 depth = m_position.z - kOrnamentDepth;
    for (int32 side = 0; side < kSides; ++side) {
        const f32 direction = side == 0 ? 1.0f : -1.0f;
        f32 reach = d;
        auto place = [&](tbAnimComponent* anim, bool gem) {
            anim->SetPosition(tbVector3(m_position.x + direction * reach, m_position.y, depth));
            anim->SetVisible(true);
            if (flash) {
                if (flash->palette != -1) MenuAnim::SetPalette(anim, flash->palette);
                anim->GetRenderObject().m_paletteCyclePhase = flash->row;
            }
            if (arrived) {
                const char* sequence = gem ? (twoLines ? "textBarFlash" : "textBarFlashMystery")
                                           : (twoLines ? "textBarExtension" : "textBarExtensionMystery");
                anim->PlaySequence(sequence, 1, 1.0f, false);
            }
        };
        for (int32 i = 0; i < m_titleBarCount; ++i) {
            place(m_titleBars[side][i], false);
            reach += kBarSpacing;
        }
        place(m_titleGems[side], true);
    }
}

void TextRibbon::PlaceSubtitleRow() {
    const f32 y = m_titleVariant == 2 ? m_position.y - 1.0f : m_position.y;
    const f32 depth = m_position.z - kOrnamentDepth;
    m_subtitleText->SetPosition(tbVector3(m_position.x, y - 1.8f, m_position.z - kTextRibbonTextDepth));
    SetSubtitleVisible(true);
    for (int32 side = 0; side < kSides; ++side) {
        const f32 direction = side == 0 ? 1.0f : -1.0f;
        f32 reach = 0.0f;
        for (int32 i = 0; i < m_subtitleBarCount; ++i) {
            m_subtitleBars[side][i]->SetPosition(tbVector3(m_position.x + direction * reach, y, depth));
            reach += kSubtitleBarSpacing;
        }
        m_subtitleGems[side]->SetPosition(tbVector3(m_position.x + direction * reach, y, depth));
    }
}

void TextRibbon::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    const int32 state = m_stateMachine.GetState();
    if (state != kState_Intro && state != kState_Outro) return;
    m_tween.Update(dt);
    const f32 v = m_tween.m_value;
    if (v >= kFlashFrom) m_flashClock += dt;
    const f32 reach = GetSlideDistance();

    if (state == kState_Outro) {
        PlaceTitleRow(v * reach, nullptr, false);
        if (m_tween.m_progress >= 1.0f) m_stateMachine.SetState(kState_Hidden, false);
        return;
    }

    Flash flash = {m_palette, 0.0f};
    if (m_style == kStyle_Card) {
        const bool first = int32(m_flashClock * 60.0f) % 12 < 6;
        if (first) {
            flash = {m_palette, v < 1.0f ? 0.04f : 0.0f};
        } else {
            flash = {kPalette_Flash, v < 1.0f ? 0.02f : 0.01f};
        }
    }
    PlaceTitleRow((1.0f - v) * reach, v >= kFlashFrom ? &flash : nullptr, v >= 1.0f);
    if (m_stateMachine.PassedTime(kFlashSoundTime)) MenuSound::Play(m_sound, kSound_Flash, MenuSound::kScene_Game);
    if (v >= 1.0f) {
        m_titleText->SetVisible(true);
        if (m_subtitleText->GetVisibleCharCount() >= kMinSubtitleChars) PlaceSubtitleRow();
    }
    if (TextRibbonStyleOf(m_style).settles && m_stateMachine.GetTimeInState() > kTextRibbonSettleTime) {
        SetSubtitleVisible(false);
        for (int32 side = 0; side < kSides; ++side) {
            TextRibbonShow(m_titleGems[side], false);
            for (tbAnimComponent* bar : m_titleBars[side]) TextRibbonShow(bar, false);
        }
        m_stateMachine.SetState(kState_Settled, false);
    }
}
