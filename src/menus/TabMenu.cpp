#include "menus/TabMenu.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/TiledRectAnim.h"
#include "menus/CardMenuHooks.h"
#include "menus/AlchemyTabMenu.h"
#include "menus/GearTabMenu.h"
#include "menus/InventoryTabMenu.h"
#include "menus/TabPage.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"

namespace {

constexpr const char* kTabMenuStrings = "loctext/menus.stb";
constexpr const char* kTabMenuFont = "fonts/pressStart_8.fnt";

/// Everything suspends the palette override while it builds or updates, so that the tab
/// menu keeps its normal colours under an override.
class OverrideSuspension {
public:
    OverrideSuspension() {
        if (PaletteManager::Exists()) PaletteManager::GetInstance()->SuspendOverride(true);
    }
    ~OverrideSuspension() {
        if (PaletteManager::Exists()) PaletteManager::GetInstance()->SuspendOverride(false);
    }
};

int32 TabMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

}  // namespace

const TabMenu::TabKindRow TabMenu::kTabKinds[] = {
    {kKind_Items, "tab_items", "HUD/items.anb", "magic"},
    {kKind_Gear, "tab_gear", nullptr, "Default"},
    {kKind_Alchemy, "tab_alchemy", "menus/devoveInventory.anb", "relicBigBomb"},
    {kKind_Curios, "tab_curios", "HUD/items.anb", "wispDark"},
    {kKind_Heirlooms, "tab_heirlooms", "menus/inventoryZova.anb", "heirlooms"},
    {kKind_Cards, "card_menutab_name", "menus/inventoryZova.anb", "cards"},
};

const TabMenu::TabKindRow* TabMenu::FindKind(int32 kind) {
    for (const TabKindRow& row : kTabKinds) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

int32 TabMenu::TabCountFor(uint32 heroType) { return heroType == uint32(kPlayerType_Zova) ? 3 : 2; }

int32 TabMenu::KindOfTab(uint32 heroType, int32 tabCount, int32 tab) {
    if (tab == 0) {
        switch (heroType) {
            case kPlayerType_Devove: return kKind_Alchemy;
            case kPlayerType_Devedid: return kKind_Curios;
            case kPlayerType_Zova: return kKind_Heirlooms;
            default: return kKind_Items;
        }
    }
    if (tabCount == 3 && tab == 1) return kKind_Cards;
    return kKind_Gear;
}

/// Where a caption stands once lifted for its language: its top stays inside the view, since
/// the cropped 16:9 image hides the strip above y 10.5, which took the upper half of its letters.
tbVector3 TabMenu::CaptionAt(int32 tab, f32 lift) const {
    constexpr f32 kViewTop = 12.0f, kEdgeMargin = 0.1f;
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    tbVector3 at = m_captionPositions[tab] + tbVector3(0.0f, lift, 0.0f);
    at.y = std::fmin(at.y, kViewTop + offset.y - kEdgeMargin);
    return at;
}

f32 TabMenu::CaptionLift(int32 language) {
    if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) return 0.4f;
    if (language == kLanguage_Korean) return 0.2f;
    return 0.0f;
}

TabMenu::TabMenu() : m_touchInput(this), m_renderPass(&passWorld) {
    OverrideSuspension suspend;
    Build();
}

TabMenu::~TabMenu() {
    for (tbTextComponent& caption : m_captions) RemoveComponent(&caption);
    RemoveComponent(&m_touchInput);
    RemoveComponent(&m_sound);
    m_strings.Release();
}

const char* TabMenu::CaptionText(int32 tab) const {
    const TabKindRow* row = FindKind(m_kinds[tab]);
    if (!row) return "";
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(row->captionKey) : nullptr;
    return text ? text : row->captionKey;
}

void TabMenu::Build() {
    m_strings.Load(kTabMenuStrings, TabMenuLanguage());
    const uint32 hero = g_saveSlot.uPlayerType;
    m_tabCount = TabCountFor(hero);

    const int32 width = kFrameTiles / m_tabCount;
    f32 c = -f32(width / 2) * TiledRectAnim::kTileSize;
    if (width % 2 != 0) c -= TiledRectAnim::kTileSize * 0.5f;
    const int32 evenCount = m_tabCount & ~1;
    const f32 lift = CaptionLift(TabMenuLanguage());
    for (int32 i = 0; i < m_tabCount; ++i) {
        m_kinds[i] = KindOfTab(hero, m_tabCount, i);
        const f32 anchorX = f32(m_tabCount) * c - f32(evenCount * i) * c;
        const f32 centreX = anchorX - c;

        TiledRectAnim* frame = new TiledRectAnim(kFrameType);
        frame->SetRenderList(m_renderPass);
        frame->SetSize(width, kFrameRows, true);
        frame->SetPosition(anchorX, kFrameY, kFrameZ);
        frame->SetVisible(true);
        AddComponent(frame, true);
        m_frames[i] = frame;

        m_touchInput.AddRegion(i, tbVector3(centreX, kTouchY, 0.0f), tbVector3(std::fabs(c), kTouchHalfY, 0.0f));

        m_captions[i].Init(tbTextDef(m_renderPass, kTabMenuFont)
                               .Content(CaptionText(i))
                               .Colour(kCaptionColour)
                               .Align(tbRenderObjectFont::kAlign_Centre));
        m_captionPositions[i] = tbVector3(centreX - 0.8f, kCaptionY, kCaptionZ);
        m_captions[i].SetPosition(CaptionAt(i, lift));
        m_captions[i].SetVisible(true);
        AddComponent(&m_captions[i], false);

        const TabKindRow* row = FindKind(m_kinds[i]);
        const char* bundle = row->bundle ? row->bundle : HeroTypeDefs::GetHeroDef(hero).m_armorAnim;
        tbAnimComponent* icon = new tbAnimComponent(m_renderPass);
        icon->SetAnimResource(bundle);
        icon->PlaySequence(row->sequence, -1, 1.0f);
        icon->SetSpeed(0.0f);
        icon->SetFrame(0);
        icon->SetPosition(tbVector3(centreX + kIconDx, m_kinds[i] == kKind_Cards ? kCardsIconY : kIconY, kCaptionZ));
        icon->SetVisible(true);
        AddComponent(icon, true);
        m_tabIcons[i] = icon;
        m_figurePalettes[i] = icon->GetRenderObject().m_palette;
    }
    AddComponent(&m_touchInput, false);

    for (int32 i = 0; i < m_tabCount; ++i) {
        m_pages[i] = MakePage(i);
        if (i > 0 && m_pages[i]) m_pages[i]->Hide();
    }

    m_currentTab = int32(g_saveRecord.uSubMenuTabIndex) < m_tabCount ? int32(g_saveRecord.uSubMenuTabIndex) : 0;
    if (m_currentTab != 0 && m_pages[0]) m_pages[0]->Hide();
    if (m_pages[m_currentTab]) m_pages[m_currentTab]->Show();
    m_captions[m_currentTab].SetColor(kCurrentColour);
    AddComponent(&m_sound, false);
}

TabPage* TabMenu::MakePage(int32 tab) {
    const uint32 hero = g_saveSlot.uPlayerType;
    switch (m_kinds[tab]) {
        case kKind_Items:
        case kKind_Curios:
        case kKind_Heirlooms: {
            const int32 variant = hero == uint32(kPlayerType_Devedid) ? InventoryTabMenu::kVariant_Reaper
                                  : hero == uint32(kPlayerType_Zova)  ? InventoryTabMenu::kVariant_King
                                                                      : InventoryTabMenu::kVariant_FirstHero;
            auto* page = new (std::nothrow) InventoryTabMenu(m_renderPass, m_playerIndex, variant);
            if (page) AddComponent(page, true);
            return page;
        }
        case kKind_Alchemy: {
            auto* page = new (std::nothrow) AlchemyTabMenu(m_renderPass);
            if (page) AddComponent(page, true);
            return page;
        }
        case kKind_Gear: {
            auto* page = new (std::nothrow) GearTabMenu(m_renderPass);
            if (page) AddComponent(page, true);
            return page;
        }
        default: {
            // The card page belongs to the card game, which installs its maker.
            const CardMenuHooks& cards = CardMenuHooks::Get();
            tbComponent* component = nullptr;
            TabPage* page = cards.createCardTab ? cards.createCardTab(m_renderPass, this, &component) : nullptr;
            if (page && component) {
                AddComponent(component, true);
                return page;
            }
            static bool s_logged = false;
            tbLogOnce(s_logged, "TabMenu: no card page is installed; touching the cards tab only marks it\n");
            return nullptr;
        }
    }
}

void TabMenu::Update(float dt) {
    OverrideSuspension suspend;
    const int32 language = TabMenuLanguage();
    if (m_strings.IsLoaded() && !m_strings.IsCurrentLanguage(language)) {
        m_strings.RefreshLanguage(language);
        const f32 lift = CaptionLift(language);
        for (int32 i = 0; i < m_tabCount; ++i) {
            m_captions[i].SetText(CaptionText(i));
            m_captions[i].SetPosition(CaptionAt(i, lift));
            if (m_pages[i]) m_pages[i]->RefreshLanguage(i == m_currentTab);
        }
    }
    const int32 portrait = g_sessionManager.GetLevelState().m_menuPortraitMode;
    if (portrait != m_portraitMode) ShowPortrait(portrait);
    UpdateComponents(dt);
}

void TabMenu::ShowPortrait(int32 mode) {
    m_portraitMode = mode;
    const TabKindRow* gear = FindKind(kKind_Gear);
    for (int32 i = 0; i < m_tabCount; ++i) {
        tbAnimComponent* figure = m_tabIcons[i];
        if (m_kinds[i] != kKind_Gear || !figure || !gear) continue;
        const char* pose = mode == LevelState::kPortrait_LookUp ? "lookUp"
                           : mode == LevelState::kPortrait_Shop ? "shop"
                                                                : gear->sequence;
        if (!figure->HasSequence(pose)) pose = gear->sequence;
        figure->PlaySequence(pose, -1, 1.0f);
        figure->SetSpeed(0.0f);
        figure->SetFrame(0);
        const tbTexture* story = mode == LevelState::kPortrait_Shop && PaletteManager::Exists()
                                     ? PaletteManager::GetInstance()->GetPalette(kStoryPortraitPalette, false)
                                     : nullptr;
        figure->GetRenderObject().m_palette = story ? story : m_figurePalettes[i];
    }
}

void TabMenu::OnTouchArea(int32 tab) {
    if (tbGameFlow::IsChangingState() || tab == m_currentTab || tab < 0 || tab >= m_tabCount) return;
    if (TabPage* page = m_pages[m_currentTab]) {
        if (!page->CanLeave()) return;
        page->Hide();
    }
    m_captions[m_currentTab].SetColor(kCaptionColour);
    m_currentTab = tab;
    if (TabPage* page = m_pages[tab]) {
        MenuSound::Play(m_sound, kSound_Switch, MenuSound::kScene_Game);
        page->Show();
        g_saveRecord.uSubMenuTabIndex = uint32(tab);
    }
    m_captions[tab].SetColor(kCurrentColour);
}
