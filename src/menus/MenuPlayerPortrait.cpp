#include "menus/MenuPlayerPortrait.h"

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/MenuAnim.h"
#include "framework/TiledRectAnim.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr int32 kNoSpeaker = -1;
constexpr int32 kMenuPlayerPortraitFrameType = 4;
constexpr f32 kFrameScale = 0.6f;
constexpr int32 kFrameTiles = 3;
constexpr uint32 kLabelColour = 0xFF0000FFu;
constexpr uint32 kMenuPlayerPortraitLabelAlign = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle;
constexpr const char* kMenuPlayerPortraitStrings = "loctext/menus.stb";
constexpr const char* kLabelKey = "soundTest_all";
constexpr const char* kWideFont = "fonts/pressStart_8.fnt";
constexpr const char* kMenuPlayerPortraitSmallFont = "fonts/04b_03_10.fnt";
/// The languages whose label keeps the wide font: English, both Japanese, Korean, both Chinese.
constexpr uint32 kWideFontLanguages = (1u << 0) | (1u << 5) | (1u << 6) | (1u << 9) | (1u << 10) | (1u << 11);

const MenuPlayerPortrait::Kind kMenuPlayerPortraitKinds[] = {
    {1, 3, nullptr, 236, 232},
    {2, 4, nullptr, 58, 233},
    {3, 5, nullptr, 414, 459},
    {4, kNoSpeaker, "dialogue/figlink.anb", 388, 389},
    {MenuPlayerPortrait::kKind_Text, kNoSpeaker, nullptr, -1, -1},
    {6, kNoSpeaker, "dialogue/charPortraitsBattle.anb", 527, 528},
    {0, 0, nullptr, 0, 6},
};

bool IsJapanese(int32 language) { return language == 5 || language == 6; }

}  // namespace

const MenuPlayerPortrait::Kind& MenuPlayerPortrait::FindKind(int32 kind) {
    for (const Kind& row : kMenuPlayerPortraitKinds) {
        if (row.kind == kind) return row;
    }
    return kMenuPlayerPortraitKinds[sizeof(kMenuPlayerPortraitKinds) / sizeof(kMenuPlayerPortraitKinds[0]) - 1];
}

MenuPlayerPortrait::MenuPlayerPortrait(tbEnv* env, int32 kind, tbRenderPass* pass)
    : tbActor(env, nullptr), m_kind(FindKind(kind)), m_palette(FindKind(kind).selectedPalette) {
    const uint32 follow = tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (m_kind.kind != kKind_Text) {
        m_bundle = m_kind.bundle;
        if (m_kind.speakerPortrait != kNoSpeaker) {
            m_bundle =
                DialogueManager::GetInstance().GetHeroPortrait(false, IsJapanese(language), m_kind.speakerPortrait);
            if (!m_bundle) m_bundle = DialogueManager::kGenericPortrait;
        }
        m_portrait = new tbAnimComponent(pass);
        if (MenuAnim::Load(m_portrait, m_bundle)) m_portrait->PlaySequence("Default", -1, 0.0f, false);
        m_portrait->SetFollowTarget(&GetTransform(), follow);
        m_portrait->SetOffset(tbVector3(-0.8f, -1.2f, 0.0f));
        AddComponent(m_portrait, true);
    } else {
        m_strings.Load(kMenuPlayerPortraitStrings, language);
        const char* text = m_strings.IsLoaded() ? m_strings.GetString(kLabelKey) : nullptr;
        const bool wide = language >= 0 && language < 32 && ((kWideFontLanguages >> language) & 1u);
        m_label = new tbTextComponent();
        m_label->Init(tbTextDef(&passTop, wide ? kWideFont : kMenuPlayerPortraitSmallFont)
                          .Content(text ? text : kLabelKey)
                          .Colour(kLabelColour)
                          .Align(kMenuPlayerPortraitLabelAlign));
        m_label->SetFollowTarget(&GetTransform(), follow);
        m_label->SetOffset(tbVector3(-0.7f, -1.2f, 0.0f));
        AddComponent(m_label, true);
    }
    m_frame = new TiledRectAnim(kMenuPlayerPortraitFrameType);
    m_frame->m_scale = kFrameScale;
    m_frame->SetRenderList(pass);
    m_frame->SetSize(kFrameTiles, kFrameTiles, true);
    m_frame->SetPosition(-2.56f, 0.56f, 0.1f);
    m_frame->SetFollowTransform(&GetTransform(), 1);
    AddComponent(m_frame, true);
}

MenuPlayerPortrait::~MenuPlayerPortrait() { m_strings.Release(); }

void MenuPlayerPortrait::SetSelected(bool selected) {
    if (m_portrait) {
        MenuAnim::SetPalette(m_portrait, selected ? m_kind.selectedPalette : m_kind.dimmedPalette);
    }
    if (m_label) m_label->SetColor(selected ? kTextSelected : kTextDimmed);
}
