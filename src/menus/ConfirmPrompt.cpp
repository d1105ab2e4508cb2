#include "menus/ConfirmPrompt.h"

#include "core/tbHash.h"
#include "framework/CornerCursor.h"
#include "framework/MenuSound.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kConfirmPromptFont = "fonts/pressStart_8.fnt";
constexpr f32 kConfirmPromptStep = 1.0f / 60.0f;
constexpr f32 kConfirmPromptTitleBoxWidth = 16.0f;
constexpr f32 kChoiceBoxWidth = 6.0f;
constexpr f32 kChoiceSpread = 3.4f;
constexpr f32 kChoiceDrop = 2.6f;

struct Choice {
    const char* key;
    f32 side;  ///< yes to the right, no to the left
};
constexpr Choice kChoices[] = {{"yes", 1.0f}, {"no", -1.0f}};

/// The key itself stands in for a text the table lacks.
tbTextComponent* MakeText(const char* text, const char* key, f32 boxWidth, const tbVector3& at) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passMenu, kConfirmPromptFont)
                    .Content(text ? text : key)
                    .Colour(kWhite)
                    .Box(true, boxWidth, 0.0f)
                    .Align(tbRenderObjectFont::kAlign_Centre));
    label->SetPosition(at);
    label->SetVisible(true);
    return label;
}

}  // namespace

ConfirmPrompt::ConfirmPrompt(f32 x, f32 y, f32 z) {
    AddComponent(&m_sound, false);
    m_menuManager = new tbMenuManager(this);
    m_menuManager->LoadStringTable(kStrings);
    AddComponent(m_menuManager, true);
    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    AddComponent(m_cursor, true);

    m_title =
        MakeText(m_menuManager->GetText("confirm"), "confirm", kConfirmPromptTitleBoxWidth, tbVector3(x, y + 0.3f, z));
    AddComponent(m_title, true);

    const uint32 yes = tbHash::HashString(kChoices[0].key);
    const uint32 no = tbHash::HashString(kChoices[1].key);
    for (int32 i = 0; i < 2; ++i) {
        const Choice& choice = kChoices[i];
        tbMenuItem* item = new tbMenuItem();
        item->SetName(choice.key);
        item->SetId(item->GetNameHash());
        tbTextComponent* text = MakeText(m_menuManager->GetText(choice.key), choice.key, kChoiceBoxWidth,
                                         tbVector3(x + choice.side * kChoiceSpread, y - kChoiceDrop, z));
        text->SetOffset(tbVector3(0.0f, -0.4f, 0.0f));
        item->AddComponent(text, true);
        text->Update(kConfirmPromptStep);

        tbMenuAction* action = new tbMenuAction(m_menuManager, item->GetId());
        action->m_data = uint32(i + 1);
        // Left and right lead to the other choice; up and down nowhere.
        const uint32 other = i == 0 ? no : yes;
        action->SetTarget(kMenuInput_Left, other);
        action->SetTarget(kMenuInput_Right, other);
        item->AddComponent(action, true);

        if (i == 0) {
            m_cursor->SetPosition(text->GetPosition());
            m_cursor->MoveToText(text, -1);
        }
        m_menuManager->AddItem(item);
    }
    // Opens on "no", without a sound.
    m_menuManager->SetSelection(no, true, false);
}

ConfirmPrompt::~ConfirmPrompt() { RemoveComponent(&m_sound); }

void ConfirmPrompt::Update(float dt) { UpdateComponents(dt); }

tbTextComponent* ConfirmPrompt::GetChoiceText(const char* key) const {
    tbMenuItem* item = m_menuManager->FindItemByName(key);
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void ConfirmPrompt::OnSelectionChanged(uint32 id) {
    if (m_firstSelection) {
        m_firstSelection = false;
    } else {
        MenuSound::Play(m_sound, kSound_Move, MenuSound::kScene_Interface);
    }
    tbMenuItem* item = m_menuManager->FindItemById(id);
    if (tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr) {
        m_cursor->MoveToText(text, -1);
    }
}

void ConfirmPrompt::OnSelectAction(uint32 id) {
    tbMenuAction* action = m_menuManager->FindActionById(id);
    if (!m_menuManager->FindItemById(id) || !action) return;
    m_result = int32(action->m_data);
    MenuSound::Play(m_sound, m_result == kResult_No ? kSound_Back : kSound_Confirm, MenuSound::kScene_Interface);
}

void ConfirmPrompt::OnSecondaryAction(uint32) {
    MenuSound::Play(m_sound, kSound_Back, MenuSound::kScene_Interface);
    m_result = kResult_No;
}
