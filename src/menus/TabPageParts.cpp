#include "menus/TabPageParts.h"

#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "framework/TiledRectAnim.h"
#include "menus/ItemIcon.h"
#include "menus/SubWeaponIcon.h"
#include "scene/tbComponentContainer.h"
#include "text/tbTextComponent.h"

namespace TabPageParts {

void SetVisible(tbComponentContainer& page, bool visible) {
    for (tbListNode* n = page.GetComponentList().GetHead(); n; n = n->GetNext()) {
        tbComponent* c = n->Get<tbComponent>();
        if (auto* text = dynamic_cast<tbTextComponent*>(c)) {
            text->SetVisible(visible);
        } else if (auto* anim = dynamic_cast<tbAnimComponent*>(c)) {
            anim->SetVisible(visible);
        } else if (auto* icon = dynamic_cast<ItemIcon*>(c)) {
            icon->SetVisible(visible);
        } else if (auto* relic = dynamic_cast<SubWeaponIcon*>(c)) {
            relic->SetVisible(visible);
        } else if (auto* frame = dynamic_cast<TiledRectAnim*>(c)) {
            frame->SetVisible(visible);
        }
    }
}

TiledRectAnim* MakePanel(tbRenderPass* pass, const char* corner, const char* bar, int32 width, int32 height,
                         const char* const* bars) {
    auto* frame = new TiledRectAnim(kPanelFrameType);
    frame->SetRenderList(pass);
    frame->SetSize(width, height, false);
    for (const char*& piece : frame->m_cornerPieces) piece = nullptr;
    for (const char*& piece : frame->m_barPieces) piece = nullptr;
    frame->m_fillPiece = "black";
    frame->m_cornerPiece = corner;
    frame->m_barPiece = bar;
    if (bars) {
        frame->m_barPieces[TiledRectAnim::kEdge_Top] = bars[0];
        frame->m_barPieces[TiledRectAnim::kEdge_Bottom] = bars[1];
        frame->m_barPieces[TiledRectAnim::kEdge_Right] = bars[2];
        frame->m_barPieces[TiledRectAnim::kEdge_Left] = bars[3];
    }
    frame->BuildTiles();
    frame->SetVisible(true);
    return frame;
}

TiledRectAnim* MakeCellFrame(tbRenderPass* pass, f32 x, f32 y) {
    static const char* const kBars[] = {"barNorth", "barSouth", "barEast", "barWest"};
    TiledRectAnim* frame = MakePanel(pass, "cornerIn", nullptr, 4, 4, kBars);
    frame->SetPosition(x - 3.2f, y + 3.2f, -2.0f);
    return frame;
}

tbTextComponent* MakeText(tbRenderPass* pass, const char* text, uint32 colour, bool box, f32 boxWidth, uint32 align) {
    auto* t = new tbTextComponent();
    t->Init(tbTextDef(pass, kFont).Content(text).Colour(colour).Box(box, boxWidth, 0.0f).Align(align));
    t->SetVisible(true);
    return t;
}

}  // namespace TabPageParts
