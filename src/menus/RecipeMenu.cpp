#include "menus/RecipeMenu.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/BlinkingCursor.h"
#include "menus/MenuVScrollBar.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kRecipeMenuLabelKeys[RecipeMenu::kColumns] = {"shop_label_case", "shop_label_powder",
                                                                    "shop_label_fuse", "shop_label_burst"};
constexpr const char* kCategoryKeys[RecipeMenu::kColumns] = {"shop_category_case", "shop_category_powder",
                                                             "shop_category_fuse", "shop_category_burst"};
constexpr const char* kRecipeMenuSmallFont = "fonts/04b_03_10.fnt";
constexpr uint32 kCategoryColor = 0xFF00B800u;
constexpr int32 kRecipeMenuPlaceholderItem = 70;
constexpr int32 kRecipeMenuPlaceholderPrice = 2000;
constexpr f32 kHideBelow = 0.75f;
constexpr f32 kHideAbove = 11.6f;
constexpr f32 kRecipeMenuScrollDownAt = 1.6f;
constexpr f32 kRecipeMenuScrollUpAt = 9.8f;
constexpr int32 kExitColumn = 3;
constexpr int32 kExitItem = 55;
constexpr int32 kEmptyItem = 57;

f32 CellX(int32 column) { return 4.2f * f32(column) - 9.2f; }

/// The recipe level a row needs; the starting parts (stored as 255) need none.
int32 RecipeLevel(const DevoveItemTable::Row& row) { return int32(int8(row.tier)); }

tbTextComponent* RecipeMenuMakeText(const char* font, uint32 colour, f32 box, uint32 align, const tbVector3& at) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(
        tbTextDef(&passMenu, font).Content(" ").Colour(colour).Box(true, box, 0.0f).Align(align).VisibleLines(1));
    text->SetPosition(at);
    text->SetVisible(true);
    return text;
}

}  // namespace

RecipeMenu::RecipeMenu() : ShopMenu("recipe") {
    m_currencyMode = kCurrency_Recipe;
    m_bReopenAfterPurchase = true;
}

RecipeMenu::~RecipeMenu() {
    delete m_pScrollBar;
    delete m_pDivider;
}

int32 RecipeMenu::GetRecipeItem(int32 column, int32 n) {
    const int32 level = int32(g_saveSlot.uAlchemyRecipeLevel);
    int32 found = 0;
    for (int32 i = 0; i < DevoveItemTable::kRowCount; ++i) {
        const DevoveItemTable::Row& row = DevoveItemTable::GetRow(i);
        if (row.group != column || row.category < 0 || row.category > 3) continue;
        if (RecipeLevel(row) > level || DevoveItemTable::IsOwnedByCurrentSave(row.item)) continue;
        if (found++ == n) return row.item;
    }
    return 0;
}

void RecipeMenu::BuildGrid() {
    if (!m_pMenuManager) return;
    const f32 sy = ScreenOffsetY();
    for (ShopMenuItem*& entry : m_entries) entry = nullptr;
    m_exitItemId = 0;
    m_columns = kColumns;
    m_rows = kGridRows;
    m_count = kCellCount;
    for (int32 i = 0; i < kCellCount; ++i) {
        const int32 c = i % kColumns;
        const int32 r = i / kColumns;
        ShopMenuItem* entry = new ShopMenuItem(tbVector3(CellX(c), sy + 9.4f - kRowStep * f32(r), 2.0f),
                                               kRecipeMenuPlaceholderItem, kRecipeMenuPlaceholderPrice);
        m_entries[i] = entry;
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", c, r);
        entry->SetName(name);
        entry->SetId(entry->GetNameHash());
        tbMenuAction* action = new tbMenuAction(m_pMenuManager, entry->GetId());
        action->m_data = uint32(i);
        if (r > 0) action->SetTarget(kMenuInput_Up, CellId(c, (r - 1) % kGridRows));
        if (r != kGridRows - 1) action->SetTarget(kMenuInput_Down, CellId(c, (r + 1) % kGridRows));
        action->SetTarget(kMenuInput_Left, CellId((c + kColumns - 1) % kColumns, r));
        action->SetTarget(kMenuInput_Right, CellId((c + 1) % kColumns, r));
        entry->AddComponent(action, true);
        m_pMenuManager->AddItem(entry);
    }
    m_uCurrentPage = 0;
    m_uPageCount = 1;
    RefreshPage(0);
    m_pMenuManager->SetSelection(m_entries[0]->GetId(), true, false);
}

void RecipeMenu::RefreshPage(int32 page) {
    (void)page;
    TB_ASSERT(m_uCurrentPage < m_uPageCount, "m_uCurrentPage < m_uPageCount");
    const f32 sy = ScreenOffsetY();
    const bool preview = IsTextDisplayState();
    bool exitPlaced = false;
    int32 maxRow = 0;
    int32 shown = 0;
    m_exitItemId = 0;
    for (int32 i = 0; i < kCellCount; ++i) {
        ShopMenuItem* entry = m_entries[i];
        if (!entry) continue;
        const int32 c = i % kColumns;
        const int32 r = i / kColumns;
        const int32 t = preview ? (i == 0 ? m_offerItem : 0) : GetRecipeItem(c, r);
        if (c == kExitColumn && t == 0 && !exitPlaced) {
            exitPlaced = true;
            entry->SetNew(false);
            entry->SetKind(ShopMenuItem::kKind_RecipeExit);
            entry->SetVisible(true, true, false);
            m_exitItemId = entry->GetId();
            if (r > maxRow) maxRow = r;
        } else if (t != 0) {
            const DevoveItemTable::Row& row = DevoveItemTable::FindRow(t);
            entry->SetNew(m_newRecipeLevel > 0 && RecipeLevel(row) == m_newRecipeLevel);
            entry->SetItem(t, row.price);
            if (r > maxRow) maxRow = r;
            ++shown;
        } else {
            // A cell the exit left is an empty cell again, not a second way out.
            if (entry->IsExit()) entry->SetKind(ShopMenuItem::kKind_Goods);
            entry->SetNew(false);
            entry->SetItem(0, 0);
        }
        const f32 y = entry->GetPosition().y;
        if (y <= sy + kHideBelow || y >= sy + kHideAbove) entry->SetVisible(false, true, false);
    }
    m_bReopenAfterPurchase = shown > 1;
    for (int32 c = 0; c < kColumns; ++c) {
        if (!m_pMenuManager) break;
        if (tbMenuAction* action = m_pMenuManager->FindActionById(CellId(c, maxRow)))
            action->SetTarget(kMenuInput_Down, 0);
    }
    m_uPageCount = uint8(maxRow > 2 ? maxRow - 1 : 1);
    if (m_uCurrentPage >= m_uPageCount) m_uCurrentPage = uint8(m_uPageCount - 1);
    if (m_pScrollBar) {
        m_pScrollBar->SetVisible(m_uPageCount > 1);
        if (m_uPageCount > 1) m_pScrollBar->SetScrollFraction(f32(m_uCurrentPage) / f32(m_uPageCount - 1));
    }
}

void RecipeMenu::SetupDisplay() {
    const f32 sy = ScreenOffsetY();
    const int32 language = Language();
    if (!m_pBandMask) {
        m_pBandMask = new tbShapeDraw(&passMenu, 8, 0);
        AddComponent(m_pBandMask, true);
    }
    if (!m_pCategoryText) {
        const f32 y = (language == 10 || language == 11) ? 11.6f : (language == 9 ? 11.4f : 11.0f);
        m_pCategoryText = RecipeMenuMakeText(ShopMenu::kFont, kCategoryColor, 12.0f, 1, tbVector3(12.8f, sy + y, 2.0f));
        AddComponent(m_pCategoryText, true);
    }
    ShopMenu::SetupDisplay();
    if (language == 1 && m_pCursor) m_pCursor->PlaySequence("cursorLargeWide");
    if (m_pMessage) {
        m_pMessage->SetOffset(m_pMessage->GetOffset() + tbVector3(2.4f, 0.0f, 0.0f));
        m_pMessage->SetBox(true, 13.0f, 0.0f, nullptr);
    }
    if (m_pTitle) {
        m_pTitle->SetBox(true, 13.5f, 0.0f, nullptr);
        m_titleBoxWidth = 13.5f;
        f32 drop = 1.0f;
        if (language == 5 || language == 10 || language == 11) drop += 0.4f;
        m_titleBase = m_pTitle->GetOffset() - tbVector3(0.0f, drop, 0.0f);
        m_pTitle->SetOffset(m_titleBase);
    }
    if (m_pDescription) {
        m_pDescription->SetBox(true, 12.5f, 0.0f, nullptr);
        m_descriptionBoxWidth = 12.5f;
        m_descriptionBase = m_pDescription->GetOffset() - tbVector3(0.0f, 1.8f, 0.0f);
        m_pDescription->SetOffset(m_descriptionBase);
    }
    m_bSkipMoveSound = true;
    OnSelectionChanged(m_selectedItemId);
    if (!m_pScrollBar) {
        m_pScrollBar = new MenuVScrollBar(nullptr, &passMenu, 6.0f);
        m_pScrollBar->SetPosition(tbVector3(-10.8f, sy + 8.8f, -4.0f));
    }
    if (m_pMessageArrow) m_pMessageArrow->SetPosition(tbVector3(18.4f, -0.8f, -12.0f));
    for (int32 i = 0; i < kColumns; ++i) {
        if (m_pColumnLabels[i]) continue;
        const f32 x = i == 2 ? -0.9f : CellX(i);
        m_pColumnLabels[i] =
            RecipeMenuMakeText(kRecipeMenuSmallFont, kWhite, 12.0f, 84, tbVector3(x, sy + 11.4f, -1.0f));
        const char* text = m_pMenuManager ? m_pMenuManager->GetText(kRecipeMenuLabelKeys[i]) : nullptr;
        m_pColumnLabels[i]->SetText(text ? text : kRecipeMenuLabelKeys[i]);
        if (language == 10) m_pColumnLabels[i]->SetVisible(false);
        AddComponent(m_pColumnLabels[i], true);
    }
    if (!m_pDivider) {
        m_pDivider = new tbShapeDraw(&passMenu, 4, 0);
        m_pDivider->SetPosition(tbVector3(1.3f, sy + 5.6f, -1.0f));
    }
    RefreshPage(m_uCurrentPage);
    UpdateMoneyDisplay();
}

void RecipeMenu::DestroyDisplay() {
    ShopMenu::DestroyDisplay();
    RemoveOwned(m_pBandMask);
    for (tbTextComponent*& label : m_pColumnLabels) RemoveOwned(label);
    RemoveOwned(m_pCategoryText);
    delete m_pDivider;
    m_pDivider = nullptr;
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
}

void RecipeMenu::StartScroll(bool forward) {
    m_scrollTween.Start(kScrollCurve, kScrollTime);
    m_bScrollForward = forward;
    if (m_pCursor) m_pCursor->SetVisible(false);
}

void RecipeMenu::OnSelectionChanged(uint32 id) {
    ShopMenu::OnSelectionChanged(id);
    if (!m_pMenuManager) return;
    tbMenuItem* item = m_pMenuManager->FindItemById(id);
    tbMenuAction* action = m_pMenuManager->FindActionById(id);
    if (!item || !action) return;
    ShopMenuItem* entry = GetEntry(int32(action->m_data));
    if (!entry) return;
    const f32 sy = ScreenOffsetY();
    const f32 y = entry->GetPosition().y;
    if (y <= sy + kRecipeMenuScrollDownAt && m_uCurrentPage + 1 < m_uPageCount) {
        StartScroll(true);
    } else if (y >= sy + kRecipeMenuScrollUpAt && m_uCurrentPage > 0) {
        StartScroll(false);
    }
    if (m_pCategoryText) {
        const int32 type = entry->GetItemType();
        const int32 column = DevoveItemTable::FindRow(type).group;
        if (type == 0 || type == kExitItem || type == kEmptyItem || column < 0 || column >= kColumns) {
            m_pCategoryText->SetText(" ");
        } else {
            const char* text = m_pMenuManager->GetText(kCategoryKeys[column]);
            m_pCategoryText->SetText(text ? text : kCategoryKeys[column]);
        }
    }
}

bool RecipeMenu::CanChangeSelection(uint32 currentId, uint32 newId) {
    return m_scrollTween.IsDone() && ShopMenu::CanChangeSelection(currentId, newId);
}

void RecipeMenu::OnSelectAction(uint32 id) {
    if (m_scrollTween.IsDone()) ShopMenu::OnSelectAction(id);
}

void RecipeMenu::OnSecondaryAction(uint32 id) {
    if (!m_scrollTween.IsDone()) return;
    if (m_state.GetState() == kState_Browsing) {
        PlaySound(77);
        m_state.SetState(kState_Closing);
        return;
    }
    ShopMenu::OnSecondaryAction(id);
}

void RecipeMenu::OnEnterState() {
    ShopMenu::OnEnterState();
    if (!m_pCategoryText) return;
    const int32 state = m_state.GetState();
    if (state == kState_Browsing) m_pCategoryText->SetVisible(true);
    if (state == kState_Confirming || state == kState_Message) m_pCategoryText->SetVisible(false);
}

void RecipeMenu::Update(float dt) {
    const f32 sy = ScreenOffsetY();
    if (m_pBandMask) {
        m_pBandMask->SetPosition(tbVector3(0.0f, 0.0f, 0.5f));
        m_pBandMask->AddRect(tbShape(tbVector3(-3.0f, sy + 11.1f, 0.0f), 7.84f, 0.8f, 1.0f), kBlack, true);
        m_pBandMask->AddRect(tbShape(tbVector3(-3.0f, sy + 0.1f, 0.0f), 7.84f, 0.8f, 1.0f), kBlack, true);
    }
    f32 scroll = 0.0f;
    if (!m_scrollTween.IsDone()) {
        const f32 before = m_scrollTween.m_value;
        m_scrollTween.Update(dt);
        const f32 moved = (m_scrollTween.m_value - before) * kRowStep * (m_bScrollForward ? 1.0f : -1.0f);
        for (ShopMenuItem* entry : m_entries) {
            if (!entry) continue;
            tbVector3 at = entry->GetPosition();
            at.y += moved;
            entry->SetPosition(at);
            if (entry->GetItemType() != 0) {
                const bool inView = at.y > sy + kHideBelow && at.y < sy + kHideAbove;
                if (inView != entry->IsVisible()) entry->SetVisible(inView, true, false);
            }
        }
        if (m_pMenuManager) m_pMenuManager->UpdateCursorTarget();
        if (ShopMenuItem* selected = GetSelectedEntry(); selected && m_pCursor)
            m_pCursor->SetTarget(selected->GetPosition());
        if (m_scrollTween.IsDone()) {
            if (m_pCursor) m_pCursor->SetVisible(true);
            if (m_bScrollForward) {
                if (m_uCurrentPage + 1 < m_uPageCount) ++m_uCurrentPage;
            } else if (m_uCurrentPage > 0) {
                --m_uCurrentPage;
            }
        } else {
            if (m_pCursor) m_pCursor->SetVisible(false);
            scroll = m_scrollTween.m_value;
        }
    }
    if (m_pScrollBar) {
        m_pScrollBar->Update(dt);
        f32 fraction = 0.0f;
        if (m_uPageCount > 1) {
            const f32 page = f32(m_uCurrentPage) + (m_bScrollForward ? scroll : -scroll);
            fraction = page / f32(m_uPageCount - 1);
        }
        m_pScrollBar->SetScrollFraction(fraction);
    }
    ShopMenu::Update(dt);
    if (m_pDivider) {
        m_pDivider->AddRect(tbShape(tbVector3(0.0f, 0.0f, 0.0f), 0.05f, 4.8f, -4.0f), kWhite, true);
        m_pDivider->Update(dt);
    }
}
