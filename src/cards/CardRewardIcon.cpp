#include "cards/CardRewardIcon.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kAmountColour = 0xFFFFFFFFu;

}  // namespace

CardRewardIcon::CardRewardIcon(tbRenderPass* pass, int32 kind, int32 amount, const tbVector3& at) : m_kind(kind) {
    m_plate = MenuAnim::Make(pass, "cards/carder.anb", "reward", at);
    AddComponent(m_plate, true);
    if (kind == kKind_Money) {
        m_icon = MenuAnim::Make(pass, "HUD/HUD.anb", "profileMoney", at + tbVector3(0.1f, 0.1f, 0.0f));
    } else {
        m_icon = MenuAnim::Make(pass, "objects/crownCoin.anb", "Default", at + tbVector3(0.1f, -0.1f, 0.0f));
    }
    AddComponent(m_icon, true);
    m_amount = new tbTextComponent();
    m_amount->Init(tbTextDef(pass, "fonts/pressStart_8.fnt")
                       .Content(" ")
                       .Colour(kAmountColour)
                       .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle));
    m_amount->SetTextF("%i", amount);
    m_amount->SetPosition(at + tbVector3(0.0f, -0.7f, 0.0f));
    m_amount->SetVisible(true);
    AddComponent(m_amount, true);
}

CardRewardIcon::~CardRewardIcon() = default;

const char* CardRewardIcon::GetAmountText() const { return m_amount->GetText(); }
