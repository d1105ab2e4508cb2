#include "menus/OptionMenuObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/TextFormat.h"
#include "menus/OptionMenuAction.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kOptionMenuObjectFont = "fonts/pressStart_8.fnt";
constexpr const char* kOptionMenuObjectCursorBundle = "menus/cursors.anb";
constexpr f32 kHalfHeight = 0.5f;
constexpr f32 kOptionMenuObjectMinHalfWidth = 0.5f;
constexpr f32 kAnchorRaise = 0.1f;
constexpr f32 kArrowY = -0.4f;
// The arrows are centred on their points: both stand as far from the text, clear of its first
// and last letters.
constexpr f32 kLeftArrowGap = 0.7f;
constexpr f32 kRightArrowGap = 0.7f;

/// Four texts a type; null where the type has none. Types 9 and 16 read the option list.
constexpr const char* kTypeTexts[OptionMenuObject::kType_Count][4] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"option_disabled", "option_enabled", nullptr, nullptr},
    {"option_on", "option_off", nullptr, nullptr},
    {"option_off", "option_on", nullptr, nullptr},
    {"1", "2", "3", "4"},
    {"iteminfo_use_option", "iteminfo_use_option_alt", nullptr, nullptr},
    {"option_off", "option_borderless", "option_on", nullptr},
    {"option_subscreen", "option_mainscreen", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"video_vsync_legacy", "option_enabled", "option_disabled", nullptr},
    {"option_input_AB", "option_input_AB", nullptr, nullptr},
    {"option_full", "option_minimal", nullptr, nullptr},
    {"option_colorblind_standard", "option_colorblind_on", nullptr, nullptr},
    {"battle_option_music_stage", "battle_option_music_theme", nullptr, nullptr},
    {"video_scale_mode_fit", "video_scale_mode_oneone", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

bool HasValueText(int32 type) {
    return type != OptionMenuObject::kType_None && type != OptionMenuObject::kType_Button &&
           type != OptionMenuObject::kType_ListInLabel;
}

int32 InitialMax(int32 type) {
    switch (type) {
        case OptionMenuObject::kType_Digits: return 3;
        case OptionMenuObject::kType_WindowMode:
        case OptionMenuObject::kType_Vsync: return 2;
        default: return 1;
    }
}

tbTextComponent* MakeText(tbRenderPass* pass, const tbTransformComponent* follow, const tbVector3& offset) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(
        tbTextDef(pass, kOptionMenuObjectFont).Colour(OptionMenuObject::kWhite).Align(OptionMenuObject::kTextAlign));
    // Drawn on whole pixels, as the layout's own texts are: a magnified glyph filtered between
    // its texels turns its one-texel strokes grey.
    text->GetRenderObject().SetPixelSnap(true);
    text->SetFollowTarget(follow, tbTransformFollowerComponent::kFollow_Position);
    text->SetOffset(offset);
    return text;
}

}  // namespace

OptionMenuObject::OptionMenuObject(tbMenuManager* menu, const Row& row, int32 initial)
    : m_menu(menu), m_value(initial), m_previous(initial), m_max(InitialMax(row.type)), m_type(row.type),
      m_wrapMax(InitialMax(row.type)) {
    const int32 type = row.type;
    const tbVector3& at = row.at;
    SetId(row.actionId);
    tbRenderPass* pass = menu && menu->GetRenderPass() ? menu->GetRenderPass() : &passMenu;

    // The action comes first: its update runs the widget before the visuals update.
    m_action = new OptionMenuAction(menu, row.actionId, this);
    AddComponent(m_action, true);

    m_transform = new tbTransformComponent();
    m_transform->SetPosition(at);
    AddComponent(m_transform, true);

    m_anim = new tbAnimComponent(pass);
    m_anim->SetFollowTarget(m_transform, tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetVisible(false);
    AddComponent(m_anim, true);

    m_label = MakeText(pass, m_transform, tbVector3(0.0f, 0.0f, 0.0f));
    m_label->SetText(type == kType_None ? (row.labelKey ? row.labelKey : "") : Lookup(row.labelKey));
    m_label->SetPosition(at);
    AddComponent(m_label, true);

    if (HasValueText(type)) {
        m_valueText = MakeText(pass, m_transform, tbVector3(kValueTextX, 0.0f, 0.0f));
        m_valueText->SetPosition(tbVector3(at.x + kValueTextX, at.y, at.z));
        AddComponent(m_valueText, true);
    }
    AddComponent(&m_sound, false);

    if (row.arrowPass) CreateArrows(row.arrowPass);
    RefreshText();
}

OptionMenuObject::~OptionMenuObject() { RemoveComponent(&m_sound); }

const char* OptionMenuObject::Lookup(const char* key) const {
    if (!key) return "";
    const char* text = m_menu ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

bool OptionMenuObject::IsSelected() const { return m_menu && m_menu->GetSelectedItem() == this; }

void OptionMenuObject::OnAction(int32 input, bool repeat) {
    if (tbGameFlow::HasTransition()) return;
    switch (input) {
        case kMenuInput_Select:
            if (m_isButton) {
                if (!repeat && m_menu && m_menu->GetImplementor()) m_menu->GetImplementor()->OnSelectAction(GetId());
            } else {
                m_pressed[kInput_Select] = true;
            }
            break;
        case kMenuInput_Left: m_pressed[kInput_Left] = true; break;
        case kMenuInput_Right: m_pressed[kInput_Right] = true; break;
        default: break;
    }
}

void OptionMenuObject::Update(float dt) {
    m_dt = dt;
    bool go[kInput_Count] = {};
    CountRepeats(dt, go);
    ApplyPresses(go);
    ReadBackValue();
    UpdateValueFlash(dt);
    // The arrows of the selected widget; its components update through the item's list.
    if (m_arrows[0] && m_arrows[1]) UpdateArrows(dt);
    m_pressed[kInput_Left] = m_pressed[kInput_Right] = m_pressed[kInput_Select] = false;
}

void OptionMenuObject::CountRepeats(float dt, bool* go) {
    // An input held every frame counts once, again after 0.3 s, then every 0.125 s.
    for (int32 i = 0; i < kInput_Count; ++i) {
        if (!m_pressed[i]) {
            m_repeatTimer[i] = 0.0f;
            m_repeatArmed[i] = true;
            continue;
        }
        go[i] = !(m_repeatTimer[i] > 0.0f);
        m_repeatTimer[i] += dt;
        if (m_repeatTimer[i] > (m_repeatArmed[i] ? kRepeatFirst : kRepeatNext)) {
            m_repeatTimer[i] = 0.0f;
            m_repeatArmed[i] = false;
        }
    }
}

void OptionMenuObject::ApplyPresses(const bool* go) {
    if (!go[kInput_Left] && !go[kInput_Right] && !go[kInput_Select]) return;
    if (!m_changeable) {
        OnActivate();
        return;
    }
    if (go[kInput_Left]) {
        Step(-1);
    } else {
        Step(1);
    }
    WriteBound();
    Changed();
}

void OptionMenuObject::ReadBackValue() {
    int32 readBack = m_value;
    if (m_optionValues && (m_boundInt || m_boundFloat) && !m_options.empty()) {
        const f32 bound = m_boundFloat ? *m_boundFloat : f32(*m_boundInt);
        for (size_t i = 0; i < m_options.size(); ++i) {
            if (m_options[i].value == bound) {
                readBack = int32(i);
                break;
            }
        }
    } else if (!m_optionValues) {
        if (m_boundInt && *m_boundInt != readBack) readBack = *m_boundInt;
        if (m_boundFloat && int32(*m_boundFloat) != readBack) readBack = int32(*m_boundFloat);
    }
    if (m_sourceInt && *m_sourceInt != readBack) readBack = *m_sourceInt;
    if (readBack != m_value) {
        m_value = readBack;
        Changed();
    }
}

void OptionMenuObject::UpdateValueFlash(float dt) {
    if (m_flashTimer == 0.0f || !m_valueText) return;
    m_flashTimer -= dt;
    if (m_flashTimer <= 0.0f) {
        m_flashTimer = 0.0f;
        m_valueText->SetColor(kWhite);
    } else {
        m_valueText->SetColor(m_flashTimer <= kFlashLateTime ? kFlashLate : kFlashEarly);
    }
}

void OptionMenuObject::UpdateArrows(float dt) {
    if (!IsSelected() || !m_changeable) {
        m_arrowsLaidOut = false;
        m_arrows[0]->SetVisible(false);
        m_arrows[1]->SetVisible(false);
        return;
    }
    if (!m_arrowsLaidOut) {
        LayoutArrows(m_type == kType_ListInLabel || !m_valueText ? m_label : m_valueText);
        m_arrowsLaidOut = true;
        m_arrows[0]->SetVisible(m_blinkArrows);
        m_arrows[1]->SetVisible(m_blinkArrows);
    } else if (m_blinkArrows && IsVisible()) {
        m_blinkTimer += dt;
        if (m_blinkTimer >= kArrowBlink) {
            m_blinkTimer = 0.0f;
            m_arrows[0]->ToggleVisible();
            m_arrows[1]->ToggleVisible();
        }
    } else if (!m_blinkArrows) {
        m_arrows[0]->SetVisible(false);
        m_arrows[1]->SetVisible(false);
    }
}

void OptionMenuObject::Step(int32 direction) {
    if (direction < 0) {
        --m_value;
        if (m_value > m_wrapMax) m_value = m_wrapMax;
        if (m_value < m_min) m_value = m_wrapMax;
    } else {
        ++m_value;
        if (m_value > m_wrapMax) m_value = m_min;
    }
}

void OptionMenuObject::WriteBound() {
    const bool fromOption = m_optionValues && m_value >= 0 && m_value < int32(m_options.size());
    const f32 optionValue = fromOption ? m_options[size_t(m_value)].value : f32(m_value);
    if (m_boundInt) *m_boundInt = fromOption ? int32(optionValue) : m_value;
    if (m_boundFloat) *m_boundFloat = optionValue;
    if (m_sourceInt) *m_sourceInt = m_value;
}

void OptionMenuObject::Changed() {
    OnValueChanged();
    RefreshText();
    PlayChangeSound();
}

void OptionMenuObject::SetOptions(int32 count, const Option* entries, int32 wrapMax, bool literal) {
    if (!(count > 0) || !entries) {
        TB_ASSERT_TEXT("uOptionCount > 0", "count %i", count);
        return;
    }
    if (m_type != kType_List && m_type != kType_ListInLabel) {
        m_type = kType_List;
        if (!m_valueText) {
            const tbVector3 at = m_transform->GetPosition();
            tbRenderPass* pass = m_label->GetRenderPass();
            m_valueText = MakeText(pass, m_transform, tbVector3(kValueTextX, 0.0f, 0.0f));
            m_valueText->SetPosition(tbVector3(at.x + kValueTextX, at.y, at.z));
            AddComponent(m_valueText, true);
        }
    }
    // The widget keeps its own copies: the caller's texts may be temporary.
    m_options.assign(entries, entries + count);
    m_optionTexts.assign(size_t(count), std::vector<char>());
    for (int32 i = 0; i < count; ++i) {
        const char* text = entries[i].text ? entries[i].text : "";
        m_optionTexts[size_t(i)].assign(text, text + strlen(text) + 1);
        m_options[size_t(i)].text = m_optionTexts[size_t(i)].data();
    }
    m_literalOptions = literal;
    m_max = count - 1;
    m_wrapMax = wrapMax != 0 ? wrapMax : count - 1;
    RefreshText();
}

void OptionMenuObject::SetValue(int32 index) {
    m_previous = m_value;
    if (index == m_value) return;
    m_value = index;
    OnValueChanged();
    RefreshText();
}

int32 OptionMenuObject::GetValue() const {
    if (!m_options.empty() && m_value >= 0 && m_value <= m_wrapMax && m_value < int32(m_options.size()))
        return int32(m_options[size_t(m_value)].value);
    return m_value;
}

const char* OptionMenuObject::TextFor(int32 index) const {
    if (m_type == kType_List || m_type == kType_ListInLabel) {
        if (index < 0 || index >= int32(m_options.size())) return "";
        const char* text = m_options[size_t(index)].text;
        return m_literalOptions ? text : Lookup(text);
    }
    // A type outside the table shows no value.
    if (m_type < 0 || m_type >= kType_Count) return "";
    const char* key = index < 4 ? kTypeTexts[m_type][index] : nullptr;
    if (!key) return "";
    return m_type == kType_Digits ? key : Lookup(key);
}

void OptionMenuObject::RefreshText() {
    tbTextComponent* target = m_type == kType_ListInLabel ? m_label : m_valueText;
    if (!target) return;
    int32 index = m_value;
    if (index > m_max) index = m_max;
    if (index < 0) index = 0;
    const char* text = TextFor(index);
    if (m_numeric) {
        char buffer[256];
        if (m_optionValues && index < int32(m_options.size())) {
            const f32 value = ValueFromOption(m_options[size_t(index)].value);
            // A row's label such as "Unlimited" takes no number, and "x%.0f" takes a whole
            // value as the float it asks for: the value goes in the kind the text wants.
            TextFormat::Arg::Kind kind = TextFormat::Arg::kInt;
            const int32 conversions = TextFormat::Conversions(text, &kind);
            if (conversions == 0) {
                std::snprintf(buffer, sizeof buffer, "%s", text);
            } else if (std::floor(value) == value && kind != TextFormat::Arg::kFloat) {
                TextFormat::Format(buffer, sizeof buffer, text, {int32(value)});
            } else {
                TextFormat::Format(buffer, sizeof buffer, text, {f64(value)});
            }
        } else {
            TextFormat::Format(buffer, sizeof buffer, text, {m_zeroBased ? index : index + 1});
        }
        target->SetText(buffer);
    } else {
        target->SetText(text);
    }
    if (m_arrows[0] && m_arrows[1]) LayoutArrows(target);
}

void OptionMenuObject::GetCursorPlacement(tbVector3* offset, tbVector3* halfSize) const {
    const f32 halfWidth = std::fmax(m_label ? m_label->GetTextWidth() * 0.5f : 0.0f, kOptionMenuObjectMinHalfWidth);
    // The label is drawn from its left edge down from its top.
    *offset = tbVector3(halfWidth, -kHalfHeight, 0.0f);
    *halfSize = tbVector3(halfWidth, kHalfHeight, 0.0f);
}

void OptionMenuObject::LayoutArrows(tbTextComponent* text) {
    if (!text) return;
    text->LayOutNow();
    const f32 halfWidth = std::fmax(text->GetTextWidth() * 0.5f, kOptionMenuObjectMinHalfWidth);
    m_halfSize = tbVector3(halfWidth, kHalfHeight, 0.0f);
    tbVector3 anchor = text->GetPosition();
    anchor.y += kAnchorRaise;
    const uint32 align = text->GetAlignFlags();
    if (!(align & tbRenderObjectFont::kAlign_Centre)) {
        if (align & tbRenderObjectFont::kAlign_Left)
            anchor.x += halfWidth;
        else if (align & tbRenderObjectFont::kAlign_Right)
            anchor.x -= halfWidth;
    }
    const f32 halfLine = text->GetLineHeight() * 0.5f;
    if (align & tbRenderObjectFont::kAlign_Bottom)
        anchor.y += halfLine;
    else if (align & tbRenderObjectFont::kAlign_Top)
        anchor.y -= halfLine;
    m_arrowAnchor = anchor;
    m_blinkTimer = 0.0f;
    m_arrowsLaidOut = false;
    if (!m_arrows[0] || !m_arrows[1]) return;
    m_arrows[0]->SetVisible(false);
    m_arrows[1]->SetVisible(false);
    // The arrows follow the widget's transform: their offsets are taken from it.
    const tbVector3 base = anchor - m_transform->GetPosition();
    m_arrows[0]->SetOffset(base + tbVector3(-halfWidth - kLeftArrowGap, kArrowY, 0.0f));
    m_arrows[1]->SetOffset(base + tbVector3(halfWidth + kRightArrowGap, kArrowY, 0.0f));
}

void OptionMenuObject::CreateArrows(tbRenderPass* pass) {
    const char* sequences[2] = {"arrow_left", "arrow_right"};
    for (int32 side = 0; side < 2; ++side) {
        if (m_arrows[side]) continue;
        tbAnimComponent* arrow = new tbAnimComponent(pass);
        if (MenuAnim::Load(arrow, kOptionMenuObjectCursorBundle)) arrow->PlaySequence(sequences[side], -1, 1.0f, false);
        arrow->SetFollowTarget(
            m_transform, tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
        arrow->SetVisible(false);
        arrow->Update(1.0f / 60.0f);
        AddComponent(arrow, true);
        m_arrows[side] = arrow;
    }
}

void OptionMenuObject::SetRenderPass(tbRenderPass* pass) {
    m_label->SetRenderPass(pass);
    if (m_valueText) m_valueText->SetRenderPass(pass);
    m_anim->SetRenderPass(pass);
    for (tbAnimComponent* arrow : m_arrows)
        if (arrow) arrow->SetRenderPass(pass);
}

void OptionMenuObject::SetLabel(const char* text) { m_label->SetText(text ? text : ""); }

void OptionMenuObject::SetLabelEnabled(bool enabled) { m_label->SetColor(enabled ? kWhite : kDisabledColour); }

void OptionMenuObject::SetValueTextX(f32 x) {
    if (!m_valueText) return;
    tbVector3 offset = m_valueText->GetOffset();
    offset.x = x;
    m_valueText->SetOffset(offset);
    const tbVector3 at = m_transform->GetPosition();
    m_valueText->SetPosition(tbVector3(at.x + x, at.y + offset.y, at.z + offset.z));
    m_arrowsLaidOut = false;
}

void OptionMenuObject::SetSelectToItem(bool on) { m_action->m_selectToItem = on; }

void OptionMenuObject::PlayChangeSound() {
    const bool locked = !m_options.empty() && m_wrapMax < 1;
    MenuSound::Play(m_sound, locked ? kRefuseSound : kChangeSound, MenuSound::kScene_Game);
}

void OptionMenuObject::PlayRefuseSound() { MenuSound::Play(m_sound, kRefuseSound, MenuSound::kScene_Game); }
