#include "menus/RelicInputNote.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbStringTable.h"
#include "framework/Game.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {
constexpr int32 kRelicInputNoteFrameType = 2;
constexpr const char* kRelicInputNoteFont = "fonts/pressStart_8.fnt";
constexpr f32 kRelicInputNoteTile = 1.6f;
constexpr f32 kIconSpacing = 2.4f;

int32 RelicInputNoteLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
}  // namespace

RelicInputNote::RelicInputNote(const tbVector3& at, const tbStringTable* strings) {
    TB_ASSERT(strings && "pLocalizer");
    // The Korean and simplified Chinese texts need a third row.
    const int32 language = RelicInputNoteLanguage();
    const int32 rows = language == kLanguage_Korean || language == kLanguage_ChineseSimplified ? 3 : 2;
    const int32 columns = 11;
    m_frame = new TiledRectAnim(kRelicInputNoteFrameType);
    m_frame->SetRenderList(&passMenu);
    m_frame->SetSize(columns, rows, true);
    m_frame->SetPosition(at.x, at.y, at.z + 1.0f);
    m_frame->m_rowsShown = rows;
    AddComponent(m_frame, true);

    const char* text = strings && strings->IsLoaded() ? strings->GetString(kTextKey) : nullptr;
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passMenu, kRelicInputNoteFont)
                     .Content(text ? text : kTextKey)
                     .Colour(kWhite)
                     .Box(true, f32(columns) * kRelicInputNoteTile - 1.0f, 0.0f)
                     .Align(tbRenderObjectFont::kAlign_Centre));
    m_text->GetRenderObject().SetPixelSnap(true);
    m_text->SetPosition(tbVector3(at.x + f32(columns) * kRelicInputNoteTile * 0.5f, at.y - 0.4f, at.z));
    AddComponent(m_text, true);

    // The heroes of the edition that fire their sub-weapon with up and attack.
    for (uint32 hero = 0; hero < uint32(HeroTypeDefs::kHeroTypeCount); ++hero) {
        if (!Game::HasCampaignForHero(hero) || (g_saveRecord.uRelicInputType & (1u << hero))) continue;
        m_iconHeroes[m_iconCount++] = int32(hero);
    }
    const f32 middle = at.x + f32(columns) * kRelicInputNoteTile * 0.5f;
    const f32 first = middle - kIconSpacing * 0.5f * f32(m_iconCount - 1);
    for (int32 i = 0; i < m_iconCount; ++i) {
        tbAnimComponent* icon = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(icon, HeroTypeDefs::GetIconAnim(uint32(m_iconHeroes[i])))) {
            icon->PlaySequence("idle", 1, 0.0f, true);
            icon->SetFrame(0);
        }
        icon->SetPosition(
            tbVector3(first + kIconSpacing * f32(i), at.y - f32(rows) * kRelicInputNoteTile + 0.6f, at.z - 0.5f));
        m_icons[i] = icon;
        AddComponent(icon, true);
    }
    SetShown(false);
}

void RelicInputNote::SetShown(bool shown) {
    m_shown = shown;
    m_frame->SetVisible(shown);
    m_text->SetVisible(shown);
    for (int32 i = 0; i < m_iconCount; ++i) m_icons[i]->SetVisible(shown);
}
