#include "frontend/BodySwapRow.h"

#include "core/tbHash.h"
#include "data/tbStringTable.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/BodySwapOption.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kBodySwapRowFont = "fonts/pressStart_8.fnt";
constexpr uint32 kBodySwapRowLabelAlign =
    tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle | tbRenderObjectFont::kAlign_IgnoreBox;
constexpr f32 kLabelBoxWidth = 25.6f;
constexpr int32 kBodySwapRowFrameStyle = 2;
constexpr uint32 kBodySwapRowFollow = tbTransformFollowerComponent::kFollow_Position;
constexpr int32 kBodySwapRowSecondPlayer = 1;

/// The label keys of the rows that act on every character, from "all" (-4) to opposite (-1).
constexpr const char* kGroupLabels[] = {"bodyswap_all", "bodyswap_random", "bodyswap_default", "bodyswap_opposite"};

/// The one option of the random, default and opposite rows.
int32 GroupOptionType(int32 entry) {
    switch (entry) {
        case BodySwapRow::kEntry_Random: return BodySwapOption::kType_Random;
        case BodySwapRow::kEntry_Default: return BodySwapOption::kType_Default;
        default: return BodySwapOption::kType_Opposite;
    }
}

}  // namespace

const char* BodySwapRow::EntryLabel(int32 entry) {
    const char* tag = BodySwap::GetTag(entry);
    if (!tag) return "";
    const DialogueSpeaker* speaker = DialogueManager::GetInstance().FindRowByKey(tbHash::HashString(tag));
    if (!speaker || !speaker->baseName) return tag;
    if (!BodySwap::IsPronounLanguage()) return speaker->baseName;
    switch (BodySwap::GetTextFormBits(entry)) {
        case BodySwap::kPronoun_Other: return speaker->swapName ? speaker->swapName : speaker->baseName;
        case BodySwap::kPronoun_Neutral: return speaker->neutralName ? speaker->neutralName : speaker->baseName;
        default: return speaker->baseName;
    }
}

BodySwapRow::BodySwapRow(BodySwapEnv* owner, const tbStringTable& strings, int32 entry, int32 player)
    : tbActor(owner, nullptr), m_entry(entry), m_player(player), m_pOwner(owner) {
    m_pFrame = new TiledRectAnim(kBodySwapRowFrameStyle, true);
    m_pFrame->SetRenderList(&passTop);
    m_pFrame->SetSize(10, 2, true);
    m_pFrame->SetPosition(-16.8f, 0.4f, 6.0f);
    m_pFrame->SetFollowTransform(&GetTransform(), kBodySwapRowFollow);
    AddComponent(m_pFrame, true);

    m_shownPronouns = entry >= 0 ? BodySwap::GetTextForm(entry) : 0;
    m_pLabel = new tbTextComponent();
    m_pLabel->Init(tbTextDef(&passTop, kBodySwapRowFont)
                       .Content(BuildLabel(strings))
                       .Colour(kWhite)
                       .Box(true, kLabelBoxWidth, 0.0f)
                       .Align(kBodySwapRowLabelAlign));
    m_pLabel->SetFollowTarget(&GetTransform(), kBodySwapRowFollow);
    m_pLabel->SetOffset(tbVector3(-8.8f, -0.96f, 5.0f));
    AddComponent(m_pLabel, true);

    if (entry >= 0 || entry == kEntry_All) {
        const int32 count = (owner->IsEnglish() && player == 0) ? kMaxOptions : 2;
        for (int32 type = 0; type < count; ++type) {
            m_rOptions[m_optionCount] = new BodySwapOption(owner, this, strings, type);
            AddChild(m_rOptions[m_optionCount]);
            ++m_optionCount;
        }
    } else {
        m_rOptions[0] = new BodySwapOption(owner, this, strings, GroupOptionType(entry));
        AddChild(m_rOptions[0]);
        m_optionCount = 1;
    }
    m_selectedOption = -1;
}

const char* BodySwapRow::BuildLabel(const tbStringTable& strings) const {
    if (m_entry >= 0) return EntryLabel(m_entry);
    const char* key = kGroupLabels[m_entry - kEntry_All];
    const char* text = strings.IsLoaded() ? strings.GetString(key) : nullptr;
    return text ? text : key;
}

BodySwapOption* BodySwapRow::GetOption(int32 index) const {
    return index >= 0 && index < m_optionCount ? m_rOptions[index] : nullptr;
}

void BodySwapRow::SelectOption(int32 index, bool shown) {
    if (BodySwapOption* old = GetOption(m_selectedOption)) old->SetHighlighted(false);
    if (m_optionCount == 1) index = 0;
    if (index < 0 || index >= m_optionCount) index = m_optionCount - 1;
    m_selectedOption = index;
    if (BodySwapOption* option = GetOption(index)) option->SetHighlighted(shown);
}

void BodySwapRow::Update(float dt) {
    if (m_entry >= 0 && m_player == 0 && m_pOwner->IsEnglish()) {
        const int32 pronouns = BodySwap::GetTextForm(m_entry);
        if (pronouns != m_shownPronouns) {
            m_shownPronouns = pronouns;
            m_pLabel->SetText(EntryLabel(m_entry));
        }
    }
    if (m_player == kBodySwapRowSecondPlayer) {
        tbColor colour = kWhite;
        PlayerUtil::GetPlayerColor(&colour, kBodySwapRowSecondPlayer);
        m_pLabel->Update(0.0f);
        ObjectUtil::SetTextColorTags(m_pLabel, colour, true);
        m_pLabel->Update(0.0f);
    }
    tbActor::Update(dt);
}
