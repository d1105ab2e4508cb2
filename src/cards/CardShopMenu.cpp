#include "cards/CardShopMenu.h"

#include <cstdio>
#include <string>

#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/MenuAnim.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "menus/BlinkingCursor.h"
#include "menus/MenuVScrollBar.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr int32 kCardShopPackPrices[4] = {400, 750, 1100, 1800};
constexpr int32 kCardShopCheatPrices[3] = {1450, 1350, 1250};
constexpr int32 kCardShopHouseLevels[4] = {36, 55, 68, 78};
constexpr const char* kCardShopLockKeys[3] = {"card_mystery_2_lock", "card_mystery_3_lock", "card_mystery_4_lock"};
constexpr const char* kCardShopColumnKeys[3] = {"shop_label_buy", "shop_label_cheat", "shop_label_reclaim"};
constexpr int32 kCardShopMaxReclaims = int32(SaveData::kCardNPCOwnedMax) + 145;
constexpr int32 kCardShopReclaimRows = 8;
constexpr int32 kCardShopStageLimit = 44;
constexpr uint32 kCardShopHouseBit = 1u << 4;
constexpr f32 kCardShopRowStep = 3.2f;
constexpr f32 kCardShopScrollTime = 0.1f;
constexpr uint32 kCardShopScrollCurve = kTweenCurve_OutSine;
constexpr f32 kCardShopBarLength = 6.0f;
const tbVector3 kCardShopBarAt(3.6f, 8.8f, -4.0f);
const tbVector3 kCardShopArrowAt[2] = {tbVector3(3.5f, 10.9f, -10.0f), tbVector3(2.8f, 0.3f, -10.0f)};
constexpr f32 kCardShopHalfPi = 1.5707964f;
constexpr const char* kCardShopMerchant = "NPC_relicGuy";
constexpr uint32 kCardShopBandColour = 0xff000000u, kCardShopSeparatorColour = 0xffffffffu;
/// Two bands and two separators of four lines each.
constexpr int32 kCardShopOutlineLines = 16;
/// The shop's own texts stand under the preview beside the grid, the message clear of it.
constexpr f32 kCardShopTitleX = -0.4f, kCardShopTextDrop = 4.4f, kCardShopDescriptionShift = -0.4f;
constexpr f32 kCardShopMessageShift = 2.4f;
/// How much lower the description stands for each line of a card's name after the first.
constexpr f32 kCardShopNameLineDrop = 0.6f;
constexpr const char* kCardShopCardBundle = "cards/carder.anb";
constexpr int32 kCardShopBackPalette = 447;
constexpr int32 kCardShopLockedPalette = 654;
constexpr int32 kCardShopGroupPalettes[4] = {650, 651, 652, 653};
/// Where the previewed card and the card back stand, from the shop camera.
constexpr f32 kCardShopPreviewX = 12.0f, kCardShopPreviewY = 9.3f, kCardShopPreviewZ = -10.0f;

int32 CardShopValue(int32 card) {
    return g_cardData.IsLoaded() && card > 0 && card < g_cardData.GetCardCount() ? g_cardData.GetCard(card).value : 0;
}

/// The table's text with its "%s" replaced by the value; the text is data, never a format.
std::string FillValue(const char* text, const char* value) {
    std::string out(text);
    const size_t at = out.find("%s");
    if (at == std::string::npos) return out + " " + value;
    return out.replace(at, 2, value);
}

tbVector3 CardShopCellAt(int32 column, int32 row, f32 cameraY) {
    return tbVector3(3.8f * f32(column) - 10.2f, cameraY + 9.4f - kCardShopRowStep * f32(row), 2.0f);
}

}  // namespace

int32 CardShopMenu::s_reclaimed[kReclaimRecordCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

CardShopMenu::CardShopMenu() : ShopMenu("zovaCard") {}

CardShopMenu::~CardShopMenu() { DestroyDisplay(); }

// ---- what the slot offers ------------------------------------------------------------------

bool CardShopMenu::IsCardHouseStageBitSet(const SaveData& slot, int32 level) {
    const int32 stage = SaveData::GetStageIndex(gkEnv::GetLevelProgressMask(level));
    return stage >= 0 && stage <= kCardShopStageLimit && (slot.rStageCollectables[stage] & kCardShopHouseBit) != 0;
}

int32 CardShopMenu::GetGroupsShown(const SaveData& slot, bool allStock) {
    if (allStock && IsTextDisplayState()) return 4;
    const bool replay = slot.uGameCompleteCount != 0;
    if (replay && IsCardHouseStageBitSet(slot, 68)) return 4;
    if ((slot.uProgressFlags & (uint64(1) << 42)) != 0 || (slot.uHubFlags & 0x80000u) != 0) return 4;
    if (replay && IsCardHouseStageBitSet(slot, 55)) return 3;
    if ((slot.uHubFlags & 0x40000u) != 0) return 3;
    if (replay && IsCardHouseStageBitSet(slot, 36)) return 2;
    if ((slot.uHubFlags & 0x20000u) != 0) return 2;
    return 1;
}

int32 CardShopMenu::GetGroupsUnlocked(const SaveData& slot, bool allStock) {
    if (allStock && IsTextDisplayState()) return 4;
    if (IsCardHouseStageBitSet(slot, 78) || IsCardHouseStageBitSet(slot, 68)) return 4;
    if (IsCardHouseStageBitSet(slot, 55)) return 3;
    if (IsCardHouseStageBitSet(slot, 36)) return 2;
    return 1;
}

int32 CardShopMenu::GetOwnedPercent(const SaveData& slot, int32 group) {
    if (!g_cardData.IsLoaded()) return 0;
    int32 owned = 0, count = 0;
    CardCollectionRules::CountGroup(slot, group, &owned, &count);
    if (count == 0) return 0;
    const int32 percent = 100 * owned / count;
    return percent > 100 ? 100 : percent;
}

int32 CardShopMenu::GetReclaims(const SaveData& slot, Reclaim* out, int32 capacity) {
    static CardCollectionRules::Offer s_offers[CardCollectionRules::kMaxReclaimOffers];
    const int32 limit = capacity < int32(CardCollectionRules::kMaxReclaimOffers)
                            ? capacity
                            : int32(CardCollectionRules::kMaxReclaimOffers);
    const int32 count = int32(CardCollectionRules::GetReclaimOffers(slot, s_offers, uint32(limit > 0 ? limit : 0)));
    for (int32 k = 0; k < count; ++k) {
        const CardCollectionRules::Offer& offer = s_offers[k];
        const int32 owner = offer.npcEntry >= 0 ? int32(slot.GetNPCOwnedBattle(uint32(offer.npcEntry))) : kLostOwner;
        out[k] = {offer.card, owner, offer.npcEntry};
    }
    return count;
}

int32 CardShopMenu::GetCellCard(int32 index) const {
    const ShopMenuItem* entry = GetEntry(index);
    return entry && entry->GetItemType() == kReclaimItem ? entry->m_upgradeNumber : 0;
}

// ---- the grid ------------------------------------------------------------------------------

void CardShopMenu::BuildGrid() {
    if (!m_pMenuManager) return;
    SaveData& slot = g_saveSlot;
    CardCollectionRules::AddEncounterCards(slot);

    static Reclaim s_list[kCardShopMaxReclaims];
    GridStock stock;
    stock.list = s_list;
    stock.reclaims = GetReclaims(slot, s_list, kCardShopMaxReclaims);
    stock.reclaimAllPrice = LogReclaims(s_list, stock.reclaims);
    stock.shown = GetGroupsShown(slot, m_bAllStock);
    stock.unlocked = GetGroupsUnlocked(slot, m_bAllStock);
    stock.testScreen = IsTextDisplayState();
    stock.cameraY = ScreenOffsetY();
    stock.reclaimAllPlaced = stock.reclaims < 2;

    m_columns = kColumns;
    m_rows = kRows;
    m_exitItemId = 0;
    m_exitIndex = -1;
    for (int32 i = 0; i < SHOP_ITEM_MAX; ++i) m_entries[i] = nullptr, m_owners[i] = 0, m_npcEntries[i] = 0;

    FillCells(stock);
    LinkCells();
    MakeScrollArrows();
    m_topRow = 0;
    m_scroll = tbTween();
    m_scrollPositions = m_lastOfferRow > 2 ? 1 + (m_lastOfferRow - 2) : 1;
    ApplyVisibility();
    PlaceScrollBar();
    if (m_entries[0]) m_pMenuManager->SetSelection(m_entries[0]->GetId(), true, false);
}

int32 CardShopMenu::LogReclaims(const Reclaim* list, int32 count) {
    int32 reclaimAllPrice = 0;
    for (int32 k = 0; k < count; ++k) {
        const Reclaim& r = list[k];
        if (r.owner == kLostOwner) {
            tbLog("Reclaim Lost[%i] - Card: %i  Owner: %i\n", k, r.card, r.owner);
        } else {
            tbLog("Reclaim Stolen[%i] - Card: %i  Owner: %i\n", k, r.card, r.owner);
        }
        reclaimAllPrice += CardShopValue(r.card);
    }
    return reclaimAllPrice;
}

void CardShopMenu::FillCells(GridStock& stock) {
    int32 count = 0;
    int32 lastOfferRow = 0;
    for (int32 i = 0; i < SHOP_ITEM_MAX; ++i) {
        const int32 column = i % kColumns;
        const int32 row = i / kColumns;
        const tbVector3 at = CardShopCellAt(column, row, stock.cameraY);
        ShopMenuItem* entry = MakeCell(i, at, stock);
        if (entry) lastOfferRow = row;
        if (!entry) entry = new ShopMenuItem(at, ShopMenuItem::kKind_Empty);
        m_entries[i] = entry;
        count = i + 1;
        // The grid ends with the exit, or with the first cell of row 3 when the exit stands higher.
        if (m_exitIndex >= 0 && i >= m_exitIndex && (m_exitIndex / kColumns >= 3 || (row >= 3 && column == 0))) break;
        if (stock.testScreen && i == kColumns * 4 - 1) break;
    }
    m_count = count;
    m_lastOfferRow = lastOfferRow;
}

// Packs fill the first column and cheat cards the second; the reclaims run over the rest, then
// the reclaim-all offer and the exit take the next free cells of their columns.
ShopMenuItem* CardShopMenu::MakeCell(int32 i, const tbVector3& at, GridStock& stock) {
    const int32 column = i % kColumns;
    const int32 row = i / kColumns;
    if (stock.testScreen) return i == 0 && m_offerItem != 0 ? MakeTestCell(i, at) : nullptr;
    if (column == 0)
        return row < stock.shown
                   ? new ShopMenuItem(at, kFirstPackItem + row, row < stock.unlocked ? kCardShopPackPrices[row] : 0)
                   : nullptr;
    if (column == 1) return row < 3 ? new ShopMenuItem(at, kFirstCheatItem + row, kCardShopCheatPrices[row]) : nullptr;
    if (stock.next < stock.reclaims && row < kCardShopReclaimRows) {
        const Reclaim& r = stock.list[stock.next++];
        auto* entry = new ShopMenuItem(at, kReclaimItem, CardShopValue(r.card));
        entry->m_upgradeNumber = r.card;
        m_owners[i] = r.owner;
        m_npcEntries[i] = r.npcEntry;
        return entry;
    }
    if (!stock.reclaimAllPlaced && column == 2) {
        stock.reclaimAllPlaced = true;
        return new ShopMenuItem(at, kReclaimAllItem, stock.reclaimAllPrice);
    }
    if (stock.reclaimAllPlaced && m_exitIndex < 0 && column == 3) {
        auto* entry = new ShopMenuItem(at, ShopMenuItem::kKind_Exit);
        entry->SetPriceVisible(false);
        m_exitIndex = i;
        return entry;
    }
    return nullptr;
}

ShopMenuItem* CardShopMenu::MakeTestCell(int32 i, const tbVector3& at) {
    if (m_offerItem != kReclaimItem) return new ShopMenuItem(at, m_offerItem, 0);
    auto* entry = new ShopMenuItem(at, kReclaimItem, CardShopValue(kTestCard));
    entry->m_upgradeNumber = kTestCard;
    m_owners[i] = kTestOwner;
    return entry;
}

void CardShopMenu::LinkCells() {
    const int32 rows = (m_count + kColumns - 1) / kColumns;
    for (int32 i = 0; i < m_count; ++i) {
        const int32 column = i % kColumns;
        const int32 row = i / kColumns;
        LinkEntry(m_entries[i], i, column, row, kColumns, rows);
        tbMenuAction* action = m_pMenuManager->FindActionById(m_entries[i]->GetId());
        if (!action) continue;
        // The top row has no way up and the last offer row no way down: the grid does not wrap.
        if (row == 0) action->SetTarget(kMenuInput_Up, 0);
        if (row >= m_lastOfferRow) action->SetTarget(kMenuInput_Down, 0);
    }
    if (m_exitIndex >= 0) m_exitItemId = m_entries[m_exitIndex]->GetId();
}

void CardShopMenu::MakeScrollArrows() {
    for (int32 k = 0; k < 2; ++k) {
        RemoveOwned(m_pArrows[k]);
        m_pArrows[k] = MenuAnim::Make(&passMenu, "menus/cursors.anb", "arrow_right", tbVector3());
        m_pArrows[k]->SetAngle(k == 0 ? kCardShopHalfPi : -kCardShopHalfPi);
        AddComponent(m_pArrows[k], true);
    }
}

void CardShopMenu::MoveCells(f32 dy) {
    for (int32 i = 0; i < m_count; ++i) {
        if (m_entries[i]) m_entries[i]->SetPosition(m_entries[i]->GetPosition() + tbVector3(0.0f, dy, 0.0f));
    }
    ApplyVisibility();
}

void CardShopMenu::ApplyVisibility() {
    const f32 cameraY = ScreenOffsetY();
    for (int32 i = 0; i < m_count; ++i) {
        if (!m_entries[i]) continue;
        const f32 y = m_entries[i]->GetPosition().y;
        m_entries[i]->SetVisible(y > cameraY + 0.75f && y < cameraY + 11.6f, true, true);
    }
}

int32 CardShopMenu::FindCell(const ShopMenuItem* entry) const {
    for (int32 i = 0; i < SHOP_ITEM_MAX; ++i) {
        if (entry && m_entries[i] == entry) return i;
    }
    return -1;
}

// ---- display -------------------------------------------------------------------------------

const char* CardShopMenu::Text(const char* key) const {
    const char* text = key && m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
    return text ? text : (key ? key : " ");
}

void CardShopMenu::PlaceScrollBar() {
    const f32 cameraY = ScreenOffsetY();
    const f32 between = IsScrolling() ? (m_bScrollUp ? m_scroll.m_value : -m_scroll.m_value) : 0.0f;
    const f32 row = f32(m_topRow) + between;
    if (m_pScrollBar) {
        m_pScrollBar->SetPosition(tbVector3(kCardShopBarAt.x, cameraY + kCardShopBarAt.y, kCardShopBarAt.z));
        m_pScrollBar->SetVisible(m_scrollPositions > 1);
        if (m_scrollPositions > 1) m_pScrollBar->SetScrollFraction(row / f32(m_scrollPositions - 1));
    }
    for (int32 k = 0; k < 2; ++k) {
        if (!m_pArrows[k]) continue;
        const tbVector3& at = kCardShopArrowAt[k];
        m_pArrows[k]->SetPosition(tbVector3(at.x, cameraY + at.y, at.z));
        m_pArrows[k]->SetVisible(k == 0 ? m_topRow > 0 : m_topRow < m_scrollPositions - 1);
    }
}

void CardShopMenu::DrawOutlines() {
    // Once a frame: the lines wait for the shape's next update to be drawn.
    if (!m_pOutlines || m_pOutlines->GetLineVertCount() > 0) return;
    const f32 cameraY = ScreenOffsetY();
    for (f32 y : {11.1f, 0.1f}) {
        m_pOutlines->AddRect(tbShape(tbVector3(-3.9f, cameraY + y, 0.0f), 7.36f, 0.8f, 0.0f), kCardShopBandColour,
                             false);
    }
    for (f32 x : {-8.3f, -4.5f}) {
        m_pOutlines->AddRect(tbShape(tbVector3(x, cameraY + 5.6f, 0.0f), 0.05f, 4.8f, 0.0f), kCardShopSeparatorColour,
                             false);
    }
}

void CardShopMenu::SetOwnerPanelVisible(bool visible) {
    for (tbTextComponent* text : {m_pPanelCard, m_pOwnerLabel, m_pOwnerName, m_pLocationLabel, m_pLocation}) {
        if (text) text->SetVisible(visible);
    }
    if (m_pOwnerPortrait) m_pOwnerPortrait->SetVisible(visible);
}

void CardShopMenu::ShowOwnerPanel(int32 card, int32 owner) {
    // The merchant keeps the lost cards himself; a held card's owner is its battle's speaker.
    const CardBattleRecord* battle = owner == kLostOwner ? nullptr : g_cardData.FindBattle(owner);
    const uint32 speakerKey = battle ? battle->speakerKey : tbHash::HashString(kCardShopMerchant);
    const DialogueSpeaker* speaker = DialogueManager::GetInstance().FindRowByKey(speakerKey);
    RemoveOwned(m_pOwnerPortrait);
    if (const char* portrait = speaker ? speaker->GetPortrait() : nullptr) {
        m_pOwnerPortrait =
            MenuAnim::Make(&passMenu, portrait, "Default", tbVector3(6.2f, ScreenOffsetY() + 7.4f, 2.0f));
        AddComponent(m_pOwnerPortrait, true);
    }
    const CardRecord* record = g_cardData.FindCard(card);
    if (m_pPanelCard) m_pPanelCard->SetText(record ? record->GetName() : " ");
    if (m_pOwnerName) {
        m_pOwnerName->SetText(speaker && speaker->displayName ? speaker->displayName
                              : battle                        ? battle->GetName()
                                                              : kCardShopMerchant);
    }
    if (m_pLocation) {
        const char* where = nullptr;
        if (!battle) {
            where = CardInfoPanel::GetCardHouseNameKey();
        } else {
            where = CardInfoPanel::GetCardLocationKey(card, battle->locationKind, nullptr);
        }
        m_pLocation->SetText(where ? Text(where) : " ");
    }
    SetOwnerPanelVisible(true);
}

tbTextComponent* CardShopMenu::MakeText(const char* key, const tbVector3& at, f32 scale) {
    const char* text = key && m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
    tbTextComponent* component = new tbTextComponent();
    component->Init(
        tbTextDef(&passMenu, kFont).Content(text ? text : (key ? key : " ")).Align(1).Scale(scale, scale, 1.0f));
    component->SetPosition(at);
    component->SetVisible(false);
    AddComponent(component, true);
    return component;
}

void CardShopMenu::ShowPreview(int32 cardId) {
    if (m_pPreview) {
        RemoveComponent(m_pPreview);
        delete m_pPreview;
        m_pPreview = nullptr;
    }
    if (cardId == 0 || !g_cardData.IsLoaded() || cardId >= g_cardData.GetCardCount()) return;
    m_pPreview = CardGameCard::Create(cardId, true);
    if (!m_pPreview) return;
    m_pPreview->SetRenderPass(&passMenu);
    m_pPreview->SetPosition(kCardShopPreviewX, ScreenOffsetY() + kCardShopPreviewY, kCardShopPreviewZ);
    m_pPreview->SetVisible(true, false);
    AddComponent(m_pPreview, true);
}

void CardShopMenu::ShowCardBack(int32 palette) {
    if (!m_pCardBack) return;
    MenuAnim::SetPalette(m_pCardBack, palette);
    m_pCardBack->SetVisible(true);
}

void CardShopMenu::HidePanel() {
    SetOwnerPanelVisible(false);
    if (m_pHeading) m_pHeading->SetVisible(false);
    if (m_pOwned) m_pOwned->SetVisible(false);
    if (m_pCardBack) m_pCardBack->SetVisible(false);
    if (m_pPreview) m_pPreview->SetVisible(false, false);
}

void CardShopMenu::SetupDisplay() {
    const f32 cameraY = ScreenOffsetY();
    if (!m_pHeading) m_pHeading = MakeText("cardshop_owner", tbVector3(12.0f, cameraY + 1.2f, 2.0f), 0.4f);
    if (!m_pOwned) m_pOwned = MakeText("card_info_owned", tbVector3(14.0f, cameraY + 0.4f, 2.0f), 0.4f);
    for (int32 k = 0; k < 3; ++k) {
        if (m_pColumnHeadings[k]) continue;
        m_pColumnHeadings[k] =
            MakeText(kCardShopColumnKeys[k], tbVector3(3.8f * f32(k) - 10.2f, cameraY + 11.4f, -1.0f), 0.4f);
        m_pColumnHeadings[k]->SetVisible(true);
    }
    if (!m_pPanelCard) {
        m_pPanelCard = MakeText(nullptr, tbVector3(12.0f, cameraY + 11.2f, 2.0f), 0.2f);
        m_pOwnerLabel = MakeText("deck_info_crystal_owner", tbVector3(14.2f, cameraY + 9.0f, 2.0f), 0.4f);
        m_pOwnerName = MakeText(nullptr, tbVector3(14.2f, cameraY + 8.0f, 2.0f), 0.4f);
        m_pLocationLabel = MakeText("deck_info_crystal_location", tbVector3(12.0f, cameraY + 5.2f, 2.0f), 0.4f);
        m_pLocation = MakeText("UNKNOWN", tbVector3(12.0f, cameraY + 4.2f, 2.0f), 0.4f);
    }
    if (!m_pScrollBar) m_pScrollBar = new MenuVScrollBar(nullptr, &passMenu, kCardShopBarLength);
    if (!m_pOutlines) {
        m_pOutlines = new tbShapeDraw(&passMenu, 0, kCardShopOutlineLines);
        AddComponent(m_pOutlines, true);
    }
    if (!m_pCardBack) {
        m_pCardBack = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(m_pCardBack, kCardShopCardBundle)) m_pCardBack->PlaySequence("cardBack", -1, 1.0f);
        m_pCardBack->SetPosition(tbVector3(kCardShopPreviewX, cameraY + kCardShopPreviewY, kCardShopPreviewZ));
        MenuAnim::SetPalette(m_pCardBack, kCardShopBackPalette);
        m_pCardBack->SetVisible(false);
        AddComponent(m_pCardBack, true);
    }
    ShopMenu::SetupDisplay();
    m_titleBase = tbVector3(kCardShopTitleX, m_titleBase.y - kCardShopTextDrop, m_titleBase.z);
    m_descriptionBase += tbVector3(kCardShopDescriptionShift, -kCardShopTextDrop, 0.0f);
    if (m_pMessage) m_pMessage->SetOffset(m_pMessage->GetOffset() + tbVector3(kCardShopMessageShift, 0.0f, 0.0f));
    // The first selection was shown before the texts moved: show it again where they stand now.
    if (m_selectedItemId != 0) {
        m_bSkipMoveSound = true;
        OnSelectionChanged(m_selectedItemId);
    }
}

void CardShopMenu::DestroyDisplay() {
    ShopMenu::DestroyDisplay();
    RemoveOwned(m_pHeading);
    RemoveOwned(m_pOwned);
    for (tbTextComponent*& heading : m_pColumnHeadings) RemoveOwned(heading);
    RemoveOwned(m_pCardBack);
    RemoveOwned(m_pPanelCard);
    RemoveOwned(m_pOwnerLabel);
    RemoveOwned(m_pOwnerName);
    RemoveOwned(m_pLocationLabel);
    RemoveOwned(m_pLocation);
    RemoveOwned(m_pOwnerPortrait);
    RemoveOwned(m_pOutlines);
    for (tbAnimComponent*& arrow : m_pArrows) RemoveOwned(arrow);
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
    ShowPreview(0);
    m_exitIndex = -1;
}

void CardShopMenu::OnSelectionChanged(uint32 id) {
    ShopMenu::OnSelectionChanged(id);
    ShopMenuItem* entry = GetSelectedEntry();
    if (!entry) return;
    const int32 cell = FindCell(entry);
    const f32 cameraY = ScreenOffsetY();
    const f32 y = entry->GetPosition().y;
    const bool up = !IsScrolling() && y <= cameraY + 1.6f && m_topRow + 1 < m_scrollPositions;
    const bool down = !IsScrolling() && y >= cameraY + 9.8f && m_topRow > 0;
    if (up || down) {
        m_bScrollUp = up;
        m_scroll = tbTween();
        m_scroll.Start(kCardShopScrollCurve, kCardShopScrollTime);
    }
    HidePanel();
    const int32 item = entry->GetItemType();
    ShowPreview(item >= kFirstCheatItem && item < kFirstCheatItem + 3 ? 178 - item
                : item == kReclaimItem && !m_bOwnerView               ? entry->m_upgradeNumber
                                                                      : 0);
    if (item == kReclaimAllItem) ShowCardBack(kCardShopBackPalette);
    if (item >= kFirstPackItem && item < kFirstPackItem + 4) {
        const int32 group = item - kFirstPackItem + 1;
        const bool open = group <= GetGroupsUnlocked(g_saveSlot, m_bAllStock);
        ShowCardBack(open ? kCardShopGroupPalettes[group - 1] : kCardShopLockedPalette);
        if (open) {
            if (m_pOwned) {
                const char* label = m_pMenuManager ? m_pMenuManager->GetText("card_info_owned") : nullptr;
                char value[16];
                std::snprintf(value, sizeof(value), "%i%%", GetOwnedPercent(g_saveSlot, group));
                m_pOwned->SetText(FillValue(label ? label : "%s", value).c_str());
                m_pOwned->SetVisible(true);
            }
        } else if (m_pDescription && group >= 2) {
            const char* key = kCardShopLockKeys[group - 2];
            const char* text = m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
            m_pDescription->SetText(text ? text : key);
        }
    } else if (item == kReclaimItem && cell >= 0) {
        const int32 card = entry->m_upgradeNumber;
        if (m_bOwnerView) {
            if (m_pTitle) m_pTitle->SetText(" ");
            if (m_pDescription) m_pDescription->SetText(" ");
            ShowOwnerPanel(card, m_owners[cell]);
        } else if (m_pTitle && g_cardData.IsLoaded() && card > 0 && card < g_cardData.GetCardCount()) {
            m_pTitle->SetText(g_cardData.GetCard(card).GetName());
            m_pTitle->Update(0.0f);
            const int32 lines = m_pTitle->GetLineCount();
            if (m_pDescription && lines > 0) {
                m_pDescription->SetOffset(m_descriptionBase -
                                          tbVector3(0.0f, kCardShopNameLineDrop * f32(lines - 1), 0.0f));
            }
        }
        if (m_pHeading) {
            const char* key = m_bOwnerView ? "cardshop_card" : "cardshop_owner";
            const char* text = m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
            m_pHeading->SetText(text ? text : key);
            m_pHeading->SetVisible(true);
        }
    }
}

bool CardShopMenu::CanChangeSelection(uint32 currentId, uint32 newId) {
    return !IsScrolling() && ShopMenu::CanChangeSelection(currentId, newId);
}

void CardShopMenu::OnSelectAction(uint32 id) {
    if (!IsScrolling()) ShopMenu::OnSelectAction(id);
}

void CardShopMenu::OnSecondaryAction(uint32 id) {
    if (IsScrolling()) return;
    if (m_state.GetState() == kState_Browsing && !m_state.IsStatePending()) {
        PlaySound(kSound_Leave);
        m_state.SetState(kState_Closing);
        return;
    }
    ShopMenu::OnSecondaryAction(id);
}

void CardShopMenu::OnEnterState() {
    ShopMenu::OnEnterState();
    const int32 state = m_state.GetState();
    if (state == kState_Confirming || state == kState_Message) HidePanel();
}

void CardShopMenu::Update(float dt) {
    if (IsScrolling()) {
        m_scroll.Update(dt);
        const f32 step = (m_scroll.m_value - m_scroll.m_previousValue) * kCardShopRowStep;
        MoveCells(m_bScrollUp ? step : -step);
        if (!IsScrolling()) m_topRow += m_bScrollUp ? 1 : -1;
        if (ShopMenuItem* selected = GetSelectedEntry()) {
            if (m_pCursor) m_pCursor->SetTarget(selected->GetPosition());
        }
    }
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (m_state.GetState() == kState_Browsing && !IsScrolling() && controller &&
        controller->ActionPressed("select") != 0.0f) {
        ShopMenuItem* selected = GetSelectedEntry();
        if (selected && selected->GetItemType() == kReclaimItem) {
            m_bOwnerView = !m_bOwnerView;
            m_bSkipMoveSound = true;
            OnSelectionChanged(m_selectedItemId);
        }
    }
    PlaceScrollBar();
    if (m_pScrollBar) m_pScrollBar->Update(dt);
    DrawOutlines();
    ShopMenu::Update(dt);
}

// ---- buying --------------------------------------------------------------------------------

bool CardShopMenu::CanBuy(ShopMenuItem* entry) {
    const int32 item = entry->GetItemType();
    const int32 unlocked = GetGroupsUnlocked(g_saveSlot, m_bAllStock);
    for (int32 group = 2; group <= 4; ++group) {
        if (item == kFirstPackItem + group - 1 && unlocked < group) {
            ShowMessage(kMessage_FirstLock + group - 2);
            return false;
        }
    }
    return ShopMenu::CanBuy(entry);
}

void CardShopMenu::OnPurchased(ShopMenuItem* entry) {
    SaveData& slot = g_saveSlot;
    const int32 item = entry->GetItemType();
    if (item >= 170 && item <= 201) slot.uWiltopPurchases |= 1u << (item - 170);
    if (item == kReclaimItem) {
        // The card reaches the player through the hand-over of the bought item.
        m_purchasedSubIndex = entry->m_upgradeNumber;
        const int32 cell = FindCell(entry);
        if (cell < 0) return;
        const int32 card = entry->m_upgradeNumber;
        if (m_owners[cell] == kLostOwner) {
            tbLog("Removing Lost: %i\n", card);
            TB_ASSERT(card < int32(SaveData::kCardCollectedMax), "cardType < kCardCollectedMax");
            if (card > 0 && card < int32(SaveData::kCardCollectedMax) && slot.rCardsLost[card] > 0)
                --slot.rCardsLost[card];
            return;
        }
        // Earlier purchases of this visit may have moved the held list: find the entry again by
        // card and owner. The test offer stands for no entry and so removes none.
        for (uint32 k = 0; k < SaveData::kCardNPCOwnedMax; ++k) {
            if (int32(slot.GetNPCOwnedCard(k)) == card && int32(slot.GetNPCOwnedBattle(k)) == m_owners[cell]) {
                tbLog("Removing Stolen: %i\n", int32(k));
                slot.RemoveNPCOwnedCard(k);
                break;
            }
        }
    } else if (item == kReclaimAllItem) {
        ReclaimAll();
    }
}

void CardShopMenu::ReclaimAll() {
    SaveData& slot = g_saveSlot;
    for (int32& id : s_reclaimed) id = -1;
    int32 recorded = 0;
    const auto record = [&recorded](int32 card) {
        if (recorded < kReclaimRecordCount) s_reclaimed[recorded++] = card;
    };
    for (bool found = true; found;) {
        found = false;
        for (uint32 k = 0; k < SaveData::kCardNPCOwnedMax; ++k) {
            const int32 card = int32(slot.GetNPCOwnedCard(k));
            if (card == 0 || CardCollectionRules::IsBasic(card)) continue;
            tbLog("Removing Stolen: %i, type %i\n", int32(k), card);
            CardCollectionRules::BuyReclaim(slot, {card, int32(k)});
            record(card);
            found = true;
            break;
        }
    }
    for (int32 card = CardCollectionRules::kLastBasicCard + 1; card < int32(SaveData::kCardCollectedMax); ++card) {
        while (slot.rCardsLost[card] > 0) {
            tbLog("Removing Lost: %i\n", card);
            CardCollectionRules::BuyReclaim(slot, {card, -1});
            record(card);
        }
    }
}
