#include "menus/ItemPreview.h"

#include "framework/GearItems.h"
#include "math/tbMathUtil.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kItemPreviewFont = "fonts/pressStart_8.fnt";
constexpr const char* kItemPreviewStrings = "loctext/menus.stb";
constexpr uint32 kItemPreviewTitleColour = 0xFF0038FCu;

tbTextComponent* MakeText(uint32 colour, const tbVector3& at) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passMenu, kItemPreviewFont).Colour(colour));
    text->SetPosition(at);
    text->SetVisible(true);
    return text;
}

}  // namespace

ItemPreview::ItemPreview(int32 itemType) {
    m_strings.Load(kItemPreviewStrings, tbPlatform::GetInstance().GetLanguage());
    m_icon = new ItemIcon(&passMenu, tbVector3(-12.0f, 2.0f, -1.0f), true, itemType);
    AddComponent(m_icon, true);
    m_name = MakeText(kItemPreviewTitleColour, tbVector3(-10.0f, 2.4f, -1.0f));
    AddComponent(m_name, true);
    m_description = MakeText(kWhite, tbVector3(-10.0f, 0.8f, -1.0f));
    AddComponent(m_description, true);
    SetItemTexts(itemType, m_name, m_description, m_strings);
}
