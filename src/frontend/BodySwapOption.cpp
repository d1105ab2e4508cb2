#include "frontend/BodySwapOption.h"

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "framework/BodySwap.h"
#include "framework/MenuAnim.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/BodySwapRow.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kBodySwapOptionFont = "fonts/pressStart_8.fnt";
constexpr uint32 kBodySwapOptionTextAlign =
    tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle | tbRenderObjectFont::kAlign_IgnoreBox;
constexpr f32 kTextBoxWidth = 25.6f;
constexpr int32 kBodySwapOptionFrameStyle = 11;
constexpr int32 kHighlightStyle = 2;
constexpr uint32 kBodySwapOptionFollow = tbTransformFollowerComponent::kFollow_Position;

struct TypeLook {
    const char* symbol;  ///< sequence of the symbol bundle, or null
    const char* text;    ///< string key, or null
};
constexpr TypeLook kLooks[] = {
    {"male", nullptr},
    {"female", nullptr},
    {"male", nullptr},
    {"female", nullptr},
    {"neutral", nullptr},
    {nullptr, "bodyswap_q"},
    {nullptr, "bodyswap_default"},
    {nullptr, "bodyswap_opposite"},
};
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == BodySwapOption::kType_Opposite + 1, "a look per option type");

bool IsSymbolType(int32 type) { return type >= 0 && type <= BodySwapOption::kType_NeutralPronouns; }

/// Whether every counted entry with pronoun texts agrees with `type` for `player`.
bool AllAgree(int32 type, int32 player) {
    bool any = false;
    for (int32 entry = 0; entry < BodySwapEnv::kAllRowEntries; ++entry) {
        if (!BodySwap::HasPronounForms(entry)) continue;
        any = true;
        switch (type) {
            case BodySwapOption::kType_MaleBody:
                if (BodySwap::GetBodyType(entry, player) != BodySwap::kForm_First) return false;
                break;
            case BodySwapOption::kType_FemaleBody:
                if (BodySwap::GetBodyType(entry, player) != BodySwap::kForm_Second) return false;
                break;
            case BodySwapOption::kType_MalePronouns:
                if (BodySwap::GetTextForm(entry) != BodySwap::kForm_First) return false;
                break;
            case BodySwapOption::kType_FemalePronouns:
                if (BodySwap::GetTextForm(entry) != BodySwap::kForm_Second) return false;
                break;
            case BodySwapOption::kType_NeutralPronouns:
                if (BodySwap::GetTextForm(entry) != BodySwap::kForm_Neutral) return false;
                break;
            default: return false;
        }
    }
    return any;
}

TiledRectAnim* MakeFrame(tbActor* row, int32 style, int32 width, f32 x, f32 z) {
    TiledRectAnim* frame = new TiledRectAnim(style, true);
    frame->SetRenderList(&passTop);
    frame->SetSize(width, 2, true);
    frame->SetPosition(x, 0.4f, z);
    frame->SetFollowTransform(&row->GetTransform(), kBodySwapOptionFollow);
    return frame;
}

}  // namespace

f32 BodySwapOption::OffsetXOf(int32 type, bool english) {
    const int32 column = ColumnOf(type);
    const f32 width = english ? 2.2f : 3.8f;
    return f32(column) * 1.6f * width + (column > 1 ? 0.3f : 0.0f);
}

BodySwapOption::BodySwapOption(BodySwapEnv* owner, BodySwapRow* row, const tbStringTable& strings, int32 type)
    : tbActor(owner, nullptr), m_type(type), m_pRow(row) {
    const bool english = owner->IsEnglish();
    const f32 x = OffsetXOf(type, english);
    const int32 width = IsSymbolType(type) ? 2 : (english ? 11 : 6);
    m_pFrame = MakeFrame(row, kBodySwapOptionFrameStyle, width, x, 4.0f);
    AddComponent(m_pFrame, true);
    m_pHighlight = MakeFrame(row, kHighlightStyle, width, x, 3.5f);
    m_pHighlight->GetRenderObject().m_tint = kHighlightTint;
    m_pHighlight->SetVisible(false);
    AddComponent(m_pHighlight, true);

    const TypeLook& look = kLooks[type >= 0 && type <= kType_Opposite ? type : 0];
    if (look.text) {
        const char* text = strings.IsLoaded() ? strings.GetString(look.text) : nullptr;
        m_pText = new tbTextComponent();
        m_pText->Init(tbTextDef(&passTop, kBodySwapOptionFont)
                          .Content(text ? text : look.text)
                          .Colour(kWhite)
                          .Box(true, kTextBoxWidth, 0.0f)
                          .Align(kBodySwapOptionTextAlign));
        m_pText->SetFollowTarget(&row->GetTransform(), kBodySwapOptionFollow);
        m_pText->SetOffset(tbVector3(x + (english ? 9.12f : 4.96f), -0.88f, 3.0f));
        AddComponent(m_pText, true);
    } else {
        m_pSymbol = new tbAnimComponent(&passTop);
        // The frames are set by hand: frame 1 marks the current setting.
        if (MenuAnim::Load(m_pSymbol, kSymbolBundle)) m_pSymbol->PlaySequence(look.symbol, -1, 0.0f, false);
        m_pSymbol->SetFrame(row->IsEntryRow() && IsCurrentSetting() ? 1 : 0);
        m_pSymbol->SetFollowTarget(&row->GetTransform(), kBodySwapOptionFollow);
        m_pSymbol->SetOffset(tbVector3(x + 1.52f, -1.28f, 3.0f));
        AddComponent(m_pSymbol, true);
    }
}

bool BodySwapOption::IsCurrentSetting() const {
    if (!IsSymbolType(m_type)) return false;
    const int32 entry = m_pRow->GetEntry();
    if (entry == BodySwapRow::kEntry_All) return AllAgree(m_type, m_pRow->GetPlayer());
    if (entry < 0) return false;
    switch (m_type) {
        case kType_MaleBody: return BodySwap::GetBodyType(entry, m_pRow->GetPlayer()) == BodySwap::kForm_First;
        case kType_FemaleBody: return BodySwap::GetBodyType(entry, m_pRow->GetPlayer()) == BodySwap::kForm_Second;
        case kType_MalePronouns: return BodySwap::GetTextForm(entry) == BodySwap::kForm_First;
        case kType_FemalePronouns: return BodySwap::GetTextForm(entry) == BodySwap::kForm_Second;
        case kType_NeutralPronouns: return BodySwap::GetTextForm(entry) == BodySwap::kForm_Neutral;
        default: return false;
    }
}

void BodySwapOption::SetHighlighted(bool shown) { m_pHighlight->SetVisible(shown); }

bool BodySwapOption::IsHighlighted() const { return m_pHighlight->IsVisible(); }

void BodySwapOption::Update(float dt) {
    if (m_pSymbol) m_pSymbol->SetFrame(IsCurrentSetting() ? 1 : 0);
    tbActor::Update(dt);
}
