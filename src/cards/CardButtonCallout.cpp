#include "cards/CardButtonCallout.h"

#include "anim/tbAnimComponent.h"
#include "cards/CardGameManager.h"
#include "data/tbStringTable.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kCalloutBundle = "cards/carder.anb";
constexpr const char* kCalloutFont = "fonts/pressStart_8.fnt";
const tbVector3 kCalloutLocal(0.0f, -14.7f + 2.4f, 0.0f);
/// The text's right end, a little inside the view's right edge: the text is set against it, so
/// a longer text (another language, a key's longer name) grows to the left, never off screen.
const tbVector3 kCalloutTextOffset(19.4f, 1.0f, -5.9f);
const tbVector3 kCalloutPlateOffset(15.6f, 2.1f, -5.8f);

}  // namespace

CardButtonCallout::CardButtonCallout(const tbStringTable* strings, const tbGameCamera* camera)
    : m_strings(strings), m_camera(camera) {
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passWorld, kCalloutFont)
                     .Content(" ")
                     .Align(tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Middle));
    m_text->SetSpacing(0.2f);
    AddComponent(m_text, true);
    m_plate = MenuAnim::Make(&passWorld, kCalloutBundle, nullptr, tbVector3());
    if (m_plate->HasSequence("infoPlate")) m_plate->PlaySequence("infoPlate", -1, 0.0f, true);
    AddComponent(m_plate, true);
    m_quickSelect = Game::IsRelicQuickSelect();
    RefreshCallout();
    ShowCallout(false);
}

void CardButtonCallout::RefreshCallout() {
    const char* text = m_strings && m_strings->IsLoaded() ? m_strings->GetString("card_select_ff") : nullptr;
    m_text->SetText(text ? text : "card_select_ff");
}

void CardButtonCallout::ShowCallout(bool show) {
    m_visible = show;
    m_text->SetVisible(show);
    m_plate->SetVisible(show);
}

void CardButtonCallout::Update(float dt) {
    if (m_visible && Game::IsRelicQuickSelect() != m_quickSelect) {
        m_quickSelect = !m_quickSelect;
        RefreshCallout();
    }
    const tbVector3 base = (m_camera ? m_camera->GetPosition() : tbVector3()) + kCalloutLocal -
                           tbVector3(0.0f, CardGameManager::ViewEdgeDrop(m_camera), 0.0f);
    m_text->SetPosition(base + kCalloutTextOffset);
    m_plate->SetPosition(base + kCalloutPlateOffset);
    UpdateComponents(dt);
}
